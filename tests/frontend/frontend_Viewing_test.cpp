// The editor's view in a real window as in a desktop editor: the wheel scrolls and, with
// Ctrl, zooms about the pointer; middle-button and space-bar drags pan; the view grows with
// the window; the status line follows the pointer; every icon button has a tooltip. The
// colour of the picture's pixel (x, y) spells x and y, so the colour shown under a point tells
// which picture pixel is there.

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPresenter.h"
#include "platform/image/XANPixelImage.h"
#include "tests/frontend/XANFrontendEditor.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {
constexpr int kWidth = 1000, kHeight = 800;  // 1:2 in the 600 x 450 view it opens with
// Red: x's low byte, green: y's low byte, blue: x's and y's high bits.
unsigned int Code(int x, int y) {
  return 0xff000000u | (x & 255) << 16 | (y & 255) << 8 | (x >> 8) | (y >> 8) << 2;
}
}  // namespace

class ViewingTest : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  XANFrontendEditor* editor_ = nullptr;

  void OpenGradient() {
    XANPixelImage* gradient =
        XANFrontendEditor::MakePicture(kWidth, kHeight, [](int x, int y) { return Code(x, y); });
    editor_->Launch(*gradient);
    gradient->Release();
  }
  QWidget* Canvas() const { return editor_->Canvas(); }
  // The picture pixel shown at a canvas point (logical pixels from the top left).
  QPoint ShownAt(QPoint at) const {
    const QImage shown = XANFrontendTest::Shown(Canvas());
    const QRgb c = shown.pixel(at * Canvas()->devicePixelRatioF());
    return QPoint(qRed(c) | (qBlue(c) & 3) << 8, qGreen(c) | (qBlue(c) >> 2) << 8);
  }
  QPoint ShownOrigin() const { return ShownAt(QPoint(0, Canvas()->height() - 1)); }
  void Wheel(QPoint at, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             QPoint pixels = QPoint()) {
    QWheelEvent event(at, Canvas()->mapToGlobal(QPointF(at)), pixels, angle, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Canvas(), &event);
  }
  QString Status() const {
    auto* label = dynamic_cast<QLabel*>(editor_->Widget("StatusLine"));
    return label ? label->text() : QStringLiteral("<no status line>");
  }

 private slots:
  void initTestCase() { XANQtMessages::DropPlatformNoise(); }
  void init() {
    presenter_ = new XANQtPresenter();
    editor_ = new XANFrontendEditor(*presenter_);
  }
  void cleanup() {
    XANFrontendTest::Reset();
    delete editor_;
    delete presenter_;
  }

  // A notch scrolls an eighth of the view, Shift across; Ctrl zooms about the pointer.
  void wheelScrollsAndZoomsAboutThePointer() {
    OpenGradient();
    QCOMPARE(editor_->Zoom(), -2);
    // Canvas (100, 400) is view pixel (100, 50): picture pixel (200, 100) at 1:2.
    const QPoint pointer(100, 400);
    QCOMPARE(ShownAt(pointer), QPoint(200, 100));
    Wheel(pointer, QPoint(0, 120), Qt::ControlModifier);
    QCOMPARE(editor_->Zoom(), 1);
    QCOMPARE(ShownAt(pointer), QPoint(200, 100));
    Wheel(pointer, QPoint(0, 120), Qt::ControlModifier);
    QCOMPARE(editor_->Zoom(), 2);
    QCOMPARE(ShownAt(pointer), QPoint(200, 100));
    const QPoint origin = ShownOrigin();
    QCOMPARE(origin, QPoint(150, 75));
    Wheel(pointer, QPoint(0, -120));  // toward the user: the view moves down, 225 / 8
    QCOMPARE(ShownOrigin(), origin - QPoint(0, 28));
    Wheel(pointer, QPoint(0, -120), Qt::ShiftModifier);  // and across, 300 / 8
    QCOMPARE(ShownOrigin(), origin + QPoint(37, -28));
    // A touchpad's 30 pixels are 15 picture pixels at 2:1 (less the eighth of one that the
    // notch left over).
    Wheel(pointer, QPoint(), Qt::NoModifier, QPoint(0, 30));
    QCOMPARE(ShownOrigin(), origin + QPoint(37, -28 + 14));
  }

  void middleAndSpaceDragsPanWithoutDrawing() {
    OpenGradient();
    Wheel(QPoint(300, 200), QPoint(0, 240), Qt::ControlModifier);  // two notches: 2:1
    QCOMPARE(editor_->Zoom(), 2);
    QWidget* brush = editor_->Widget("ToolBar/EditMode/Brush");
    QVERIFY(brush);
    QTest::mouseClick(brush, Qt::LeftButton);
    const QImage before = editor_->Picture();
    const QPoint origin = ShownOrigin();
    QCOMPARE(origin, QPoint(450, 375));
    QTest::mousePress(Canvas(), Qt::MiddleButton, Qt::NoModifier, QPoint(300, 200));
    QTest::mouseMove(Canvas(), QPoint(280, 200));
    QTest::mouseMove(Canvas(), QPoint(260, 220));
    QTest::mouseRelease(Canvas(), Qt::MiddleButton, Qt::NoModifier, QPoint(260, 220));
    QCOMPARE(ShownOrigin(), origin + QPoint(20, 10));  // 40 left and 20 down at 2:1
    QTest::keyPress(Canvas(), Qt::Key_Space);
    XANFrontendTest::Drag(Canvas(), QPoint(260, 220), QPoint(300, 200));
    QTest::keyRelease(Canvas(), Qt::Key_Space);
    QCOMPARE(ShownOrigin(), origin);
    QCOMPARE(editor_->Picture(), before);
    // Without the space bar the left button draws again.
    XANFrontendTest::Drag(Canvas(), QPoint(100, 100), QPoint(140, 100));
    QVERIFY(editor_->Picture() != before);
  }

  void theViewGrowsWithTheWindow() {
    OpenGradient();
    QCoreApplication::processEvents();  // shown, as a user finds it
    QWidget* window = editor_->Window();
    QVERIFY(window);
    QCOMPARE(Canvas()->size(), QSize(600, 451));
    const QWidget* tools = editor_->Widget("ToolBar");
    const QSize toolSize = tools->size();
    window->resize(window->width() + 500, window->height() + 400);
    QTRY_COMPARE(Canvas()->size(), QSize(1100, 851));
    QCOMPARE(tools->size(), toolSize);
    QCOMPARE(editor_->Zoom(), -2);
    QCOMPARE(ShownAt(QPoint(499, 850 - 399)), QPoint(998, 798));
    // Ctrl+'+' fits the picture to the view it has now: 1:1.
    QTest::keyClick(Canvas(), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(editor_->Zoom(), 1);
    QCOMPARE(ShownAt(QPoint(999, 850 - 799)), QPoint(999, 799));
    // Smaller than it opened: the view follows, the zoom stays.
    window->resize(window->width() - 800, window->height() - 600);
    QTRY_VERIFY(Canvas()->height() < 451);
    QCOMPARE(editor_->Zoom(), 1);
    QCOMPARE(ShownOrigin(), QPoint(0, 0));
  }

  void theStatusLineFollowsThePointer() {
    OpenGradient();
    QCOMPARE(Status(), QString());
    // Canvas (10, 420) is view pixel (10, 30): picture pixel (20, 60), row 739 from the top.
    QTest::mouseMove(Canvas(), QPoint(10, 420));  // no button held
    QCOMPARE(Status(), QStringLiteral("20, 739   #143C00FF   1:2   1000 \u00d7 800"));
    QTest::mouseMove(Canvas(), QPoint(550, 420));  // right of the picture
    QCOMPARE(Status(), QString());
  }

  // Every icon button of the viewer's icon frame, the command bar and the tool bar.
  void everyIconButtonHasATooltip() {
    OpenGradient();
    int buttons = 0;
    for (const char* frame : {"Viewer/IconFrame", "CommandBar", "ToolBar"}) {
      QWidget* holder = editor_->Widget(frame);
      QVERIFY2(holder, frame);
      for (QToolButton* button : holder->findChildren<QToolButton*>()) {
        QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        ++buttons;
      }
    }
    QVERIFY(buttons >= 10 + 5 + 8);  // the icon frame, the commands, the tools shown
    auto* grid = dynamic_cast<QToolButton*>(editor_->Widget("Viewer/IconFrame/Grid"));
    QVERIFY(grid);
    QVERIFY(grid->toolTip().contains(QStringLiteral("pixel grid")));
  }
};

QTEST_MAIN(ViewingTest)
#include "frontend_Viewing_test.moc"
