// Nothing is lost in the host program: the question before discarding (Cancel and the close
// box, with and without changes, Keep editing keeping every pixel), keys right after opening
// that end nothing, a failed write on OK that keeps the editor open, and the recovery of
// changes left by a crash (restored, discarded, kept for later, unusable, a file that another
// program edits). Real widgets on the offscreen platform; answers are queued by label, except
// where the message box itself is what is tested.

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPresenter.h"
#include "frontend/qt/XANQtWindow.h"
#include "host/XANHostOptions.h"
#include "host/XANRasterPadHost.h"
#include "platform/image/XANPixelImage.h"
#include "platform/input/XANInputDriver.h"
#include "platform/services/XANChoices.h"
#include "platform/services/XANRecoverySlot.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {

// Size of the white picture that init writes. The zoom turns blocks into widget points and has to
// agree with the zoom the viewer opens with, as nothing here sets it.
constexpr int kWidth = 40, kHeight = 30, kZoom = 15;

// Builds a command line as main would get it: the program name goes in front, so two words give an
// argc of 3.
XANHostOptions Options(const std::vector<std::string>& words) {
  std::vector<std::string> copy = words;
  copy.insert(copy.begin(), "rasterpad");
  std::vector<char*> argv;
  // Takes pointers into the strings of the copy, so the insertion must come first: growing the
  // vector later would invalidate them.
  for (std::string& w : copy) argv.push_back(w.data());
  return XANHostOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

// Makes a deep copy, so a snapshot taken before an action stays valid when the picture changes or
// its host is deleted. A null picture gives an empty array.
QByteArray Pixels(const XANPixelImage* picture) {
  return picture ? QByteArray(reinterpret_cast<const char*>(picture->GetPixelsToRead()),
                              static_cast<qsizetype>(picture->GetByteCount()))
                 : QByteArray();
}

}  // namespace

