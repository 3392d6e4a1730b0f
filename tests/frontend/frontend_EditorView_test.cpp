// The editor's view in real windows: keys that move and zoom it, the navigator dragged with
// the mouse, and the new-icon editor whose size is picked in the New Icon window. The
// picture's pixel (x, y) has red x and green y, so the colour the viewer shows in its
// bottom-left corner tells which part of the picture is in view.

#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPixelView.h"
#include "frontend/qt/XANQtPresenter.h"
#include "platform/image/XANPixelImage.h"
#include "tests/frontend/XANFrontendEditor.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {
constexpr int kWidth = 200, kHeight = 150;
}

class EditorViewTest : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  XANFrontendEditor* editor_ = nullptr;

  void OpenGradient() {
    XANPixelImage* gradient = XANFrontendEditor::MakePicture(
        kWidth, kHeight, [](int x, int y) { return 0xff000000u | x << 16 | y << 8; });
    editor_->Launch(*gradient);
    gradient->Release();
  }
  // The picture pixel the viewer shows in its bottom-left corner.
  QPoint ShownOrigin() const {
    QWidget* canvas = editor_->Canvas();
    const int z = editor_->Zoom();
    const QImage shown = XANFrontendTest::Shown(canvas);
    const QPoint at = QPoint(z / 2, canvas->height() - 1 - z / 2) * canvas->devicePixelRatioF();
    return QPoint(qRed(shown.pixel(at)), qGreen(shown.pixel(at)));
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(editor_->Canvas(), static_cast<Qt::Key>(key), modifiers);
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

  // + and - zoom about the centre, Ctrl with them reframes and shows 1:1; the arrows move by
  // a 64th of the picture, with Shift by an 8th, with Ctrl to the edge.
  void keysMoveAndZoomTheView() {
    OpenGradient();
    QCOMPARE(editor_->Zoom(), 3);
    QCOMPARE(ShownOrigin(), QPoint(0, 0));
    Key(Qt::Key_Plus);
    QCOMPARE(editor_->Zoom(), 4);  // 150 x 112 pixels in view, about the centre
    QCOMPARE(ShownOrigin(), QPoint(25, 19));
    auto* horizontal =
        dynamic_cast<QScrollBar*>(editor_->Widget("Viewer/ViewerHorizontalScrollbar"));
    QVERIFY(horizontal);
    QCOMPARE(horizontal->value(), 25);

    struct Step {
      int key;
      Qt::KeyboardModifiers modifiers;
      QPoint origin;
    };
    const Step steps[] = {
        {Qt::Key_Right, Qt::NoModifier, {28, 19}},     // + 200 / 64
        {Qt::Key_Right, Qt::ShiftModifier, {50, 19}},  // + 200 / 8, held at the right edge
        {Qt::Key_Left, Qt::ControlModifier, {0, 19}},  // to the left edge
        {Qt::Key_Up, Qt::NoModifier, {0, 21}},         // + 150 / 64
        {Qt::Key_Up, Qt::ControlModifier, {0, 38}},    // to the top: 150 - 112
        {Qt::Key_Down, Qt::ShiftModifier, {0, 20}},    // - 150 / 8
        {Qt::Key_Down, Qt::ControlModifier, {0, 0}},   // to the bottom
    };
    for (const Step& s : steps) {
      Key(s.key, s.modifiers);
      QCOMPARE(ShownOrigin(), s.origin);
    }
    QCOMPARE(horizontal->value(), 0);

    Key(Qt::Key_Minus);
    QCOMPARE(editor_->Zoom(), 3);
    Key(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(editor_->Zoom(), 1);  // 1:1
    Key(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(editor_->Zoom(), 3);  // the whole picture again
  }

  // The navigator opens from its button; pressing and dragging in it moves the main view.
  void navigatorMovesTheView() {
    OpenGradient();
    QTest::mouseClick(editor_->Widget("Viewer/IconFrame/ZoomIn"), Qt::LeftButton);
    QCOMPARE(editor_->Zoom(), 4);
    QCOMPARE(ShownOrigin(), QPoint(25, 19));
    QWidget* button = editor_->Widget("Viewer/IconFrame/Navigator");
    QTest::mouseClick(button, Qt::LeftButton);
    QWidget* window = editor_->Window("Viewer/Navigator");
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->parentWidget(), editor_->Window());  // it stays above the editor
    QVERIFY(!button->isEnabled());                        // one navigator at a time

    QWidget* view = editor_->Widget("Viewer/Navigator/Viewer/BlackBox");
    QVERIFY(view && view->isVisible());
    const double perPoint = view->devicePixelRatioF() / static_cast<XANQtPixelView*>(view)->Scale();
    const QSize size = view->size() * perPoint;  // its pixels: 200 x 150, the whole picture
    QCOMPARE(size, QSize(200, 150));
    auto at = [&](int x, int y) { return QPoint(x, size.height() - 1 - y) / perPoint; };
    XANFrontendTest::Drag(view, at(100, 75), at(190, 120));
    QCOMPARE(ShownOrigin(), QPoint(50, 38));  // centred near the top right: held at the edges
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(60, 60));
    QCOMPARE(ShownOrigin(), QPoint(0, 4));  // centred on (60, 60): 60 - 75 is held at 0

    QPointer<QWidget> gone = window;
    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(button->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!gone);
  }

  // The new-icon editor opens the New Icon window over a 22 x 22 placeholder; a preset picked
  // in its combo and the close box give a blank icon of that size in the view.
  void newIconTakesThePickedSize() {
    editor_->LaunchNewIcon(22, 22);
    QWidget* dialog = editor_->Window("New");
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("New Icon"));
    QCOMPARE(dialog->parentWidget(), editor_->Window());
    QVERIFY(editor_->Title().find("[22x22]") != std::string::npos);
    auto* combo = dynamic_cast<QComboBox*>(editor_->Widget("New/Combo"));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QString("22 x 22 - Normal ZW"));
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentText(), QString("16 x 16 - Small"));
    QVERIFY(!editor_->Widget("New/WidthEdit")->isEnabled());

    dialog->close();
    QVERIFY(!editor_->Window("New"));
    QVERIFY(!dialog->isVisible());
    QVERIFY(editor_->Title().find("[16x16]") != std::string::npos);
    QCOMPARE(editor_->Picture().size(), QSize(16, 16));
    QCOMPARE(editor_->Zoom(), 32);  // 16 pixels across the 512 of the icon view
  }
};

QTEST_MAIN(EditorViewTest)
#include "frontend_EditorView_test.moc"
