// The drawing tools in the real window with the mouse's buttons, the modifier keys and the
// pointer moving without a button: what is checked is what the user sees in the viewer and
// the picture the host reads.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPresenter.h"
#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANPixelImage.h"
#include "tests/frontend/XANFrontendEditor.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;
constexpr unsigned int kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kGrey = 0xff7f7f7f;
constexpr QRgb kRed = 0xffff0000;

}  // namespace

class ToolsTest : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  XANFrontendEditor* editor_ = nullptr;

  // Picture pixel (x, y), row 0 at the bottom, as the host would read it.
  QRgb At(int x, int y) { return editor_->Picture().pixel(x, kHeight - 1 - y); }
  // What the canvas shows of picture pixel (x, y).
  QRgb Shown(int x, int y) {
    const QImage shown = XANFrontendTest::Shown(editor_->Canvas());
    return shown.pixel(editor_->ViewPoint(x, y) * editor_->Canvas()->devicePixelRatioF());
  }

 private slots:
  void initTestCase() { XANQtMessages::DropPlatformNoise(); }
  void init() {
    presenter_ = new XANQtPresenter();
    editor_ = new XANFrontendEditor(*presenter_);
    // White with a red square at 18..22 x 18..22.
    XANPixelImage* white = XANFrontendEditor::MakePicture(kWidth, kHeight, [](int x, int y) {
      return x >= 18 && x <= 22 && y >= 18 && y <= 22 ? kRed : kWhite;
    });
    editor_->Launch(*white);
    white->Release();
    QVERIFY(editor_->Canvas() && editor_->Canvas()->isVisible());
  }
  void cleanup() {
    XANFrontendTest::Reset();
    delete editor_;
    delete presenter_;
  }

  // The right button draws with the secondary colour (grey at first).
  void rightButtonDragDrawsWithTheSecondaryColour() {
    editor_->Click("ToolBar/EditMode/Line");
    XANFrontendTest::Drag(editor_->Canvas(), editor_->ViewPoint(5, 5), editor_->ViewPoint(30, 5), 4,
                          Qt::RightButton);
    QCOMPARE(At(15, 5), kGrey);
    QCOMPARE(Shown(15, 5), kGrey);
    QCOMPARE(At(15, 6), QRgb(kWhite));
  }

  // Shift+drag with Rect makes a square as wide as the drag, in the drag's direction.
  void shiftDragMakesASquare() {
    editor_->Click("ToolBar/EditMode/Rect");
    XANFrontendTest::Drag(editor_->Canvas(), editor_->ViewPoint(5, 5), editor_->ViewPoint(25, 12),
                          4, Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(At(25, 25), kBlack);  // the far corner of the 21 x 21 square
    QCOMPARE(At(5, 25), kBlack);
    QCOMPARE(At(25, 12), kBlack);  // on the right side, not a corner
    QCOMPARE(At(15, 12), QRgb(kWhite));
  }

  // Alt+click picks the colour under the pointer into the primary colour and keeps the tool.
  void altClickPicksThePrimaryColour() {
    editor_->Click("ToolBar/EditMode/Brush");
    QWidget* canvas = editor_->Canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::AltModifier, editor_->ViewPoint(20, 20));
    QCOMPARE(At(20, 20), kRed);  // nothing drawn
    XANFrontendTest::Drag(canvas, editor_->ViewPoint(2, 2), editor_->ViewPoint(10, 2));
    QCOMPARE(At(6, 2), kRed);
    QVERIFY(qobject_cast<QToolButton*>(editor_->Widget("ToolBar/EditMode/Brush"))->isChecked());
  }

  // A tool's letter in the viewer chooses it; its tooltip names the letter.
  void aToolLetterChoosesTheTool() {
    auto* ellipse = qobject_cast<QToolButton*>(editor_->Widget("ToolBar/EditMode/Ellipse"));
    QVERIFY(ellipse && !ellipse->isChecked());
    QVERIFY2(ellipse->toolTip().startsWith("Ellipse (O)"), qPrintable(ellipse->toolTip()));
    QTest::keyClick(editor_->Canvas(), Qt::Key_O);
    QVERIFY(ellipse->isChecked());
    QVERIFY(editor_->Widget("ToolBar/SubTool/FillMode")->isVisible());
  }

  // A click on a tool or command button leaves the keys with the viewer: letters, X and the
  // arrows still work without a click back into the picture.
  void theKeysStayWithTheViewerAfterAButtonClick() {
    QWidget* window = editor_->Window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    for (const char* button : {"ToolBar/EditMode/Brush", "CommandBar/Flip"}) {
      editor_->Click(button);
      QCOMPARE(window->focusWidget(), editor_->Canvas());
    }
    QTest::keyClick(window->focusWidget(), Qt::Key_O);
    QVERIFY(qobject_cast<QToolButton*>(editor_->Widget("ToolBar/EditMode/Ellipse"))->isChecked());
  }

  // The tool column keeps its width whatever the tool's panel below it (brushes, fill
  // tolerance, fill mode): choosing a tool never narrows the view.
  void choosingAToolKeepsTheViewSize() {
    editor_->Click("ToolBar/EditMode/Brush");
    QApplication::processEvents();
    const QSize view = editor_->Canvas()->size();
    for (const char* tool :
         {"ToolBar/EditMode/Fill", "ToolBar/EditMode/Rect", "ToolBar/EditMode/Brush"}) {
      editor_->Click(tool);
      QApplication::processEvents();
      QVERIFY2(editor_->Canvas()->width() >= view.width(), tool);
    }
  }

  // Escape during a Rect drag takes the preview back; the editor stays open and unmarked.
  void escapeCancelsAShapeBeingDragged() {
    editor_->Click("ToolBar/EditMode/Rect");
    QWidget* canvas = editor_->Canvas();
    const QPoint from = editor_->ViewPoint(5, 5), to = editor_->ViewPoint(30, 12);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QCOMPARE(Shown(30, 8), kBlack);
    QTest::keyClick(canvas, Qt::Key_Escape);
    QCOMPARE(Shown(30, 8), QRgb(kWhite));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(At(30, 8), QRgb(kWhite));
    QVERIFY(editor_->Editor() && editor_->Window()->isVisible());
    QVERIFY(editor_->Title().find('*') == std::string::npos);
  }

  // After a MultiLine click the next segment follows the pointer with no button held; only
  // the next click commits it.
  void multiLineFollowsThePointer() {
    editor_->Click("ToolBar/EditMode/MultiLine");
    QWidget* canvas = editor_->Canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, editor_->ViewPoint(5, 5));
    QTest::mouseMove(canvas, editor_->ViewPoint(25, 5));
    QCOMPARE(Shown(15, 5), kBlack);
    QCOMPARE(editor_->Picture().pixel(15, kHeight - 1 - 5), QRgb(kWhite));
    QTest::mouseMove(canvas, editor_->ViewPoint(5, 25));
    QCOMPARE(Shown(15, 5), QRgb(kWhite));
    QCOMPARE(Shown(5, 15), kBlack);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, editor_->ViewPoint(5, 25));
    QCOMPARE(editor_->Picture().pixel(5, kHeight - 1 - 15), kBlack);
  }
};

QTEST_MAIN(ToolsTest)
#include "frontend_Tools_test.moc"
