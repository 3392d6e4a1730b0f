// Dialog objects: state, radio groups, reachability, texts, layout and change signals.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/toolkit/XANDlgCombo.h"
#include "platform/toolkit/XANDlgEditor.h"
#include "platform/toolkit/XANDlgFile.h"
#include "platform/toolkit/XANDlgFrame.h"
#include "platform/toolkit/XANDlgLabel.h"
#include "platform/toolkit/XANDlgNotify.h"
#include "platform/toolkit/XANDlgPushButton.h"
#include "platform/toolkit/XANDlgRadioButton.h"
#include "platform/toolkit/XANDlgScrollBar.h"
#include "platform/toolkit/XANDlgSlider.h"
#include "platform/toolkit/XANDlgSpinner.h"
#include "tests/support/ToolkitFixture.h"

namespace {

// Puts dialog objects into one window and checks both ways they change. Program calls such as
// SetState or SetCurrentValue are followed through change signals, which this observer gathers in
// order as pairs of object and change. The User and Press calls stand for the person at the screen
// and are followed through callbacks that record the notifications raised. The fixture makes the
// window before it registers the observer. The radio tests add two frames to it, since sharing a
// frame is what makes buttons a group.
struct ChangeLog : XANChangeObserver {
  void OnDialogChanged(XANDialog* object, XANChange what) override {
    changes.emplace_back(object, what);
  }
  // Counts exact pairs, so signals from other objects or of other kinds do not disturb a test that
  // expects a single Visibility change on its label.
  int Count(XANDialog* object, XANChange what) const {
    int n = 0;
    for (const auto& c : changes) n += (c.first == object && c.second == what) ? 1 : 0;
    return n;
  }
  std::vector<std::pair<XANDialog*, XANChange>> changes;
};

class DialogTest : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    window = MakeWindow("Window");
    ASSERT_NE(window, nullptr);
    App().AddObserver(&changes);
  }
  void TearDown() override {
    // Unregistered first, so that whatever the base teardown changes is no longer reported to the
    // log.
    App().RemoveObserver(&changes);
    ToolkitFixture::TearDown();
  }
  XANDlgDialog* window = nullptr;
  ChangeLog changes;
};

TEST_F(DialogTest, WindowsStartHiddenEverythingElseShownAndEnabled) {
  auto* dialog = new (std::nothrow) XANDlgDialog(window, "Child");
  auto* notify = new (std::nothrow) XANDlgNotify(window, "Message", 0x8040200);
  auto* file = new (std::nothrow) XANDlgFile(window, "SaveAs", 0x800200);
  auto* frame = new (std::nothrow) XANDlgFrame(window, "Frame");
  auto* button = new (std::nothrow) XANDlgPushButton(frame, "Button");
  ASSERT_TRUE(dialog && notify && file && frame && button);
  for (XANDialog* d : std::initializer_list<XANDialog*>{dialog, notify, file}) {
    // Visibility is 4 for hidden and 2 for shown, sensitivity 8 for enabled and 16 for disabled.
    // Message and file dialogs count as windows too, so they also wait to be shown.
    EXPECT_EQ(d->GetVisibility(), 4) << d->IsA();
    EXPECT_TRUE(d->IsWindow());
  }
  EXPECT_EQ(frame->GetVisibility(), 2);
  EXPECT_EQ(button->GetSensitivity(), 8);
  EXPECT_FALSE(frame->IsWindow());
  // The button sits inside a frame, so its window is found by climbing past the frame.
  EXPECT_EQ(button->GetWindow(), window);
}

