/*
 * Builds the Qt box for a container model once, in the constructor, and afterwards only refreshes
 * its title and picture through Sync. An outer layout holds either a titled group box or the
 * content row directly. The row carries the grid for the children and, for image panels and colour
 * editors, a column with the painted framebuffer.
 */
#include "frontend/qt/XANQtContainer.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <cstring>
#include <string>

#include "frontend/qt/XANQtPixelView.h"
#include "platform/image/XANMMediaImageDlgFrmPreview.h"
#include "platform/toolkit/XANDialog.h"
#include "platform/toolkit/XANDlgFrame.h"

namespace {
constexpr int kMargin = 4;
}  // namespace

// For an identifier "Tools" the key looked up is "Tools.Title", in the object first and then up
// through its dialog fathers. The value found is not used, only the fact that there is one.
bool XANQtContainer::HasOwnTitle(const XANDialog* object) {
  if (!object) return false;
  if (object->HasTitleSet()) return true;
  // GetTitle's own lookup: the object's resources, then each father's, nearest first.
  const std::string key = object->GetIdentifier().Std() + ".Title";
  XANUnicodeString value;
  for (const XANDialog* o = object; o; o = o->GetDialogFather()) {
    if (o->GetResourceValueFromKey(key.c_str(), value)) return true;
  }
  return false;
}

XANQtContainer::XANQtContainer(XANQtPresenter& presenter, XANDialog* model, QWidget* parent)
    : QFrame(parent), XANQtView(presenter, model) {
  const unsigned long long style = model->GetStyle();
  const bool bare = (style & XANDlgFrame::kBare) != 0;
  const int margin = bare ? 0 : kMargin;
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  body_ = this;
  if (!bare && HasOwnTitle(model)) {
    group_ = new QGroupBox(Text(model->GetTitle()), this);
    outer->addWidget(group_);
    // Children must be created under the widget whose layout holds them, so ChildParent hands out
    // the group box when there is one.
    body_ = group_;
  } else if (!bare && (style & XANDlgFrame::kBorder)) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  }

  auto* row = new QHBoxLayout();
  row->setContentsMargins(margin, margin, margin, margin);
  row->setSpacing(margin);
  grid_ = new QGridLayout();
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(bare ? 0 : 2);
  // Children that do not stretch keep to the top left corner rather than the middle.
  grid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  const char* kind = model->GetPresentationKind();
  const bool panel = std::strcmp(kind, "ImagePanel") == 0;
  // Stretch 0 leaves the spare width of a panel to the picture column; otherwise the grid takes
  // it.
  row->addLayout(grid_, panel ? 0 : 1);  // a panel's picture is its content
  if (panel || std::strcmp(kind, "ColorEditor") == 0) {
    auto* column = new QVBoxLayout();
    column->setSpacing(2);
    pixels_ = new XANQtPixelView(body_);
    column->addWidget(pixels_, 0, Qt::AlignHCenter);
    if (auto* preview = dynamic_cast<XANMMediaImageDlgFrmPreview*>(model)) {
      if (!preview->GetCaption().IsEmpty()) {
        caption_ = new QLabel(Text(preview->GetCaption()), body_);
        column->addWidget(caption_, 0, Qt::AlignHCenter);
      }
    }
    // Pushes the picture and its caption to the top of the column.
    column->addStretch(1);
    row->addLayout(column);
  }
  if (group_) {
    // The row has no owner until here: it becomes the group box's own layout, or is nested in the
    // outer one.
    group_->setLayout(row);
  } else {
    outer->addLayout(row);
  }
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
}

void XANQtContainer::Sync(XANChange what) {
  XANQtView::Sync(what);
  XANDialog* model = Model();
  if (!model) return;
  // The group box is made only in the constructor, so a title change can rename it but does not
  // add one.
  if (what == XANChange::Title && group_) group_->setTitle(Text(model->GetTitle()));
  if (what == XANChange::Framebuffer && pixels_) pixels_->ShowPicture(model->GetFramebuffer());
}
