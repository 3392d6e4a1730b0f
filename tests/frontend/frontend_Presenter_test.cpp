// The presenter against a small dialog tree of the platform alone: grid layout, windows and
// their buttons, controls kept in step with the model, and user input on the real widgets
// reaching the objects as the input driver's calls do.

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPresenter.h"
#include "frontend/qt/XANQtSlider.h"
#include "frontend/qt/XANQtWindow.h"
#include "platform/toolkit/XANDlgCombo.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "platform/toolkit/XANDlgEditor.h"
#include "platform/toolkit/XANDlgFile.h"
#include "platform/toolkit/XANDlgFrame.h"
#include "platform/toolkit/XANDlgLabel.h"
#include "platform/toolkit/XANDlgNotify.h"
#include "platform/toolkit/XANDlgPushButton.h"
#include "platform/toolkit/XANDlgRadioButton.h"
#include "platform/toolkit/XANDlgSlider.h"
#include "platform/toolkit/XANDlgSpinner.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {

// Together these bits give a window OK, Cancel and Apply. 0x400 by itself gives OK alone, as the
// plain window in windowFollowsTheModel shows, so Cancel and Apply come from the other two.
constexpr unsigned long long kAllButtons = 0x400 | 0x800 | 0x2000;

// Notifications that reached a window, by kind and sender.
struct Heard {
  std::vector<std::string> kinds;
  std::vector<XANCommand*> senders;
  // Each comparison is by content and adds 0 or 1, so a kind that was never heard gives 0.
  int Count(const char* kind) const {
    int n = 0;
    for (const std::string& k : kinds) n += k == kind;
    return n;
  }
};

// Registers on the window, not on the sender; a null sender hears the kind from the window's
// controls as well. The callback keeps a reference to heard and the bare kind pointer, so heard
// has to outlive the notifications raised and kind should be a literal.
void Listen(XANDialog* window, XANCommand* sender, const char* kind, Heard& heard) {
  window->AddCallback(
      sender, XANNotification::Intern(kind),
      [&heard, kind](XANCommand* s, XANNotification*, XANClientData) {
        // Kind and sender are pushed as a pair, so the same index in both vectors describes one
        // notification.
        heard.kinds.push_back(kind);
        heard.senders.push_back(s);
      },
      nullptr);
}

// Maps to the coordinates of the top-level window, so widgets in different frames can be compared
// directly; positions within their own parents could not be.
QRect InWindow(QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

}  // namespace

// Each test gets its own presenter, builds platform objects inside Event, and then looks up the
// widgets the presenter made for them. Changes go both ways: model calls inside Event must show on
// the widgets, and simulated mouse and key input on the widgets must show in the objects and in
// the notifications the window hears. QtTest runs init before and cleanup after each test slot, so
// no test may count on objects of an earlier one.
class PresenterTest : public QObject {
  Q_OBJECT

 private:
  // Lives from init to cleanup, so it exists before a test creates its first window.
  XANQtPresenter* presenter_ = nullptr;
  // Neither owned nor cleared here: a test sets it, directly or through OpenWindow, before using
  // it.
  XANDlgDialog* window_ = nullptr;
  // Null when the object has no widget, as for a child that is hidden before its window is first
  // shown.
  QWidget* W(const XANDialog* object) const { return presenter_->WidgetOf(object); }
  // Gives null both when the object has no widget and when its widget is of another class, so a
  // check on the result covers both.
  template <class T>
  T* W(const XANDialog* object) const {
    return dynamic_cast<T*>(W(object));
  }
  // A shown window with one frame.
  XANDlgFrame* OpenWindow(unsigned long long style = kAllButtons) {
    // Filled in by the lambda through a reference, so Event must have run it before returning.
    XANDlgFrame* frame = nullptr;
    XANFrontendTest::Event([&] {
      window_ = new XANDlgDialog(XANApplication::Instance().GetRoot(), "Demo", style);
      // Differs from the object's name on purpose: the window must show its title, not "Demo".
      window_->SetTitle("Demo window");
      frame = new XANDlgFrame(window_, "Body", 0);
      // Shown last, when the window already has its frame; controls that tests add to the frame
      // afterwards must still get widgets.
      window_->SetVisibility(XANDialog::kShown);
    });
    return frame;
  }