TEST_F(DialogTest, ReachableOnlyWhenShownAndEnabledUpToItsWindow) {
  auto* frame = new (std::nothrow) XANDlgFrame(window, "Frame");
  auto* button = new (std::nothrow) XANDlgPushButton(frame, "Button");
  auto* inner = new (std::nothrow) XANDlgDialog(frame, "Inner");  // a window of its own
  auto* innerButton = new (std::nothrow) XANDlgPushButton(inner, "InnerButton");
  ASSERT_TRUE(frame && button && inner && innerButton);
  // A window starts hidden, so without this the inner button would be unreachable in each case,
  // whatever the case changes.
  inner->SetVisibility(2);
  // Each case switches off one object and says which of the two buttons can still be reached. A
  // null target changes nothing and gives the starting point.
  struct Case {
    const char* name;
    XANDialog* target;
    bool visible;  // false: hidden (4), true: enabled-but-disabled is tested by sensitive
    bool sensitive;
    bool buttonReachable;
    bool innerButtonReachable;
  };
  // The inner button is looked up only as far as its own window. Hiding or disabling the frame or
  // the outer window therefore cuts off the first button but not the inner one, although the inner
  // dialog is a child of that frame.
  const std::vector<Case> cases = {
      {"all shown", nullptr, true, true, true, true},
      {"button hidden", button, false, true, false, true},
      {"button disabled", button, true, false, false, true},
      {"frame hidden", frame, false, true, false, true},
      {"frame disabled", frame, true, false, false, true},
      {"window hidden", window, false, true, false, true},
      {"window disabled", window, true, false, false, true},
      {"inner window hidden", inner, false, true, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    if (k.target) {
      k.target->SetVisibility(k.visible ? 2 : 4);
      k.target->SetSensitivity(k.sensitive ? 8 : 16);
    }
    EXPECT_EQ(button->IsReachable(), k.buttonReachable);
    EXPECT_EQ(innerButton->IsReachable(), k.innerButtonReachable);
    // Shown and enabled again, so that the next case starts from the same state and tests one
    // obstacle at a time.
    if (k.target) {
      k.target->SetVisibility(2);
      k.target->SetSensitivity(8);
    }
  }
}

TEST_F(DialogTest, VisibilityAndSensitivityTakeOnlyTheirTwoValuesAndSignalEachChange) {
  auto* label = new (std::nothrow) XANDlgLabel(window, "Label");
  ASSERT_NE(label, nullptr);
  label->SetVisibility(4);
  label->SetVisibility(4);  // no change, no signal
  label->SetVisibility(3);  // not a visibility: ignored
  EXPECT_EQ(label->GetVisibility(), 4);
  label->SetSensitivity(16);
  // Neither 8 nor 16, so it is ignored: the label stays disabled, and the count below holds only
  // the one real change.
  label->SetSensitivity(0);
  EXPECT_EQ(label->GetSensitivity(), 16);
  EXPECT_EQ(changes.Count(label, XANChange::Visibility), 1);
  EXPECT_EQ(changes.Count(label, XANChange::Sensitivity), 1);
}

// Three buttons share one frame and a fourth sits in another. Each of the three records its name
// with + or - when its callback runs, so the log shows both the order of the notifications and the
// state each sender had by then.
class RadioTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    group = new (std::nothrow) XANDlgFrame(window, "Group");
    other = new (std::nothrow) XANDlgFrame(window, "OtherGroup");
    ASSERT_TRUE(group && other);
    for (const char* id : {"A", "B", "C"}) {
      auto* b = new (std::nothrow) XANDlgRadioButton(group, id);
      ASSERT_NE(b, nullptr);
      buttons.push_back(b);
      // Each callback reads its sender's state at the moment it runs.
      b->AddCallback(
          b, "RadioBModify",
          [this](XANCommand* s, XANNotification*, XANClientData) {
            // The cast holds because the callback is registered on a radio button for that same
            // button as sender.
            auto* r = static_cast<XANDlgRadioButton*>(s);
            heard.push_back(r->GetIdentifier().Std() +
                            (r->GetState() == XANDlgRadioButton::kSelected ? "+" : "-"));
          },
          nullptr);
    }
    outsider = new (std::nothrow) XANDlgRadioButton(other, "X");
    ASSERT_NE(outsider, nullptr);
  }
  std::vector<unsigned long> States() const {
    std::vector<unsigned long> s;
    for (auto* b : buttons) s.push_back(b->GetState());
    return s;
  }
  XANDlgFrame* group = nullptr;
  XANDlgFrame* other = nullptr;
  std::vector<XANDlgRadioButton*> buttons;
  XANDlgRadioButton* outsider = nullptr;
  std::vector<std::string> heard;
};

constexpr unsigned long kOn = XANDlgRadioButton::kSelected;

