// Drawing areas and image panels: pixels shown upright and crisp, mouse gestures at
// drawing-area pixels, and keys as the toolkit's key events. Also run with QT_SCALE_FACTOR=2,
// where one framebuffer pixel must be a whole 2 x 2 block of screen pixels.

#include <QTest>
#include <cmath>
#include <cstring>
#include <vector>

#include "frontend/qt/XANQtContainer.h"
#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPixelView.h"
#include "frontend/qt/XANQtPixels.h"
#include "frontend/qt/XANQtPresenter.h"
#include "platform/image/XANMMediaImageDlgFrmPreview.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "platform/viewer/XAN2DIndication.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "platform/viewer/XANManipulator.h"
#include "platform/viewer/XANViewer.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;

// A viewer that records the keys it is given.
class KeyViewer : public XAN2DViewer {
 public:
  KeyViewer(XANDialog* father) : XAN2DViewer(father, "View", 0, kWidth, kHeight) {
    EnableSpaceFocus(1);
  }
  void InterpretKeybdEvent(const char*, XANKeybdEvent* data, XANNotification*, XANClientData,
                           int) override {
    if (data) keys.push_back(*data);
  }
  std::vector<XANKeybdEvent> keys;
};

struct Gesture {
  const char* kind;
  double x, y;
};

// Every picture pixel of `expected` shows as a uniform block of `scale` x `scale` pixels.
bool ShowsCrisply(const QImage& shown, const QImage& expected, int scale) {
  if (shown.width() != expected.width() * scale || shown.height() != expected.height() * scale)
    return false;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) != expected.pixel(x / scale, y / scale)) return false;
    }
  }
  return true;
}

}  // namespace

