// Undo and redo in real windows: the shortcuts wherever the keyboard focus is, the command
// bar's Undo and Redo buttons and their sensitivity; the colour adjust window that keeps the
// editor while it is open; a save that fails and says so.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPresenter.h"
#include "frontend/qt/XANQtWindow.h"
#include "platform/image/XANPixelImage.h"
#include "tests/frontend/XANFrontendEditor.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;
constexpr unsigned int kWhite = 0xffffffff;

}  // namespace

class UndoTest : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  XANFrontendEditor* editor_ = nullptr;

  bool Enabled(const char* path) {
    QWidget* w = editor_->Widget(path);
    return w && w->isEnabled();
  }
  char Mark() const {
    const std::string title = editor_->Title();
    return title.empty() ? '?' : title.back();
  }
  static int VisibleWindows(const char* name) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      n += w->isVisible() && w->objectName() == name;
    return n;
  }

 private slots:
  void initTestCase() { XANQtMessages::DropPlatformNoise(); }
  void init() {
    presenter_ = new XANQtPresenter();
    editor_ = new XANFrontendEditor(*presenter_);
    XANPixelImage* white =
        XANFrontendEditor::MakePicture(kWidth, kHeight, [](int, int) { return kWhite; });
    editor_->Launch(*white);
    white->Release();
    QVERIFY(editor_->Canvas() && editor_->Canvas()->isVisible());
  }
  void cleanup() {
    XANFrontendTest::Reset();
    delete editor_;
    delete presenter_;
  }

  // Draw, Ctrl+Z in the viewer, Ctrl+Shift+Z with the focus on a tool button, Ctrl+Y, and the
  // buttons, which are insensitive when there is nothing to undo or redo.
  void undoesAndRedoesWithTheKeysAndTheButtons() {
    const QImage blank = editor_->Picture();
    QVERIFY(!Enabled("CommandBar/Undo"));
    QVERIFY(!Enabled("CommandBar/Redo"));
    editor_->Click("ToolBar/EditMode/Brush");
    editor_->DrawOnCanvas(5, 5, 30, 20);
    const QImage drawn = editor_->Picture();
    QVERIFY(drawn != blank);
    QCOMPARE(Mark(), '*');
    QVERIFY(Enabled("CommandBar/Undo"));
    QVERIFY(!Enabled("CommandBar/Redo"));

    editor_->Canvas()->setFocus();
    QTest::keyClick(editor_->Canvas(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor_->Picture(), blank);
    QCOMPARE(Mark(), ' ');
    QVERIFY(!Enabled("CommandBar/Undo"));
    QVERIFY(Enabled("CommandBar/Redo"));

    QWidget* tool = editor_->Widget("ToolBar/EditMode/Line");
    tool->setFocus();
    QTest::keyClick(tool, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor_->Picture(), drawn);
    QCOMPARE(Mark(), '*');

    editor_->Click("CommandBar/Undo");
    QCOMPARE(editor_->Picture(), blank);
    QTest::keyClick(editor_->Window(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(editor_->Picture(), drawn);
    editor_->Click("CommandBar/Undo");
    editor_->Click("CommandBar/Redo");
    QCOMPARE(editor_->Picture(), drawn);
    QVERIFY(!Enabled("CommandBar/Redo"));
  }

  // Brightness pressed twice: the editor is the open window's, so there is only one.
  void brightnessTwiceIsOneWindow() {
    editor_->Click("CommandBar/Brightness");
    QCOMPARE(VisibleWindows("Color adjust"), 1);
    QVERIFY(!Enabled("CommandBar/Brightness"));
    QTest::mouseClick(editor_->Widget("CommandBar/Brightness"), Qt::LeftButton);
    QCOMPARE(VisibleWindows("Color adjust"), 1);
    auto* adjust = qobject_cast<XANQtWindow*>(editor_->Window("Color adjust"));
    QVERIFY(adjust);
    QTest::mouseClick(adjust->Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(VisibleWindows("Color adjust"), 0);
    QVERIFY(Enabled("CommandBar/Brightness"));
  }

  // Properties pressed twice: the open window comes to the front, no second one.
  void propertiesTwiceIsOneWindow() {
    editor_->Click("CommandBar/Property");
    editor_->Click("CommandBar/Property");
    QCOMPARE(VisibleWindows("InfoDlg"), 1);
    QVERIFY(editor_->Window("InfoDlg")->isVisible());
  }

  // A save into a folder that does not exist: a message says so, the dialog stays.
  void aFailedSaveSaysWhy() {
    QTemporaryDir folder;
    editor_->Click("ToolBar/EditMode/Brush");
    editor_->DrawOnCanvas(2, 2, 9, 9);
    editor_->Click("CommandBar/Save");
    auto* dialog = XANFrontendTest::TopLevel<QFileDialog>();
    QVERIFY(dialog);
    const QString path = folder.filePath("missing/picture.bmp");
    auto box = XANFrontendTest::AnswerNextBox(QMessageBox::Ok);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    QApplication::setActiveWindow(dialog);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, path);
    if (QWidget* completions = QApplication::activePopupWidget()) completions->close();
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    QVERIFY(box->answered);
    QCOMPARE(box->text, "Could not save " + path + ": the folder " + folder.filePath("missing") +
                            " does not exist");
    QVERIFY(XANFrontendTest::TopLevel<QFileDialog>());
    QCOMPARE(Mark(), '*');
  }
};

QTEST_MAIN(UndoTest)
#include "frontend_Undo_test.moc"