TEST_F(RadioTest, SelectingOneDeselectsTheOtherAndBothHearItDeselectedFirst) {
  // Selected before the group is touched, so that a selection reaching beyond its own frame would
  // show up as this button going off.
  outsider->SetState(kOn);
  buttons[0]->UserSelect();
  EXPECT_EQ(heard, std::vector<std::string>{"A+"});
  heard.clear();
  buttons[2]->UserSelect();
  EXPECT_EQ(States(), (std::vector<unsigned long>{0, 0, kOn}));
  // A was selected by the step before. Choosing C switches A off and notifies it first, then C, so
  // a callback that acts on the deselection runs before the one for the new choice.
  EXPECT_EQ(heard, (std::vector<std::string>{"A-", "C+"}));
  EXPECT_EQ(outsider->GetState(), kOn) << "another frame is another group";
  heard.clear();
  buttons[2]->UserSelect();  // already selected: nothing happens
  EXPECT_TRUE(heard.empty());
}

TEST_F(RadioTest, SetStateKeepsTheGroupExclusiveAndRaisesNothing) {
  buttons[1]->SetState(kOn, 1);
  buttons[0]->SetState(kOn, 1);
  EXPECT_EQ(States(), (std::vector<unsigned long>{kOn, 0, 0}));
  // Switching off the selected button picks no replacement, so a group may have no selection at
  // all.
  buttons[0]->SetState(0);
  EXPECT_EQ(States(), (std::vector<unsigned long>{0, 0, 0}));
  EXPECT_TRUE(heard.empty());
  // B changes twice, on by its own call and off when A is selected. The program raises no
  // notification for this, but the change signals still report it.
  EXPECT_GE(changes.Count(buttons[1], XANChange::State), 2);
}

TEST_F(DialogTest, SliderClampsAndSnapsAndOnlyTheUserRaisesNotifications) {
  auto* slider = new (std::nothrow) XANDlgSlider(window, "Slider");
  ASSERT_NE(slider, nullptr);
  std::vector<std::string> heard;
  for (const char* kind : {"SliderDrag", "SliderModify"}) {
    slider->AddCallback(
        slider, kind,
        [&heard, slider](XANCommand*, XANNotification* n, XANClientData) {
          heard.push_back(std::string(n->GetKind()) + " " +
                          std::to_string(static_cast<int>(slider->GetCurrentValue() * 10)));
        },
        nullptr);
  }
  // The range is 2 wide and has 20 steps. A value of 0.44 lies 14.4 steps above -1 and snaps to
  // step 14, which is 0.4; 0.46 lies 14.6 steps above and snaps to step 15, which is 0.5. Values
  // outside the range, such as 5 and -7, end at its limits.
  slider->SetRange(-1, 1, 20);  // steps of 0.1
  const std::vector<std::pair<float, float>> cases = {
      {0.44f, 0.4f}, {0.46f, 0.5f}, {5, 1}, {-7, -1}, {0, 0}};
  for (auto [given, held] : cases) {
    slider->SetCurrentValue(given, 1);
    EXPECT_NEAR(slider->GetCurrentValue(), held, 1e-6) << given;
  }
  EXPECT_TRUE(heard.empty());
  // The drag to 0.72 snaps to 0.7 and raises SliderDrag. The release raises SliderModify with the
  // value already held, so a listener that wants only the final value can wait for that one.
  slider->UserDrag(0.72f);
  slider->UserRelease();
  EXPECT_EQ(heard, (std::vector<std::string>{"SliderDrag 7", "SliderModify 7"}));
  // The value held is 0.7, below the new minimum, so it is raised to 2.
  slider->SetRange(2, 3, 10);  // the value moves into the new range
  EXPECT_FLOAT_EQ(slider->GetCurrentValue(), 2);
}