 private slots:
  // After QtTest's own message handler is in: the offscreen platform's warnings are noise.
  void initTestCase() { XANQtMessages::DropPlatformNoise(); }
  void init() { presenter_ = new XANQtPresenter(); }
  // The reset runs first, while the presenter still exists; deleting the presenter first would
  // leave the test's objects to be reset without one.
  void cleanup() {
    XANFrontendTest::Reset();
    delete presenter_;
    presenter_ = nullptr;
  }

  // Sparse lines become consecutive cells; kind 4 spans; frames naming only rows or only
  // columns lay out side by side or stacked; a child shown later joins its frame's grid.
  void gridFollowsTheAttachments() {
    // Declared outside the lambda because the geometry checks need them afterwards; the frames
    // stay local, as only their children are measured.
    XANDlgPushButton *a, *b, *c, *d, *r1, *r2, *r3, *s1, *s2, *later;
    XANDlgLabel* wide;
    XANFrontendTest::Event([&] {
      window_ = new XANDlgDialog(XANApplication::Instance().GetRoot(), "Demo", 0x400);
      auto* grid = new XANDlgFrame(window_, "Grid", XANDialog::kBorder);
      a = new XANDlgPushButton(grid, "A");
      b = new XANDlgPushButton(grid, "B");
      c = new XANDlgPushButton(grid, "C");
      d = new XANDlgPushButton(grid, "D");
      wide = new XANDlgLabel(grid, "Wide");
      wide->SetTitle("a label across both columns");
      // A horizontal attachment names a line and the children sitting on it. The positions 10, 30
      // and 45 only give an order: they become rows 0, 1 and 2, not pixel distances.
      grid->SetHorizontalAttachment(10, XANAttachment::kSit, {a, b});
      grid->SetHorizontalAttachment(30, XANAttachment::kSit, {c, d});
      grid->SetHorizontalAttachment(45, XANAttachment::kSit, {wide});
      // The vertical lines at 5 and 90 become columns 0 and 1, so a is at row 0, column 0 and d at
      // row 1, column 1.
      grid->SetVerticalAttachment(5, XANAttachment::kSit, {a, c, wide});
      grid->SetVerticalAttachment(90, XANAttachment::kSit, {b, d});
      // The label already sits at 5; extending it to 90 makes it cover both columns of its row.
      grid->SetVerticalAttachment(90, XANAttachment::kExtend, {wide});
      auto* row = new XANDlgFrame(window_, "Row", 0);
      r1 = new XANDlgPushButton(row, "R1");
      r2 = new XANDlgPushButton(row, "R2");
      r3 = new XANDlgPushButton(row, "R3");
      later = new XANDlgPushButton(row, "Later");
      // Hidden before the window is first shown, so it starts without a widget although the
      // attachment below already names it.
      later->SetVisibility(XANDialog::kHidden);
      // Only rows are named here, so the four share one line and follow each other in the order of
      // the list.
      row->SetHorizontalAttachment(0, XANAttachment::kSit, {r1, r2, r3, later});
      auto* column = new XANDlgFrame(window_, "Column", 0);
      s1 = new XANDlgPushButton(column, "S1");
      s2 = new XANDlgPushButton(column, "S2");
      // The opposite case: with only a column named, the children are stacked in list order.
      column->SetVerticalAttachment(0, XANAttachment::kSit, {s1, s2});
      window_->SetHorizontalAttachment(0, XANAttachment::kSit, {grid});
      window_->SetHorizontalAttachment(1, XANAttachment::kSit, {row});
      window_->SetHorizontalAttachment(2, XANAttachment::kSit, {column});
      window_->SetVisibility(XANDialog::kShown);
    });
    QWidget* top = presenter_->WidgetOf(window_);
    QVERIFY(top && top->isVisible() && top->isWindow());
    // Lets pending layout events run; the rectangles read below would otherwise depend on whether
    // the layout had already been applied.
    QCoreApplication::processEvents();

    const QRect ra = InWindow(W(a)), rb = InWindow(W(b)), rc = InWindow(W(c)), rd = InWindow(W(d));
    QCOMPARE(ra.top(), rb.top());
    QVERIFY(ra.right() < rb.left());
    QCOMPARE(ra.left(), rc.left());
    QVERIFY(ra.bottom() < rc.top());
    QCOMPARE(rb.left(), rd.left());
    const QRect rw = InWindow(W(wide));
    QVERIFY(rw.top() > rc.bottom());
    QCOMPARE(rw.left(), ra.left());
    // QRect::right is the last pixel inside the rectangle; one pixel of difference at the right
    // edge is tolerated.
    QVERIFY(rw.right() >= rb.right() - 1);

    const QRect q1 = InWindow(W(r1)), q2 = InWindow(W(r2)), q3 = InWindow(W(r3));
    QVERIFY(q1.top() == q2.top() && q2.top() == q3.top());
    QVERIFY(q1.right() < q2.left() && q2.right() < q3.left());
    // Compares across frames, which works because InWindow gives every rectangle the same origin.
    QVERIFY(q1.top() > rw.bottom());
    const QRect p1 = InWindow(W(s1)), p2 = InWindow(W(s2));
    QCOMPARE(p1.left(), p2.left());
    QVERIFY(p1.bottom() < p2.top());
    QVERIFY(p1.top() > q1.bottom());

    QVERIFY(!W(later));
    XANFrontendTest::Event([&] { later->SetVisibility(XANDialog::kShown); });
    QCoreApplication::processEvents();
    QVERIFY(W(later) && W(later)->isVisible());
    // Being last in the attachment's list, the late child has to appear on the same line as R3 and
    // to the right of it.
    QCOMPARE(InWindow(W(later)).top(), InWindow(W(r3)).top());
    QVERIFY(InWindow(W(later)).left() > InWindow(W(r3)).right());
  }

