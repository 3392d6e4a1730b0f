// The brush in the real window: a 100-move drag of the Brush tool on a 3000 x 2000 picture,
// at the fitted view and at 1:1, through the widgets (Qt's offscreen platform), each move as
// the window system delivers it and the repaint it asks for painted before the next. Prints the
// processor time per move, which bench/run checks:
//   brush_move_ms <view> <milliseconds>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <ctime>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPresenter.h"
#include "platform/image/XANPixelImage.h"
#include "tests/frontend/XANFrontendEditor.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {

constexpr int kMoves = 100;

double ProcessorSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

class BrushDragInWindow : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  XANFrontendEditor* editor_ = nullptr;

  // Press, kMoves moves along a wave across the canvas, release; the time per move, with
  // everything the moves left to paint painted.
  void Drag(const char* view) {
    QWidget* canvas = editor_->Canvas();
    QVERIFY(canvas && canvas->isVisible());
    QTest::mouseClick(editor_->Widget("ToolBar/EditMode/Brush"), Qt::LeftButton);
    const int w = canvas->width(), h = canvas->height();
    const QPoint from(w / 10, h / 2);
    QApplication::processEvents();
    const double start = ProcessorSeconds();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= kMoves; ++i) {
      const QPoint to(w / 10 + (w * 8 / 10) * i / kMoves, h / 2 + ((i % 20) - 10) * h / 40);
      QTest::mouseMove(canvas, to);
      // The event loop between two moves: the repaint the move asked for is painted.
      QApplication::processEvents();
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier,
                        QPoint(w / 10 + w * 8 / 10, h / 2 - h / 4));
    QApplication::processEvents();
    const double perMove = (ProcessorSeconds() - start) / kMoves;
    std::printf("brush_move_ms %s %.3f\n", view, perMove * 1e3);
    std::fflush(stdout);
  }

 private slots:
  void initTestCase() { XANQtMessages::DropPlatformNoise(); }
  void init() {
    presenter_ = new XANQtPresenter();
    editor_ = new XANFrontendEditor(*presenter_);
    XANPixelImage* picture = XANFrontendEditor::MakePicture(
        3000, 2000, [](int x, int y) { return 0xff000000u | (x & 255) << 16 | (y & 255) << 8; });
    QVERIFY(picture);
    editor_->Launch(*picture);
    picture->Release();
  }
  void cleanup() {
    XANFrontendTest::Reset();
    delete editor_;
    delete presenter_;
  }

  void fittedView() { Drag("fitted"); }
  void oneToOne() {
    QTest::keyClick(editor_->Canvas(), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(editor_->Zoom(), 1);
    Drag("1:1");
  }
};

QTEST_MAIN(BrushDragInWindow)
#include "BrushDragInWindow.moc"