TEST_F(DialogTest, SpinnerClampsAndAcceptsOnlyASingleFloatingFormat) {
  auto* spinner = new (std::nothrow) XANDlgSpinner(window, "Spinner");
  ASSERT_NE(spinner, nullptr);
  spinner->SetRange(1, 256, 255, 1);
  spinner->SetCurrentValue(300, 1);
  EXPECT_EQ(spinner->GetCurrentValue(), 256);
  spinner->SetCurrentValue(-3);
  EXPECT_EQ(spinner->GetCurrentValue(), 1);

  spinner->SetFormat("%.0f");
  // The spinner clamps but does not snap: 47.6 is kept as given and only its display is rounded to
  // 48. The later format with two decimals shows 47.60 again.
  spinner->SetCurrentValue(47.6);
  EXPECT_EQ(spinner->GetDisplayText(), "48");
  // The value is passed to the format as one double, so what is accepted must hold exactly one
  // plain floating conversion. %s, %d, %n and %Lf expect another type of argument, %*f and a
  // second conversion expect an extra one, and text without a conversion would not show the value.
  // Widths and precisions of three digits are refused as well.
  const char* refused[] = {"%s",    "%d",     "%.0f %f", "%n", "%*f",    "%Lf",
                           "%999f", "%.999f", "plain",   "%",  "%.0f%s", "%lf"};
  for (const char* f : refused) {
    // A refused format leaves the one before in force, so the display keeps working.
    spinner->SetFormat(f);
    EXPECT_EQ(spinner->GetFormat(), "%.0f") << f;
  }
  // The width of 8 counts the sign, the zeros and the decimals, which gives +0047.60. The doubled
  // percent sign prints one and does not count as a conversion.
  spinner->SetFormat("x = %+08.2f %%");
  EXPECT_EQ(spinner->GetDisplayText(), "x = +0047.60 %");
  spinner->SetFormat("%99.99f");  // the widest accepted format still fits
  spinner->SetRange(-1e300, 1e300, 10);
  // 1e300 takes 301 digits before the point and 99 after it, about 400 characters, so the display
  // text needs room far beyond its usual size.
  spinner->SetCurrentValue(1e300);
  EXPECT_GT(spinner->GetDisplayText().size(), 300u);
}

TEST_F(DialogTest, ComboLinesInsertAndSelection) {
  auto* combo = new (std::nothrow) XANDlgCombo(window, "Combo");
  ASSERT_NE(combo, nullptr);
  combo->SetLine("b");
  combo->SetLine("c", -1, 0x40);
  // Selects line c, the second of two, whose index moves from 1 to 2 when a is put in front.
  combo->SetSelect(1, 1);
  combo->SetLine("a", 0);  // before the selection: the selection follows its line
  EXPECT_EQ(combo->GetLineCount(), 3);
  EXPECT_EQ(combo->GetLine(0), "a");
  EXPECT_EQ(combo->GetSelect(), 2);
  EXPECT_EQ(combo->GetLine(combo->GetSelect()), "c");
  // The option given to c moves with its line to index 2.
  EXPECT_EQ(combo->GetLineOption(2), 0x40u);
  // There are three lines, so 7 names none of them. From the program this clears the selection to
  // -1 instead of keeping the old one.
  combo->SetSelect(7);
  EXPECT_EQ(combo->GetSelect(), -1);
  int heard = 0;
  combo->AddCallback(
      combo, "ComboSelect", [&heard](XANCommand*, XANNotification*, XANClientData) { ++heard; },
      nullptr);
  combo->UserSelect(3);  // no such line
  EXPECT_EQ(heard, 0);
  combo->UserSelect(1);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(combo->GetSelect(), 1);
  combo->ClearLine();
  EXPECT_EQ(combo->GetLineCount(), 0);
  EXPECT_EQ(combo->GetSelect(), -1);
}

TEST_F(DialogTest, ScrollBarUserPositionStaysInsideTheRangeLessTheBox) {
  auto* bar = new (std::nothrow) XANDlgScrollBar(window, "Scroll", XANDlgScrollBar::kVertical);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsVertical());
  bar->SetScrollRange(0, 100);
  bar->SetScrollBoxSize(30);
  bar->SetScrollPos(95);  // the program may set any position
  EXPECT_EQ(bar->GetScrollPos(), 95);
  // With a range of 0 to 100 and a box of 30, the user can reach 100 - 30 = 70 at most. A drag to
  // 90 stops at 70 and one to -5 at 0.
  const std::vector<std::pair<int, int>> cases = {{50, 50}, {90, 70}, {-5, 0}};
  for (auto [dragged, held] : cases) {
    bar->UserDrag(dragged);
    EXPECT_EQ(bar->GetScrollPos(), held) << dragged;
  }
  bar->SetScrollBoxSize(500);  // a box larger than the range pins the position at the minimum
  bar->UserDrag(10);
  EXPECT_EQ(bar->GetScrollPos(), 0);
}

