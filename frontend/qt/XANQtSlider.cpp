#include "frontend/qt/XANQtSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "platform/toolkit/XANDlgLabel.h"
#include "platform/toolkit/XANDlgSlider.h"

namespace {
constexpr int kContinuousPositions = 1000;

// A frame captions its slider with a label made before it; a label made after it (a mark
// beside another field) captions nothing, so the slider keeps its own title.
bool FrameHasLabel(const XANDialog* object) {
  const XANCommand* father = object->GetFather();
  for (int i = 0; father && i < father->GetChildCount(); ++i) {
    const XANCommand* child = father->GetChild(i);
    if (child == object) return false;
    if (dynamic_cast<const XANDlgLabel*>(child)) return true;
  }
  return false;
}
}  // namespace

XANQtSlider::XANQtSlider(XANQtPresenter& presenter, XANDlgSlider* model, QWidget* parent)
    : QWidget(parent), XANQtView(presenter, model), model_(model) {
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!FrameHasLabel(model)) {
    caption_ = new QLabel(this);
    layout->addWidget(caption_);
  }
  slider_ = new QSlider(Qt::Horizontal, this);
  // A slider with a caption of its own has room to be set finely; one its frame captions
  // takes the room its frame gives, at least enough for the fill tolerance in the tool column.
  if (caption_) {
    slider_->setMinimumWidth(120);
  } else {
    slider_->setMinimumWidth(70);
    slider_->setSizePolicy(QSizePolicy::Ignored, slider_->sizePolicy().verticalPolicy());
  }
  layout->addWidget(slider_, 1);
  value_ = new QLabel(this);
  value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(value_);

  connect(slider_, &QSlider::actionTriggered, this, &XANQtSlider::OnAction);
  connect(slider_, &QSlider::sliderReleased, this, [this] {
    XANDlgSlider* slider = model_;
    if (Model()) Act([slider] { slider->UserRelease(); });
  });
}

int XANQtSlider::Positions() const {
  float minimum = 0, maximum = 1;
  int steps = 0;
  model_->GetRange(minimum, maximum, steps);
  return steps > 0 ? steps : kContinuousPositions;
}

double XANQtSlider::ValueAt(int position) const {
  float minimum = 0, maximum = 1;
  int steps = 0;
  model_->GetRange(minimum, maximum, steps);
  return minimum + (static_cast<double>(maximum) - minimum) * position / Positions();
}

int XANQtSlider::PositionOf(double value) const {
  float minimum = 0, maximum = 1;
  int steps = 0;
  model_->GetRange(minimum, maximum, steps);
  if (maximum <= minimum) return 0;
  return static_cast<int>(std::lround((value - minimum) / (maximum - minimum) * Positions()));
}

void XANQtSlider::OnAction(int) {
  // The position the action leads to; the QSlider's own value follows the object afterwards.
  const double value = ValueAt(slider_->sliderPosition());
  const bool dragging = slider_->isSliderDown();
  XANDlgSlider* slider = model_;
  if (!Model()) return;
  Act([slider, value, dragging] {
    slider->UserDrag(static_cast<float>(value));
    if (!dragging && XANCommand::IsAlive(slider)) slider->UserRelease();
  });
}

void XANQtSlider::Sync(XANChange what) {
  XANQtView::Sync(what);
  if (!Model()) return;
  if (what == XANChange::Title && caption_) {
    caption_->setText(Text(model_->GetTitle()));
    // Short titles take the same room, so that sliders stacked in a frame line up.
    const QFontMetrics metrics = caption_->fontMetrics();
    caption_->setMinimumWidth(std::max(metrics.horizontalAdvance(caption_->text()),
                                       metrics.horizontalAdvance(QStringLiteral("000000"))));
  }
  if (what == XANChange::Title || what == XANChange::Sensitivity) {
    setToolTip(Help());
  }
  if (what == XANChange::Range || what == XANChange::Value) {
    const QSignalBlocker blocker(slider_);
    slider_->setRange(0, Positions());
    slider_->setPageStep(std::max(1, Positions() / 10));
    if (!slider_->isSliderDown()) slider_->setValue(PositionOf(model_->GetCurrentValue()));
    const int decimals = model_->GetDecimalPoint();
    value_->setText(QString::number(model_->GetCurrentValue(), 'f', decimals));
    if (what == XANChange::Range) {
      // Room for the widest value of the range, so the slider does not move as it changes.
      float minimum = 0, maximum = 1;
      int steps = 0;
      model_->GetRange(minimum, maximum, steps);
      const QFontMetrics metrics = value_->fontMetrics();
      value_->setMinimumWidth(
          std::max(metrics.horizontalAdvance(QString::number(minimum, 'f', decimals)),
                   metrics.horizontalAdvance(QString::number(maximum, 'f', decimals))));
    }
  }
}