// Each test works in a temporary folder holding the input picture and the recovery state. A test
// starts the host on the picture, queues an answer where a question is due, acts on the real
// widgets, and then compares the pixels being edited, the files on disk and the log of questions.
// Answers have to be queued before the action that asks, since the question is put and answered
// within it.
class RecoveryTest : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  // Crash replaces this with a new host, so pointers taken from the old one must not be kept
  // across it.
  XANRasterPadHost* host_ = nullptr;
  // Holds the input picture, the outputs and the state folder, so deleting it removes all that a
  // test wrote there.
  QTemporaryDir* folder_ = nullptr;
  QString in_;

  // Looks the widget up by its path from the current editor at each call, so it also works on the
  // editor opened after a crash.
  QWidget* W(const char* path) const {
    return XANFrontendTest::WidgetAt(*presenter_, host_->Editor(), path);
  }
  // Centre of a picture block in widget coordinates. Rows count from the bottom here but from the
  // top in QImage, so block row 10 is read back from the file as row 30 - 1 - 10 = 19.
  QPoint View(int x, int y) const {
    return XANFrontendTest::BlockCentre(W("Viewer/BlackBox"), kZoom, x, y);
  }
  XANQtWindow* EditorWindow() const {
    return qobject_cast<XANQtWindow*>(host_->EditorWindow(*presenter_));
  }
  // Lies under the state home that init puts into the environment.
  QString RecoveryFolder() const { return folder_->filePath("state/XANRasterPad/recovery"); }
  // Files set aside as unusable do not match the pattern, and a folder that does not exist gives
  // an empty list.
  QStringList RecoveryFiles() const {
    return QDir(RecoveryFolder()).entryList({"*.recovery"}, QDir::Files, QDir::Name);
  }
  // The input file goes last, after the options given. The result is false when the user chooses
  // to quit instead of opening.
  bool Start(const std::vector<std::string>& words = {}) {
    std::vector<std::string> all = words;
    all.push_back(in_.toStdString());
    return host_->Start(Options(all));
  }
  // Draws from column 4 to column 30 on row 10, so the line crosses the pixel at column 10 that
  // the tests read back from the saved file.
  void DrawLine() {
    QTest::mouseClick(W("ToolBar/EditMode/Line"), Qt::LeftButton);
    XANFrontendTest::Drag(W("Viewer/BlackBox"), View(4, 10), View(30, 10));
  }
  const XANPixelImage* Working() const { return host_->EditedPicture(); }
  // The program dies with the editor open: nothing ends, the recovery file stays.
  void Crash() {
    delete host_;
    // The presenter survives the crash and also serves the new host.
    XANFrontendTest::Reset();
    host_ = new XANRasterPadHost();
  }
  // The rfind from position 0 is a test for a prefix; the first match in the log is returned, or
  // null. The result points to a log entry, so read it before anything else is asked.
  const XANChoiceQuestion* Asked(const std::string& start) const {
    for (const XANChoiceQuestion& q : XANChoices::Log()) {
      if (q.text.rfind(start, 0) == 0) return &q;
    }
    return nullptr;
  }

 private slots:
  void initTestCase() { XANQtMessages::DropPlatformNoise(); }
  void init() {
    folder_ = new QTemporaryDir();
    ::setenv("XDG_STATE_HOME", qPrintable(folder_->filePath("state")), 1);
    // Four bytes a pixel, so the whole picture is 40 * 30 * 4 = 4800 bytes, all 255 when white and
    // opaque.
    QImage white(kWidth, kHeight, QImage::Format_RGBA8888);
    white.fill(Qt::white);
    in_ = folder_->filePath("in.png");
    white.save(in_);
    presenter_ = new XANQtPresenter();
    // Created after the state home is set, so the host can only see this test's recovery folder.
    host_ = new XANRasterPadHost();
  }
  // Takes things down in the reverse order of init: the host goes while the presenter still
  // exists, and the folder goes last, when nothing uses its files any more.
  void cleanup() {
    delete host_;
    XANFrontendTest::Reset();
    delete presenter_;
    delete folder_;
  }

  // With changes, Cancel and the close box ask first; Discard ends and forgets the recovery,
  // Keep editing leaves the editor exactly as it was.
  void discardQuestion_data() {
    // Each row runs the test once: both ways of closing are combined with both answers.
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("discard");
    QTest::newRow("Cancel, Discard") << false << true;
    QTest::newRow("Cancel, Keep editing") << false << false;
    QTest::newRow("close box, Discard") << true << true;
    QTest::newRow("close box, Keep editing") << true << false;
  }
  void discardQuestion() {
    QFETCH(bool, closeBox);
    QFETCH(bool, discard);
    QVERIFY(Start());
    DrawLine();
    // The recovery file has to exist as soon as the line is drawn, without any saving.
    QCOMPARE(RecoveryFiles().size(), 1);
    const QByteArray before = Pixels(Working());
    const QString title = EditorWindow()->windowTitle();
    // Queued before the window is closed, because the question is asked during the click or the
    // close itself.
    XANInputDriver().Choose(discard ? "Discard" : "Keep editing");
    if (closeBox) {
      EditorWindow()->close();
    } else {
      QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    }
    const XANChoiceQuestion* asked = Asked("Discard the changes to ");
    QVERIFY(asked);
    QCOMPARE(asked->text, "Discard the changes to " + in_.toStdString() + "?");
    QCOMPARE(asked->answers, (std::vector<std::string>{"Discard", "Keep editing"}));
    // Index into the answers: 1 is Keep editing, the one that loses nothing.
    QCOMPARE(asked->defaultAnswer, 1);
    if (discard) {
      QVERIFY(host_->Finished());
      // Discarding is a normal end, not a failure.
      QCOMPARE(host_->ExitStatus(), 0);
      QVERIFY(RecoveryFiles().isEmpty());
    } else {
      QVERIFY(!host_->Finished());
      QVERIFY(EditorWindow() && EditorWindow()->isVisible());
      QCOMPARE(Pixels(Working()), before);
      QCOMPARE(EditorWindow()->windowTitle(), title);
      QCOMPARE(RecoveryFiles().size(), 1);
    }
    // Whichever answer was given, the file on disk must still be white where the line was drawn.
    QCOMPARE(QImage(in_).pixel(10, kHeight - 1 - 10), qRgb(255, 255, 255));
  }

  // Without changes, no question.
  void noQuestionWithoutChanges_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
  }
  void noQuestionWithoutChanges() {
    QFETCH(bool, closeBox);
    QVERIFY(Start());
    if (closeBox) {
      EditorWindow()->close();
    } else {
      QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    }
    QVERIFY(host_->Finished());
    // No answer was queued, and the log must show that none was needed.
    QVERIFY(XANChoices::Log().empty());
  }

  // The real message box: its buttons, and Enter choosing the default, Keep editing.
  void theQuestionBoxDefaultsToKeepEditing() {
    QVERIFY(Start());
    DrawLine();
    QStringList buttons;
    // The click below blocks in the message box. A timer of 0 fires inside the box's own event
    // loop, where the box can be inspected and answered; it must be started before the click.
    QTimer::singleShot(0, [&buttons] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // With no message box up, the list stays empty and the comparison below cannot pass.
      if (!box) return;
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    // The order of the buttons depends on the platform's layout, so only their labels are
    // compared.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Discard", "Keep editing"}));
    QVERIFY(!host_->Finished());
    QVERIFY(EditorWindow()->isVisible());
  }

  // Right after opening, the keyboard is in the viewer, and Space, Enter and Return end
  // nothing; the same in the windows the editor opens.
  void keysAfterOpeningEndNothing() {
    QVERIFY(Start());
    QWidget* window = EditorWindow();
    // Key focus is only meaningful in the active window, so the window is activated explicitly.
    QApplication::setActiveWindow(window);
    QCOMPARE(window->focusWidget(), W("Viewer/BlackBox"));
    // Return is the key of the main block and Enter that of the keypad; Qt reports them as
    // different keys.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
      QTest::keyClick(window->focusWidget(), key);
      QVERIFY2(!host_->Finished(), "a key ended the editor");
    }
    QVERIFY(window->isVisible());
    for (const char* command : {"Property", "Brightness"}) {
      QTest::mouseClick(W((std::string("CommandBar/") + command).c_str()), Qt::LeftButton);
      QWidget* opened = QApplication::activeModalWidget();
      // The opened window need not be modal; if it is not, it is found as another visible
      // top-level window of the presenter's class.
      if (!opened) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
          if (w != window && w->isVisible() && qobject_cast<XANQtWindow*>(w)) opened = w;
        }
      }
      QVERIFY2(opened, command);
      QApplication::setActiveWindow(opened);
      QWidget* focus = opened->focusWidget();
      // Focus may be on a push button, but not on one in the button box, where Space or Return
      // would end the window. With no focus at all the first cast is null, and the parent is never
      // asked for.
      QVERIFY2(!qobject_cast<QPushButton*>(focus) ||
                   !qobject_cast<QDialogButtonBox*>(focus->parentWidget()),
               command);
      for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(focus ? focus : opened, key);
      }
      QVERIFY2(opened->isVisible(), command);
    }
    QVERIFY(!host_->Finished());
  }

  // Starting with a new icon opens a chooser named New under the editor. Its focus must not be on
  // a button of the button box, so that Space, Return and Enter leave it open.
  void newIconWindowKeysEndNothing() {
    const QString icon = folder_->filePath("icon.png");
    QVERIFY(host_->Start(Options({"--new-icon", icon.toStdString()})));
    QWidget* chooser = presenter_->WidgetOf(XANInputDriver(host_->Editor()).Find("New"));
    QVERIFY(chooser && chooser->isVisible());
    QApplication::setActiveWindow(chooser);
    QWidget* focus = chooser->focusWidget();
    QVERIFY(focus);
    QVERIFY(!qobject_cast<QDialogButtonBox*>(focus->parentWidget()));
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(focus, key);
    QVERIFY(chooser->isVisible());
  }

  // A failed write on OK says so and keeps the editor open, its changes intact.
  void failedWriteKeepsTheEditorOpen() {
    // The folder is deliberately not created, so the write on OK has to fail.
    const QString out = folder_->filePath("missing/out.png");
    QVERIFY(Start({"--output", out.toStdString()}));
    DrawLine();
    const QByteArray before = Pixels(Working());
    // Answers the message about the failure, which would otherwise wait for the user.
    XANInputDriver().Choose("OK");
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Ok), Qt::LeftButton);
    const XANChoiceQuestion* told = Asked("Could not save ");
    QVERIFY(told);
    // Only the text up to the first full stop followed by a space is compared; the dot in out.png
    // has no space after it and does not cut the text short.
    QCOMPARE(told->text.substr(0, told->text.find(". ")),
             "Could not save " + out.toStdString() + ": the folder " +
                 folder_->filePath("missing").toStdString() + " does not exist");
    QVERIFY(!host_->Finished());
    QVERIFY(EditorWindow()->isVisible());
    QCOMPARE(Pixels(Working()), before);
    // The changes are still unsaved, so their recovery file must remain.
    QCOMPARE(RecoveryFiles().size(), 1);
    // A folder that exists: OK now writes, ends and forgets the recovery.
    QVERIFY(QDir().mkpath(folder_->filePath("missing")));
    // No answer is queued this time, as a successful write has nothing to ask.
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Ok), Qt::LeftButton);
    QVERIFY(host_->Finished());
    QCOMPARE(host_->ExitStatus(), 0);
    QCOMPARE(QImage(out).pixel(10, kHeight - 1 - 10), qRgb(0, 0, 0));
    QVERIFY(RecoveryFiles().isEmpty());
  }

  // After a crash: the question, and each of its answers.
  void recoveryAfterACrash_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("Restore") << "Restore";
    QTest::newRow("Discard") << "Discard";
    QTest::newRow("Open the saved file") << "Open the saved file";
  }
  void recoveryAfterACrash() {
    QFETCH(QString, answer);
    QVERIFY(Start());
    DrawLine();
    // Copied before the crash, which deletes the host.
    const QByteArray drawn = Pixels(Working());
    Crash();
    QCOMPARE(RecoveryFiles().size(), 1);
    const QString kept = RecoveryFiles().first();

    // The question comes while the host starts, so its answer has to be waiting already.
    XANInputDriver().Choose(answer.toStdString().c_str());
    QVERIFY(Start());
    const std::string asked = in_.toStdString() + " has unsaved changes from ";
    const XANChoiceQuestion* question = Asked(asked);
    QVERIFY(question);
    // The ending checked next has 15 characters, so more than 16 beyond the prefix leaves at least
    // two for the time of the changes.
    QVERIFY(question->text.size() > asked.size() + 16);
    QVERIFY(question->text.ends_with(". Restore them?"));
    QCOMPARE(question->answers,
             (std::vector<std::string>{"Restore", "Discard", "Open the saved file"}));
    // Index 0 is Restore, again the answer that loses nothing.
    QCOMPARE(question->defaultAnswer, 0);
    if (answer == "Restore") {
      QCOMPARE(Pixels(Working()), drawn);
      // The asterisk marks unsaved changes: what was restored is not yet in the file.
      QVERIFY(EditorWindow()->windowTitle().contains('*'));
      QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Ok), Qt::LeftButton);
      QCOMPARE(host_->ExitStatus(), 0);
      QCOMPARE(QImage(in_).pixel(10, kHeight - 1 - 10), qRgb(0, 0, 0));
      QVERIFY(RecoveryFiles().isEmpty());
      // The checks that follow hold for the two answers that open the saved file.
      return;
    }
    QCOMPARE(QImage(in_).pixel(10, kHeight - 1 - 10), qRgb(255, 255, 255));
    QVERIFY(Pixels(Working()) != drawn);
    QVERIFY(!EditorWindow()->windowTitle().contains('*'));
    if (answer == "Discard") {
      QVERIFY(RecoveryFiles().isEmpty());
      return;
    }
    // Kept for later, untouched by this session's own changes.
    QCOMPARE(RecoveryFiles(), QStringList{kept});
    // Read at once into a copy, to be compared after this session has written its own recovery
    // file.
    const QByteArray keptBytes = [&] {
      QFile f(QDir(RecoveryFolder()).filePath(kept));
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }();
    DrawLine();
    // The kept file and a separate one for the line just drawn.
    QCOMPARE(RecoveryFiles().size(), 2);
    QFile f(QDir(RecoveryFolder()).filePath(kept));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), keptBytes);
  }

  // A recovery file that cannot be used is said so, set aside, and the saved file opens.
  void anUnusableRecoveryIsSetAside() {
    QVERIFY(Start());
    DrawLine();
    Crash();
    const QString path = QDir(RecoveryFolder()).filePath(RecoveryFiles().first());
    QFile file(path);
    // ReadWrite keeps the existing content, so only the two bytes at offset 10 change and the
    // file's length stays the same.
    QVERIFY(file.open(QIODevice::ReadWrite));
    file.seek(10);
    file.write("\x7f\x7f", 2);  // into the header
    file.close();

    XANInputDriver().Choose("OK");
    QVERIFY(Start());
    const XANChoiceQuestion* told = Asked("The unsaved changes kept for ");
    QVERIFY(told);
    QVERIFY(told->text.find("cannot be used") != std::string::npos);
    // The damaged file no longer counts as a recovery, so the next start will not offer it again.
    QVERIFY(RecoveryFiles().isEmpty());
    const QStringList aside = QDir(RecoveryFolder()).entryList({"*.unusable-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    // The message has to name the file set aside, so that the user can find it.
    QVERIFY(told->text.find(aside.first().toStdString()) != std::string::npos);
    QCOMPARE(Pixels(Working()).count(char(255)), kWidth * kHeight * 4);  // the saved white
  }

  // A recovery folder that cannot be written: one warning, and the editing works on.
  void anUnwritableFolderWarnsOnce() {
    // An ordinary file where a folder is needed: no folder can be created below it, whatever the
    // user's permissions.
    QFile blocker(folder_->filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ::setenv("XDG_STATE_HOME", qPrintable(folder_->filePath("blocker/state")), 1);
    // A single answer is queued although two lines are drawn, as the second must not warn again.
    XANInputDriver().Choose("OK");
    QVERIFY(Start());
    DrawLine();
    DrawLine();
    int warnings = 0;
    for (const XANChoiceQuestion& q : XANChoices::Log()) {
      warnings += q.text.find("cannot be kept for recovery") != std::string::npos;
    }
    // Counts warnings in the whole log, so one at the start and one at a drawing would already be
    // too many.
    QCOMPARE(warnings, 1);
    QVERIFY(EditorWindow()->windowTitle().contains('*'));
    // Losing the recovery must not weaken the question on Cancel: the changes are still known to
    // be unsaved.
    XANInputDriver().Choose("Keep editing");
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QVERIFY(Asked("Discard the changes to "));
    QVERIFY(!host_->Finished());
  }

  // A new icon comes back as an icon, without the size question, and OK writes it.
  void aNewIconIsRestored() {
    const QString icon = folder_->filePath("icon.png");
    QVERIFY(host_->Start(Options({"--new-icon", icon.toStdString()})));
    // Closing the chooser leaves a usable icon in the editor; the saved file later shows its size,
    // 32 by 32.
    presenter_->WidgetOf(XANInputDriver(host_->Editor()).Find("New"))->close();
    QTest::mouseClick(W("ToolBar/EditMode/Fill"), Qt::LeftButton);
    // The point is given in widget pixels, not through View; a fill only needs to hit somewhere in
    // the picture.
    QTest::mouseClick(W("Viewer/BlackBox"), Qt::LeftButton, {}, QPoint(20, 20));
    const QByteArray drawn = Pixels(Working());
    QVERIFY(!drawn.isEmpty());
    Crash();

    XANInputDriver().Choose("Restore");
    QVERIFY(host_->Start(Options({"--new-icon", icon.toStdString()})));
    // A restored icon already has its size, so the chooser must not have been opened.
    QVERIFY(!XANInputDriver(host_->Editor()).Find("New"));
    QCOMPARE(Pixels(Working()), drawn);
    QVERIFY(EditorWindow()->windowTitle().startsWith("Icon Editor"));
    QVERIFY(EditorWindow()->windowTitle().contains('*'));
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(host_->ExitStatus(), 0);
    QCOMPARE(QImage(icon).size(), QSize(32, 32));
    QVERIFY(RecoveryFiles().isEmpty());
  }

  // A file another program is editing: said so; opened anyway, its changes go elsewhere.
  void aFileAlreadyBeingEdited_data() {
    QTest::addColumn<bool>("open");
    QTest::newRow("Open anyway") << true;
    QTest::newRow("Quit") << false;
  }
  void aFileAlreadyBeingEdited() {
    QFETCH(bool, open);
    const std::string folder = RecoveryFolder().toStdString();
    // Prepare reports a problem as text, so an empty string means that the folder is ready.
    QCOMPARE(XANRecoverySlot::Prepare(folder), std::string());
    // Stays alive to the end of the test, so the file counts as being edited throughout and its
    // path can be compared at the end.
    XANRecoverySlot other;  // the other program
    // The slot is taken for the absolute path, so that both programs mean the same file.
    QVERIFY(other.Acquire(folder, XANRecoverySlot::Absolute(in_.toStdString()), true));
    XANInputDriver().Choose(open ? "Open anyway" : "Quit");
    // Open anyway lets the start go on, while Quit makes it return false with the host finished.
    QCOMPARE(Start(), open);
    const XANChoiceQuestion* asked = Asked(in_.toStdString() + " is already being edited");
    QVERIFY(asked);
    if (!open) {
      QVERIFY(host_->Finished());
      return;
    }
    DrawLine();
    QCOMPARE(RecoveryFiles().size(), 1);
    // The one recovery file written must be this session's own, under another name than the one
    // the other program's slot uses.
    QVERIFY(QDir(RecoveryFolder()).filePath(RecoveryFiles().first()).toStdString() !=
            other.RecoveryPath());
  }
};

QTEST_MAIN(RecoveryTest)
#include "frontend_Recovery_test.moc"