// The filter shown: the program presets it, the user picks one (or one of the presenter's
// own, -1), and the object remembers that the user did; an index it has no filter for is
// ignored, and fewer filters bring the shown one back to the first.
TEST_F(DialogTest, FileDialogKeepsTheFilterShownAndWhetherTheUserPickedIt) {
  auto* file = new (std::nothrow) XANDlgFile(window, "SaveAs", 0x800200);
  ASSERT_NE(file, nullptr);
  const XANUnicodeString descriptions[] = {"PNG", "BMP", "JPEG"};
  const XANUnicodeString patterns[] = {"*.png", "*.bmp", "*.jpg"};
  file->SetFilterStrings(descriptions, patterns, 3);
  EXPECT_EQ(file->GetSelectedFilter(), 0);
  file->SetSelectedFilter(2);
  // With three filters the last index is 2, so 3 is ignored, and so is -2. Neither call disturbs
  // the 2 set before.
  file->SetSelectedFilter(3);
  file->SetSelectedFilter(-2);
  EXPECT_EQ(file->GetSelectedFilter(), 2);
  EXPECT_FALSE(file->WasFilterChosen());
  // An index without a filter does not count as the user's choice, so the flag stays false.
  file->UserChooseFilter(7);
  EXPECT_FALSE(file->WasFilterChosen());
  file->UserChooseFilter(1);
  EXPECT_EQ(file->GetSelectedFilter(), 1);
  EXPECT_TRUE(file->WasFilterChosen());
  file->UserChooseFilter(-1);
  EXPECT_EQ(file->GetSelectedFilter(), -1);
  file->SetFilterStrings(descriptions, patterns, 1);
  EXPECT_EQ(file->GetSelectedFilter(), -1);  // still none of the object's
  // Puts the object back on a filter of its own, so that the shortening below starts from an index
  // that no longer exists afterwards.
  file->SetSelectedFilter(0);
  file->SetFilterStrings(descriptions, patterns, 3);
  file->SetSelectedFilter(2);
  // Index 2 is gone once two filters are left. The dialog falls back to 0, not to the nearest one
  // left, which would be 1.
  file->SetFilterStrings(descriptions, patterns, 2);
  EXPECT_EQ(file->GetSelectedFilter(), 0);
}

TEST_F(DialogTest, FileDialogJoinsARelativeChoiceToItsDirectoryAndNeverCutsIt) {
  auto* file = new (std::nothrow) XANDlgFile(window, "SaveAs", 0x800200);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->IsSaveDialog());
  EXPECT_TRUE(file->HasOKButton());
  const XANUnicodeString descriptions[] = {"Bitmap file (*.bmp)", "PNG file (*.png)"};
  const XANUnicodeString patterns[] = {"*.bmp", "*.png"};
  file->SetFilterStrings(descriptions, patterns, 2);
  EXPECT_EQ(file->GetFilterCount(), 2);
  EXPECT_EQ(file->GetFilterPattern(1), "*.png");
  // An index past the last filter gives an empty pattern, so callers can ask without checking the
  // count first.
  EXPECT_EQ(file->GetFilterPattern(2), "");
  int oks = 0;
  file->AddCallback(
      file, "DiaOK", [&oks](XANCommand*, XANNotification*, XANClientData) { ++oks; }, nullptr);
  const std::string longName(400, 'n');
  struct Case {
    const char* directory;
    std::string chosen, selection;
  };
  // A relative choice is joined to the directory with exactly one slash, whether or not the
  // directory ends in one. An absolute choice ignores the directory, and an empty directory adds
  // nothing. The long name has 404 characters with its ending and must come back whole.
  const std::vector<Case> cases = {
      {"/tmp/pictures", "a.bmp", "/tmp/pictures/a.bmp"},
      {"/tmp/pictures/", "sub/b.png", "/tmp/pictures/sub/b.png"},
      {"/tmp/pictures", "/abs/c.bmp", "/abs/c.bmp"},
      {"", "d.bmp", "d.bmp"},
      {"/tmp", longName + ".bmp", "/tmp/" + longName + ".bmp"},
  };
  for (const Case& k : cases) {
    file->SetDirectory(k.directory);
    file->UserChoose(XANUnicodeString(k.chosen));
    EXPECT_EQ(file->GetSelection().Std(), k.selection);
  }
  // The file name comes back without the directory that was joined to the selection.
  EXPECT_EQ(file->GetFileName().Std(), longName + ".bmp");
  EXPECT_EQ(oks, static_cast<int>(cases.size()));
}