  // Title, visibility, sensitivity and texts follow the model; the window's buttons are those
  // of its style and the close box only tells the window, which stays until it is ended.
  void windowFollowsTheModel() {
    XANDlgFrame* body = OpenWindow();
    XANDlgLabel* label = nullptr;
    XANDlgPushButton* button = nullptr;
    XANFrontendTest::Event([&] {
      label = new XANDlgLabel(body, "Note");
      button = new XANDlgPushButton(body, "Go");
      body->SetHorizontalAttachment(0, XANAttachment::kSit, {label, button});
    });
    auto* top = qobject_cast<XANQtWindow*>(presenter_->WidgetOf(window_));
    QVERIFY(top);
    QCOMPARE(top->windowTitle(), QString("Demo window"));
    QVERIFY(top->Button(QDialogButtonBox::Ok) && top->Button(QDialogButtonBox::Cancel) &&
            top->Button(QDialogButtonBox::Apply));
    // No title has been set on the label yet, so it shows its name.
    QCOMPARE(W<QLabel>(label)->text(), QString("Note"));

    XANFrontendTest::Event([&] {
      window_->SetTitle("Renamed");
      label->SetTitle("Changed text");
      button->SetSensitivity(XANDialog::kDisabled);
    });
    QCOMPARE(top->windowTitle(), QString("Renamed"));
    QCOMPARE(W<QLabel>(label)->text(), QString("Changed text"));
    QVERIFY(!W(button)->isEnabled());

    Heard heard;
    // The window is both the place of registration and the sender, so only its own notifications
    // are recorded.
    for (const char* kind : {"DiaOK", "DiaCANCEL", "DiaAPPLY", "WindClose"})
      Listen(window_, window_, kind, heard);
    QTest::mouseClick(top->Button(QDialogButtonBox::Apply), Qt::LeftButton);
    QTest::mouseClick(top->Button(QDialogButtonBox::Ok), Qt::LeftButton);
    QTest::mouseClick(top->Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    top->close();
    // Comparing the whole list checks order and number at once: a doubled or additional
    // notification fails as well as a missing one.
    QCOMPARE(heard.kinds,
             (std::vector<std::string>{"DiaAPPLY", "DiaOK", "DiaCANCEL", "WindClose"}));
    QVERIFY(top->isVisible());

    XANFrontendTest::Event([&] { window_->SetVisibility(XANDialog::kHidden); });
    QVERIFY(!top->isVisible());

    XANDlgDialog* plain = nullptr;
    XANFrontendTest::Event([&] {
      plain = new XANDlgDialog(XANApplication::Instance().GetRoot(), "Plain", 0x400);
      plain->SetVisibility(XANDialog::kShown);
    });
    auto* plainTop = qobject_cast<XANQtWindow*>(presenter_->WidgetOf(plain));
    QVERIFY(plainTop && plainTop->Button(QDialogButtonBox::Ok));
    QVERIFY(!plainTop->Button(QDialogButtonBox::Cancel) &&
            !plainTop->Button(QDialogButtonBox::Apply));
    // The destruction is only requested here, yet the next check expects no widget, so it has to
    // be carried out by the time Event returns.
    XANFrontendTest::Event([&] { plain->RequestDelayedDestruction(); });
    QVERIFY(!presenter_->WidgetOf(plain));
  }

  // Buttons, radio buttons, sliders, spinners, combos and editors: the user's input on the
  // widget reaches the object, and the widget shows the object's state afterwards.
  void controlsActOnTheirObjects() {
    XANDlgFrame* body = OpenWindow();
    XANDlgPushButton* push;
    XANDlgRadioButton *one, *two;
    XANDlgSlider* slider;
    XANDlgSpinner* spinner;
    XANDlgCombo* combo;
    XANDlgEditor *editor, *readOnly;
    XANFrontendTest::Event([&] {
      push = new XANDlgPushButton(body, "Push");
      // The two radio buttons get a frame to themselves, in which selecting one deselects the
      // other.
      auto* group = new XANDlgFrame(body, "Group", 0);
      one = new XANDlgRadioButton(group, "One");
      two = new XANDlgRadioButton(group, "Two");
      one->SetState(XANDlgRadioButton::kSelected);
      slider = new XANDlgSlider(body, "Level");
      // The span of 2 in 200 steps makes a step 0.01: 0.5 is position 150 and -0.25 is position
      // (-0.25 + 1) / 0.01 = 75, the value checked further down.
      slider->SetRange(-1.0f, 1.0f, 200);
      slider->SetDecimalPoint(2);
      slider->SetCurrentValue(0.5f);
      spinner = new XANDlgSpinner(body, "Count");
      // 63 steps from 1 to 64 make a step of 1, which is why the Up key later takes 40 to 41.
      spinner->SetRange(1, 64, 63);
      // Without decimals the field shows 22 rather than 22.00.
      spinner->SetFormat("%.0f");
      spinner->SetCurrentValue(22);
      combo = new XANDlgCombo(body, "Choice");
      for (const char* line : {"first", "second", "third"}) combo->SetLine(line);
      combo->SetSelect(0);
      editor = new XANDlgEditor(body, "Name");
      readOnly = new XANDlgEditor(body, "Shown", XANDlgEditor::kReadOnly);
      readOnly->SetText("fixed");
      body->SetVerticalAttachment(0, XANAttachment::kSit,
                                  {push, group, slider, spinner, combo, editor, readOnly});
    });
    Heard heard;
    // The null sender lets one registration per kind hear all the controls, both radio buttons
    // included.
    Listen(window_, nullptr, "PushBActivate", heard);
    Listen(window_, nullptr, "RadioBModify", heard);
    Listen(window_, nullptr, "SliderModify", heard);
    Listen(window_, nullptr, "SpinnerModify", heard);
    Listen(window_, nullptr, "ComboSelect", heard);
    Listen(window_, nullptr, "EditModify", heard);

    QTest::mouseClick(W(push), Qt::LeftButton);
    QCOMPARE(heard.Count("PushBActivate"), 1);

    QVERIFY(W<QToolButton>(one)->isChecked() && !W<QToolButton>(two)->isChecked());
    QTest::mouseClick(W(two), Qt::LeftButton);
    QCOMPARE(two->GetState(), XANDlgRadioButton::kSelected);
    QVERIFY(!W<QToolButton>(one)->isChecked() && W<QToolButton>(two)->isChecked());
    QCOMPARE(heard.Count("RadioBModify"), 2);   // the one deselected, then the one selected
    QTest::mouseClick(W(two), Qt::LeftButton);  // already selected: stays so, nothing raised
    QVERIFY(W<QToolButton>(two)->isChecked());
    QCOMPARE(heard.Count("RadioBModify"), 2);

    // The slider's widget is a composite: the value label and the actual slider are checked
    // separately, and keys go to the inner one.
    auto* sliderView = W<XANQtSlider>(slider);
    QCOMPARE(sliderView->ValueLabel()->text(), QString("0.50"));
    // End jumps to the top of the range, 1.0, in a single change, so exactly one notification is
    // due.
    QTest::keyClick(sliderView->Slider(), Qt::Key_End);
    QCOMPARE(slider->GetCurrentValue(), 1.0f);
    QCOMPARE(sliderView->ValueLabel()->text(), QString("1.00"));
    QCOMPARE(heard.Count("SliderModify"), 1);
    // This time the program moves the slider, and both label and position must follow.
    XANFrontendTest::Event([&] { slider->SetCurrentValue(-0.25f); });
    QCOMPARE(sliderView->ValueLabel()->text(), QString("-0.25"));
    QCOMPARE(sliderView->Slider()->value(), 75);

    auto* spin = W<QDoubleSpinBox>(spinner);
    QCOMPARE(spin->text(), QString("22"));
    // With the old text selected, the typed digits replace 22 instead of being added to it.
    spin->selectAll();
    QTest::keyClicks(spin, "40");
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spinner->GetCurrentValue(), 40.0);
    // One notification for two digits and Return: the intermediate 4 must not be reported.
    QCOMPARE(heard.Count("SpinnerModify"), 1);
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spinner->GetCurrentValue(), 41.0);
    QCOMPARE(spin->text(), QString("41"));