class ViewerTest : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  XANDlgDialog* window_ = nullptr;
  KeyViewer* viewer_ = nullptr;
  std::vector<Gesture> gestures_;

  QWidget* Area() const { return presenter_->WidgetOf(viewer_->GetBlackBox()); }
  int Scale() const { return static_cast<int>(std::lround(Area()->devicePixelRatioF())); }

 private slots:
  void initTestCase() { XANQtMessages::DropPlatformNoise(); }
  void init() {
    presenter_ = new XANQtPresenter();
    gestures_.clear();
    XANFrontendTest::Event([&] {
      window_ = new XANDlgDialog(XANApplication::Instance().GetRoot(), "Window", 0x400);
      viewer_ = new KeyViewer(window_);
      viewer_->SetBackgroundColor(0.2f, 0.4f, 0.6f);
      viewer_->SetGraduatedBackground(1);
      window_->SetVisibility(XANDialog::kShown);
    });
    XANFrontendTest::Event([&] { viewer_->Draw(); });
    XANIndicator* indicator = viewer_->GetDefaultBackgroundIndicator();
    for (const char* kind :
         {XANManipulator::GetXANBeginManipulate(), XANManipulator::GetXANManipulate(),
          XANManipulator::GetXANEndManipulate()}) {
      window_->AddCallback(
          indicator, kind,
          [this, kind](XANCommand* sender, XANNotification* n, XANClientData) {
            auto* point = static_cast<XAN2DIndication*>(
                sender->SendCommandSpecificObject(XAN2DIndication::ClassName(), n));
            if (!point) return;
            gestures_.push_back({kind, point->GetPoint().GetX(), point->GetPoint().GetY()});
            point->Release();
          },
          nullptr);
    }
  }
  void cleanup() {
    XANFrontendTest::Reset();
    delete presenter_;
    presenter_ = nullptr;
  }

  // The framebuffer is shown upright (its row 0 at the bottom), one pixel a whole block.
  void drawingAreaShowsItsFramebuffer() {
    QWidget* area = Area();
    QVERIFY(area && area->isVisible());
    const QImage expected = XANQtPixels::ToImage(viewer_->GetMainViewer()->GetFramebuffer());
    QCOMPARE(expected.size(), QSize(kWidth, kHeight));
    // The graduated background is lighter at the top.
    QVERIFY(qGray(expected.pixel(0, 0)) > qGray(expected.pixel(0, kHeight - 1)));
    QVERIFY(ShowsCrisply(XANFrontendTest::Shown(area), expected, Scale()));
    QCOMPARE(area->size(), QSize(kWidth, kHeight) * Scale() / area->devicePixelRatioF());
  }

  // An image panel shows its picture the right way up: the bottom row red, the top blue.
  void imagePanelShowsItsPictureUpright() {
    XANPixelImage* picture = XANPixelImage::Create(4, 2, XANPixelImage::kRGBA);
    unsigned char* p = picture->GetPixelsToModify();
    for (int i = 0; i < 8; ++i) {
      const bool bottom = i < 4;
      const unsigned char pixel[4] = {static_cast<unsigned char>(bottom ? 255 : 0), 0,
                                      static_cast<unsigned char>(bottom ? 0 : 255), 255};
      std::memcpy(p + 4 * i, pixel, 4);
    }
    XANMMediaImageDlgFrmPreview* panel = nullptr;
    XANFrontendTest::Event([&] {
      panel = new XANMMediaImageDlgFrmPreview(window_, "Panel", picture, nullptr, 8, 4, 0);
    });
    picture->Release();
    auto* frame = dynamic_cast<XANQtContainer*>(presenter_->WidgetOf(panel));
    QVERIFY(frame && frame->PixelView());
    const QImage shown = XANFrontendTest::Shown(frame->PixelView());
    QCOMPARE(shown.size(), QSize(8, 4) * Scale());
    QCOMPARE(QColor(shown.pixel(0, shown.height() - 1)), QColor(255, 0, 0));
    QCOMPARE(QColor(shown.pixel(shown.width() - 1, 0)), QColor(0, 0, 255));
  }

  // A picture of the size shown is copied and repainted only where it changed: changes at
  // the four corners, in one pixel, none at all, then a new size, each shown exactly.
  void pixelViewShowsEachChangeExactly() {
    XANQtPixelView view;
    view.show();
    XANPixelImage* picture = XANPixelImage::Create(7, 5, XANPixelImage::kRGBA);
    unsigned char* p = picture->GetPixelsToModify();
    for (int i = 0; i < 7 * 5 * 4; ++i)
      p[i] = static_cast<unsigned char>(i % 4 == 3 ? 255 : i * 37);
    view.ShowPicture(picture);
    const int changes[][2] = {{0, 0}, {6, 4}, {6, 0}, {0, 4}, {3, 2}, {-1, -1}};
    for (const auto& c : changes) {
      p = picture->GetPixelsToModify();
      if (c[0] >= 0) p[(c[1] * 7 + c[0]) * 4 + 1] ^= 0x5A;
      view.ShowPicture(picture);
      QCOMPARE(view.Image(), XANQtPixels::ToImage(picture));
      QVERIFY(ShowsCrisply(XANFrontendTest::Shown(&view), view.Image(), Scale()));
    }
    XANPixelImage* other = XANPixelImage::Create(3, 9, XANPixelImage::kRGBA);
    view.ShowPicture(other);
    QCOMPARE(view.Image(), XANQtPixels::ToImage(other));
    other->Release();
    picture->Release();
  }

  // Press, drag and release reach the viewer at drawing-area pixel centres (bottom-left
  // origin); a move within the jitter distance before the drag is not a drag.
  void mouseGesturesAtDrawingAreaPixels() {
    QWidget* area = Area();
    const double perPoint = area->devicePixelRatioF() / Scale();  // framebuffer px a point
    auto at = [&](int x, int y) { return QPoint(x, y) / perPoint; };
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, at(3, 4));
    QTest::mouseMove(area, at(4, 4));
    QTest::mouseMove(area, at(20, 10));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, at(21, 12));
    QCOMPARE(gestures_.size(), std::size_t{3});
    QCOMPARE(gestures_[0].kind, XANManipulator::GetXANBeginManipulate());
    QCOMPARE(gestures_[0].x, 3.5);
    QCOMPARE(gestures_[0].y, kHeight - 4 - 0.5);
    QCOMPARE(gestures_[1].kind, XANManipulator::GetXANManipulate());
    QCOMPARE(gestures_[1].x, 20.5);
    QCOMPARE(gestures_[1].y, kHeight - 10 - 0.5);
    QCOMPARE(gestures_[2].kind, XANManipulator::GetXANEndManipulate());
    QCOMPARE(gestures_[2].x, 21.5);
    QCOMPARE(gestures_[2].y, kHeight - 12 - 0.5);

    // A double click is one gesture: the release after it finds none running.
    gestures_.clear();
    XANFrontendTest::DoubleClick(area, at(10, 10));
    QCOMPARE(gestures_.size(), std::size_t{2});
    QCOMPARE(gestures_[0].kind, XANManipulator::GetXANBeginManipulate());
    QCOMPARE(gestures_[1].kind, XANManipulator::GetXANEndManipulate());
  }

  // Arrows and zoom keys with their modifiers, first presses and auto-repeats; Escape and the
  // letters as their codes for the editor.
  void keysBecomeKeyEvents() {
    struct Case {
      int key;
      Qt::KeyboardModifiers modifiers;
      bool repeat;
      unsigned long code, modifier, fourth;
    };
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, false, XANKeybdEvent::kLeft, 0, 3},
        {Qt::Key_Right, Qt::ShiftModifier, false, XANKeybdEvent::kRight, 2, 3},
        {Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, false, XANKeybdEvent::kUp, 1, 3},
        {Qt::Key_Down, Qt::NoModifier, true, XANKeybdEvent::kDown, 0, 2},
        {Qt::Key_Plus, Qt::ShiftModifier, false, XANKeybdEvent::kZoomIn, 0, 3},
        {Qt::Key_Equal, Qt::NoModifier, true, XANKeybdEvent::kZoomIn, 0, 2},
        {Qt::Key_Minus, Qt::ControlModifier, false, XANKeybdEvent::kZoomOut, 1, 3},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, false, XANKeybdEvent::kZoomIn, 1,
         3},
        {Qt::Key_Escape, Qt::NoModifier, false, XANKeybdEvent::kEscape, 0, 3},
        {Qt::Key_B, Qt::NoModifier, false, 'B', 0, 3},
        {Qt::Key_X, Qt::ShiftModifier, true, 'X', 2, 2},
    };
    QWidget* area = Area();
    QCOMPARE(area->focusPolicy(), Qt::StrongFocus);
    for (const Case& c : cases) {
      QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.repeat);
      QApplication::sendEvent(area, &press);
    }
    QTest::keyClick(area, Qt::Key_F5);                  // not a viewer key
    QTest::keyClick(area, Qt::Key_A, Qt::AltModifier);  // Alt has no code: nobody's
    QCOMPARE(viewer_->keys.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const XANKeybdEvent& k = viewer_->keys[i];
      QCOMPARE(k.GetKey(), cases[i].code);
      QCOMPARE(k.GetModifier(), cases[i].modifier);
      QCOMPARE(k.GetType(), 1ul);
      QCOMPARE(k.GetFourth(), cases[i].fourth);
    }
  }
};

QTEST_MAIN(ViewerTest)
#include "frontend_Viewer_test.moc"