TEST_F(DialogTest, DialogButtonsByStyleAndEachRaisesItsOwnNotification) {
  struct Case {
    unsigned long long style;
    bool ok, cancel, apply;
  };
  const std::vector<Case> cases = {{0x3040200, true, true, false},
                                   {0x8040200, true, false, false},
                                   {0x1043800, false, true, true},
                                   {0x40600, true, false, false},
                                   {0, false, false, false}};
  for (const Case& k : cases) {
    // Made on the stack and destroyed at the end of each pass, so no dialog is left in the window
    // when the next style is tried.
    XANDlgDialog d(window, "D", k.style);
    EXPECT_EQ(d.HasOKButton(), k.ok) << std::hex << k.style;
    EXPECT_EQ(d.HasCancelButton(), k.cancel) << std::hex << k.style;
    EXPECT_EQ(d.HasApplyButton(), k.apply) << std::hex << k.style;
  }
  std::vector<std::string> heard;
  for (const char* kind : {"DiaOK", "DiaCANCEL", "DiaAPPLY", "WindClose"}) {
    window->AddCallback(
        window, kind,
        [&heard](XANCommand*, XANNotification* n, XANClientData) { heard.push_back(n->GetKind()); },
        nullptr);
  }
  window->PressOK();
  window->PressCancel();
  window->PressApply();
  window->CloseWindow();
  EXPECT_EQ(heard, (std::vector<std::string>{"DiaOK", "DiaCANCEL", "DiaAPPLY", "WindClose"}));
  // Compares with the shared notification for that kind, so code handed one from the window can
  // recognise it.
  EXPECT_EQ(window->GetDiaOKNotification(), XANNotification::Of("DiaOK"));
}

TEST_F(DialogTest, AttachmentsAreReadableAndForgetADestroyedChild) {
  auto* a = new (std::nothrow) XANDlgLabel(window, "A");
  auto* b = new (std::nothrow) XANDlgLabel(window, "B");
  ASSERT_TRUE(a && b);
  // The null entry between the two labels is skipped: it takes no place among the attachments
  // counted below.
  window->SetHorizontalAttachment(0, 5, {a, nullptr, b});
  window->SetHorizontalAttachment(4, 4, {a});  // a spans rows 0 … 4
  window->SetVerticalAttachment(0, 1, {a});
  window->SetVerticalAttachment(2, 1, {b});
  window->SetVerticalAttachment(2, 1, {b});  // again: recorded once
  int line = -1, kind = -1;
  ASSERT_TRUE(window->GetRow(a, line, kind));
  // A is in rows 0 and 4, and the lookup reports the row recorded first, together with the kind it
  // was given there.
  EXPECT_EQ(line, 0);
  EXPECT_EQ(kind, 5);
  ASSERT_TRUE(window->GetColumn(b, line, kind));
  EXPECT_EQ(line, 2);
  // Row 0 holds A and B, row 4 holds A, column 0 holds A and column 2 holds B once, which makes
  // five.
  EXPECT_EQ(window->GetAttachments().size(), 5u);
  XANCommand::Destroy(a);
  // The three entries for A go with it and leave B in row 0 and column 2. The old pointer is then
  // only compared, so asking for its column finds nothing.
  EXPECT_EQ(window->GetAttachments().size(), 2u);
  EXPECT_FALSE(window->GetColumn(a, line, kind));
  EXPECT_GE(changes.Count(window, XANChange::Attachment), 5);
}

TEST_F(DialogTest, EveryStateChangeRaisesItsChangeSignal) {
  auto* editor = new (std::nothrow) XANDlgEditor(window, "Editor");
  auto* combo = new (std::nothrow) XANDlgCombo(window, "Combo");
  auto* spinner = new (std::nothrow) XANDlgSpinner(window, "Spinner");
  ASSERT_TRUE(editor && combo && spinner);
  editor->SetTitle("T");
  editor->SetIconName("I_Zoom");
  editor->SetText("1:1");
  editor->Refresh(0);
  combo->SetLine("x");
  combo->SetSelect(0);
  spinner->SetRange(0, 10, 10);
  spinner->SetCurrentValue(3);
  const std::vector<std::pair<XANDialog*, XANChange>> expected = {
      {editor, XANChange::Title},   {editor, XANChange::Icon},  {editor, XANChange::Text},
      {editor, XANChange::Refresh}, {combo, XANChange::Lines},  {combo, XANChange::Selection},
      {spinner, XANChange::Range},  {spinner, XANChange::Value}};
  // Compares the whole list in order, so a missing, doubled or extra signal fails as well. The
  // three new objects add no Created entries, because those wait for the end of an event and none
  // ends here.
  EXPECT_EQ(changes.changes, expected);
}

}  // namespace