    auto* box = W<QComboBox>(combo);
    QCOMPARE(box->count(), 3);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(combo->GetSelect(), 1);
    QCOMPARE(heard.Count("ComboSelect"), 1);
    // Inserting at 0 pushes the selected "second" from index 1 to 2; the box has to keep the same
    // text selected, not the same index.
    XANFrontendTest::Event([&] { combo->SetLine("zeroth", 0); });
    QCOMPARE(box->count(), 4);
    QCOMPARE(box->currentText(), QString("second"));

    auto* line = W<QLineEdit>(editor);
    QTest::keyClicks(line, "hello");
    // Return commits the text, and the five typed letters together count as one modification.
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(editor->GetText(), XANUnicodeString("hello"));
    QCOMPARE(heard.Count("EditModify"), 1);
    auto* fixed = W<QLineEdit>(readOnly);
    QCOMPARE(fixed->text(), QString("fixed"));
    // Typing must change nothing in a read-only editor, and Return must not commit anything
    // either.
    QTest::keyClicks(fixed, "more");
    QTest::keyClick(fixed, Qt::Key_Return);
    QCOMPARE(readOnly->GetText(), XANUnicodeString("fixed"));
  }

  // A blocking question is a modal message box: Yes 3, No 2; an information's OK is 3.
  void questionsAreMessageBoxes() {
    XANDlgFrame* body = OpenWindow();
    XANDlgPushButton* ask = nullptr;
    // Captured by reference in the callback below, so the loop can change the kind of question
    // before each click.
    unsigned long long style = 0x2000000;
    std::vector<int> answers;
    XANFrontendTest::Event([&] {
      ask = new XANDlgPushButton(body, "Ask");
      body->SetHorizontalAttachment(0, XANAttachment::kSit, {ask});
    });
    // The question is asked from inside a notification, so DisplayBlocked has to wait for its
    // answer while the click on Ask is still being handled.
    window_->AddCallback(
        ask, "PushBActivate",
        [&](XANCommand*, XANNotification*, XANClientData) {
          XANDlgNotify* notify = new XANDlgNotify(window_, "Q", style);
          answers.push_back(notify->DisplayBlocked("Really?", "Question"));
          notify->RequestDelayedDestruction();
        },
        nullptr);
    struct Case {
      unsigned long long style;
      QMessageBox::StandardButton button;
      int answer;
    };
    for (const Case& c : {Case{0x2000000, QMessageBox::Yes, 3}, Case{0x2000000, QMessageBox::No, 2},
                          Case{0x8000000, QMessageBox::Ok, 3}}) {
      style = c.style;
      // Arranged before the click, because the click does not return until the box has been
      // answered.
      auto answer = XANFrontendTest::AnswerNextBox(c.button);
      QTest::mouseClick(W(ask), Qt::LeftButton);
      QVERIFY(answer->answered);
      QCOMPARE(answer->text, QString("Really?"));
      QCOMPARE(answer->title, QString("Question"));
      // The callback has already stored its answer, as DisplayBlocked returns before the click
      // does.
      QCOMPARE(answers.back(), c.answer);
    }
    // One logged question for each of the three cases.
    QCOMPARE(static_cast<int>(XANApplication::Instance().GetQuestions().size()), 3);
  }

  // A file dialog shows the object's filters, folder and name; Save chooses the typed name in
  // that folder, the dialog stays until its owner ends it, and Cancel is the object's.
  void fileDialogChoosesThroughTheObject() {
    OpenWindow();
    QTemporaryDir folder;
    XANDlgFile* file = nullptr;
    XANFrontendTest::Event([&] {
      file = new XANDlgFile(window_, "SaveAs", XANDlgFile::kSave);
      // Description and pattern are passed as parallel arrays; with a count of 1, the address of a
      // single string will do.
      const XANUnicodeString description("Bitmap file (*.bmp)"), pattern("*.bmp");
      file->SetFilterStrings(&description, &pattern, 1);
      file->SetDirectory(folder.path().toStdString());
      file->SetFileName("picture.bmp");
      file->SetVisibility(XANDialog::kShown);
    });
    Heard heard;
    // The file dialog is the sender, but its parent window is where the notifications are heard.
    Listen(window_, file, "DiaOK", heard);
    Listen(window_, file, "DiaCANCEL", heard);
    auto* dialog = W<QFileDialog>(file);
    QVERIFY(dialog && dialog->isVisible());
    // The lookups by child name below need Qt's own dialog, as a native one has no such child
    // widgets.
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog->nameFilters().first(), QString("Bitmap file (*.bmp)"));
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(name);
    QCOMPARE(name->text(), QString("picture.bmp"));

    name->selectAll();
    QTest::keyClicks(name, "other.bmp");
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    QCOMPARE(heard.Count("DiaOK"), 1);
    // The selection is the full path, the folder joined with the typed name, not the name alone.
    QCOMPARE(QString::fromStdString(file->GetSelection().Std()), folder.filePath("other.bmp"));
    QVERIFY(dialog->isVisible());

    QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QCOMPARE(heard.Count("DiaCANCEL"), 1);
    XANFrontendTest::Event([&] { file->RequestDelayedDestruction(); });
    QVERIFY(!presenter_->WidgetOf(file));
    QVERIFY(!dialog->isVisible());
  }
};

QTEST_MAIN(PresenterTest)
#include "frontend_Presenter_test.moc"
