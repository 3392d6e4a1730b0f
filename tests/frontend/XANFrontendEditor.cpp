/*
 * Runs an editor inside a host dialog and turns picture coordinates into widget lookups, mouse
 * gestures and readings for the tests. Launch and LaunchNewIcon differ only in the editor they
 * make; both go through Host, which fills the two pointers the other methods start from. Lookups
 * go from a path to a model object and then to the widget the presenter gives for it, so a launch
 * has to come first.
 */
#include "tests/frontend/XANFrontendEditor.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "editor/XANMMediaImageDlgEdit.h"
#include "editor/XANRasterPad.h"
#include "frontend/qt/XANQtPixels.h"
#include "frontend/qt/XANQtPresenter.h"
#include "platform/image/XANPixelImage.h"
#include "platform/input/XANInputDriver.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "tests/frontend/XANFrontendTest.h"
#include "viewing/XANMMediaImageZoomMapping.h"

XANFrontendEditor::XANFrontendEditor(XANQtPresenter& presenter) : presenter_(presenter) {}

void XANFrontendEditor::Host(const std::function<XANMMediaImageDlgEdit*(XANDialog*)>& make) {
  // Making the host, hooking its callbacks and showing the editor share one event, so the editor
  // is already hooked and shown when the event ends.
  XANApplication::Instance().RunEvent([&] {
    host_ = new XANDlgDialog(XANApplication::Instance().GetRoot(), "Host", 0);
    editor_ = make(host_);
    // The callbacks hold this, so the editor must be destroyed before this object is. Capturing
    // kind by value is enough, as it points to a string literal.
    for (const char* kind : {"DiaOK", "DiaCANCEL", "WindClose"}) {
      host_->AddCallback(
          editor_, XANNotification::Intern(kind),
          [this, kind](XANCommand*, XANNotification*, XANClientData) { ends_.push_back(kind); },
          nullptr);
    }
    editor_->SetVisibility(XANDialog::kShown);
  });
}

void XANFrontendEditor::Launch(const XANPixelImage& picture) {
  Host([&](XANDialog* host) { return LaunchEditor(host, picture); });
}

void XANFrontendEditor::LaunchNewIcon(int width, int height) {
  Host([&](XANDialog* host) {
    return new XANMMediaImageDlgEdit(host, "Editor", width, height, 0x800);
  });
}

XANMMediaImageDlgEdit* XANFrontendEditor::Editor() const {
  // editor_ is not cleared when the editor goes, so the pointer is checked for life before each
  // use.
  return editor_ && XANCommand::IsAlive(editor_) ? editor_ : nullptr;
}

XANDialog* XANFrontendEditor::Find(const char* path) const {
  return Editor() ? XANInputDriver(editor_).Find(path) : nullptr;
}

QWidget* XANFrontendEditor::Widget(const char* path) const {
  return presenter_.WidgetOf(Find(path));
}

QWidget* XANFrontendEditor::Window(const char* path) const {
  return path ? presenter_.WidgetOf(Find(path)) : presenter_.WidgetOf(Editor());
}

void XANFrontendEditor::Click(const char* path) const {
  QWidget* w = Widget(path);
  // A failed QVERIFY2 returns from this helper only; the caller's next statements still run.
  QVERIFY2(w && w->isVisible(), path);
  QTest::mouseClick(w, Qt::LeftButton);
}

QWidget* XANFrontendEditor::Canvas() const { return Widget("Viewer/BlackBox"); }

int XANFrontendEditor::Zoom() const {
  // What the zoom text shows: " z:1" or " 1:z".
  auto* text = dynamic_cast<QLineEdit*>(Widget("Viewer/IconFrame/ZoomEditor"));
  if (!text) return 0;
  const QStringList parts = text->text().trimmed().split(':');
  if (parts.size() != 2) return 0;
  // "3:1" gives 3, "1:1" gives 1 and "1:4" gives -4; 0 means there was no readable zoom text.
  return parts[1] == "1" ? parts[0].toInt() : -parts[1].toInt();
}

QPoint XANFrontendEditor::ViewPoint(int x, int y, int originX, int originY) const {
  const int z = Zoom();
  const QWidget* canvas = Canvas();
  // Reduced views have no block per pixel, so they get the default point (0, 0), as a missing
  // canvas does.
  if (z < 1 || !canvas) return QPoint();
  // The centre of the block of picture pixel (x, y); drawing-area rows count from the bottom.
  double fromLeft = 0, fromBottom = 0;
  XANMMediaImageZoomMapping(z, originX, originY)
      .PictureToView(x + 0.5, y + 0.5, fromLeft, fromBottom);
  // Widget rows count from the top: a fromBottom below 1 lands on the last row, height - 1.
  return QPoint(static_cast<int>(fromLeft), canvas->height() - 1 - static_cast<int>(fromBottom));
}

void XANFrontendEditor::DrawOnCanvas(int x0, int y0, int x1, int y1) const {
  // Both points assume the view's bottom-left corner is on picture pixel (0, 0); scroll the view
  // and the drag lands on other pixels.
  XANFrontendTest::Drag(Canvas(), ViewPoint(x0, y0), ViewPoint(x1, y1));
}

QImage XANFrontendEditor::Picture() const {
  return XANQtPixels::ToImage(Editor() ? Editor()->GetImage() : nullptr);
}

std::string XANFrontendEditor::Title() const {
  return Editor() ? Editor()->GetTitle().Std() : std::string();
}

XANPixelImage* XANFrontendEditor::MakePicture(int width, int height,
                                              const std::function<unsigned int(int, int)>& colour) {
  // The caller gets the picture with a reference to give back through Release.
  XANPixelImage* picture = XANPixelImage::Create(width, height, XANPixelImage::kRGBA);
  unsigned char* p = picture->GetPixelsToModify();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 4) {
      const unsigned int c = colour(x, y);
      // The bytes go in as R, G, B, A whatever the machine's byte order: 0x80FF0040 is stored as
      // FF 00 40 80.
      p[0] = (c >> 16) & 0xff;
      p[1] = (c >> 8) & 0xff;
      p[2] = c & 0xff;
      p[3] = (c >> 24) & 0xff;
    }
  }
  return picture;
}
