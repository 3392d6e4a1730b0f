// The user-input driver: objects found by path, every kind of control operated as a user
// would, and refused where a user could not act. Also the answerer of blocking questions.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/XANInputDriver.h"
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
#include "platform/viewer/XANKeybdEvent.h"
#include "platform/viewer/XANManipulator.h"
#include "platform/viewer/XANViewer.h"
#include "tests/support/ToolkitFixture.h"

namespace {

// A viewer that records the keys reaching it.
class KeyViewer : public XAN2DViewer {
 public:
  using XAN2DViewer::XAN2DViewer;
  // Each key event is kept as text, so a test can compare a whole sequence of them at once.
  void InterpretKeybdEvent(const char* eventName, XANKeybdEvent* data, XANNotification*,
                           XANClientData, int) override {
    // The layout is name, key, modifier and fourth value: a key 4194304 without modifier and with
    // fourth value 3 becomes "XANKeybdEvent 4194304/0/3".
    keys.push_back(std::string(eventName) + " " + std::to_string(data->GetKey()) + "/" +
                   std::to_string(data->GetModifier()) + "/" + std::to_string(data->GetFourth()));
  }
  std::vector<std::string> keys;
};

// Builds the same tree for each test and records in heard what the controls report. Tests act
// through the driver, then compare heard or the state of the controls.
class DriverTest : public ToolkitFixture {
 protected:
  // Editor (window) > Frame > Panel > every kind of control; a file dialog beside it.
  void SetUp() override {
    ToolkitFixture::SetUp();
    editor = MakeWindow("Editor", 0x3040200);
    frame = new (std::nothrow) XANDlgFrame(editor, "Frame");
    panel = new (std::nothrow) XANDlgFrame(frame, "Panel");
    // Checked before either frame is used as a father. A fatal failure here leaves SetUp, and the
    // test body is then not run.
    ASSERT_TRUE(editor && frame && panel);
    push = new (std::nothrow) XANDlgPushButton(panel, "Push");
    radioA = new (std::nothrow) XANDlgRadioButton(panel, "RadioA");
    radioB = new (std::nothrow) XANDlgRadioButton(panel, "RadioB");
    slider = new (std::nothrow) XANDlgSlider(panel, "Slider");
    spinner = new (std::nothrow) XANDlgSpinner(panel, "Spinner");
    combo = new (std::nothrow) XANDlgCombo(panel, "Combo");
    edit = new (std::nothrow) XANDlgEditor(panel, "Edit");
    readOnly = new (std::nothrow) XANDlgEditor(panel, "ReadOnly", XANDlgEditor::kReadOnly);
    scroll = new (std::nothrow) XANDlgScrollBar(panel, "Scroll");
    label = new (std::nothrow) XANDlgLabel(panel, "Label");
    // The file dialog hangs from the editor and not from the panel, so its path is "Editor/SaveAs"
    // and disabling the panel does not involve it.
    file = new (std::nothrow) XANDlgFile(editor, "SaveAs", 0x800200);
    viewer = new (std::nothrow) KeyViewer(frame, "Viewer", 0x40000, 40, 30);
    ASSERT_TRUE(push && radioA && radioB && slider && spinner && combo && edit && readOnly &&
                scroll && label && file && viewer);
    // In these tests 2 shows an object and 4 hides it; the driver refuses a file dialog that is
    // hidden.
    file->SetVisibility(2);
    file->SetDirectory("/tmp/pictures");
    slider->SetRange(0, 10, 10);
    // The bounds matter to the clamping test: 300 asked of this spinner ends as 256.
    spinner->SetRange(1, 256, 255);
    combo->SetLine("16 x 16");
    combo->SetLine("32 x 32");
    // A range of 0 to 100 with a box of 20 leaves 80 as the furthest position, since the box
    // itself takes up the last 20.
    scroll->SetScrollRange(0, 100);
    scroll->SetScrollBoxSize(20);
    // The list type is spelled out because pointers to different classes would not deduce to one
    // element type. Label and viewer are left out, so nothing they send appears in heard.
    for (XANCommand* c : std::initializer_list<XANCommand*>{
             push, radioA, radioB, slider, spinner, combo, edit, readOnly, scroll, file, editor}) {
      // Every object listens for every kind, not just its own, so an unexpected notification from
      // a control shows up as an extra entry in heard.
      for (const char* kind : {"PushBActivate", "RadioBModify", "SliderDrag", "SliderModify",
                               "SpinnerModify", "ComboSelect", "EditModify", "ScrollBarDrag",
                               "ScrollBarModify", "DiaOK", "DiaCANCEL", "DiaAPPLY", "WindClose"}) {
        c->AddCallback(
            c, kind,
            [this](XANCommand* s, XANNotification* n, XANClientData) {
              heard.push_back(s->GetIdentifier().Std() + ":" + n->GetKind());
              // Sampled inside the callback, because whether an event is running can no longer be
              // seen once the driver call has returned. Entries run parallel to heard.
              eventRunning.push_back(App().InEvent());
            },
            nullptr);
      }
    }
    // Whatever was queued for delayed destruction during set-up goes now, so that it cannot mix
    // with what the test itself causes.
    App().FlushDelayedDestructions();
  }

  // The fixture deletes none of these objects itself. A test that destroys one must not use its
  // pointer, or those of the objects below it, afterwards.
  XANDlgDialog* editor = nullptr;
  XANDlgFrame *frame = nullptr, *panel = nullptr;
  XANDlgPushButton* push = nullptr;
  XANDlgRadioButton *radioA = nullptr, *radioB = nullptr;
  XANDlgSlider* slider = nullptr;
  XANDlgSpinner* spinner = nullptr;
  XANDlgCombo* combo = nullptr;
  XANDlgEditor *edit = nullptr, *readOnly = nullptr;
  XANDlgScrollBar* scroll = nullptr;
  XANDlgLabel* label = nullptr;
  XANDlgFile* file = nullptr;
  KeyViewer* viewer = nullptr;
  // Entries read "identifier:kind", for example "Push:PushBActivate", in the order the callbacks
  // ran.
  std::vector<std::string> heard;
  std::vector<bool> eventRunning;
};

TEST_F(DriverTest, FindsObjectsByFullPathByShortPathAndFromAnyRoot) {
  XANInputDriver& d = Driver();
  EXPECT_EQ(d.Find("Editor/Frame/Panel/Push"), push);
  EXPECT_EQ(d.Find("Editor/Push"), push) << "an element is searched below when not a child";
  // Empty path elements are skipped, so leading, doubled and trailing slashes make no difference.
  EXPECT_EQ(d.Find("/Editor//Frame/Panel/Slider/"), slider);
  EXPECT_EQ(d.Find("Editor/Frame/Nothing"), nullptr);
  EXPECT_EQ(d.Find(""), nullptr);
  EXPECT_EQ(d.Find(nullptr), nullptr);
  // The push button exists at this path but is no slider: a typed search gives null for the wrong
  // class just as for a missing object.
  EXPECT_EQ(d.FindAs<XANDlgSlider>("Editor/Push"), nullptr);
  XANInputDriver fromEditor(editor);
  EXPECT_EQ(fromEditor.Find("Frame/Panel/Combo"), combo);
  EXPECT_EQ(fromEditor.Find("Editor/Frame/Panel/Combo"), combo) << "may name the root itself";
  EXPECT_EQ(XANInputDriver::PathOf(combo), "Editor/Frame/Panel/Combo");
  // With a root given, the path leaves the root out, which is the form a driver built on that same
  // root can look up.
  EXPECT_EQ(XANInputDriver::PathOf(combo, editor), "Frame/Panel/Combo");
}

// The 14 calls give 17 notifications. The three extra ones come from RadioB, which also switches
// RadioA off, and from the first slider call and the scroll bar, which report a drag and then a
// modification.
TEST_F(DriverTest, OperatesEveryKindOfControlAsOneEventEach) {
  XANInputDriver& d = Driver();
  EXPECT_TRUE(d.Click("Editor/Push"));
  EXPECT_TRUE(d.Click("Editor/RadioA"));
  // Selecting RadioB deselects RadioA, and RadioA reports that before RadioB reports its own
  // change. This is why RadioA is expected twice in a row.
  EXPECT_TRUE(d.Click("Editor/RadioB"));
  EXPECT_TRUE(d.SetSliderValue("Editor/Slider", 7.3));
  // With false as last argument the slider only drags: SliderDrag is heard without a SliderModify
  // after it, yet the value still moves to 2.
  EXPECT_TRUE(d.SetSliderValue("Editor/Slider", 2, false));
  EXPECT_TRUE(d.SetSpinnerValue("Editor/Spinner", 300));
  // Lines count from 0, so 1 selects "32 x 32", the second of the two lines added in set-up.
  EXPECT_TRUE(d.SelectComboLine("Editor/Combo", 1));
  EXPECT_TRUE(d.TypeText("Editor/Edit", "100"));
  EXPECT_TRUE(d.ScrollTo("Editor/Scroll", 95));
  EXPECT_TRUE(d.PressApply("Editor"));
  EXPECT_TRUE(d.PressCancel("Editor"));
  // Cancelling and closing only notify here: the window stays shown, otherwise the later PressOK
  // on it would be refused.
  EXPECT_TRUE(d.CloseWindow("Editor"));
  EXPECT_TRUE(d.ChooseFile("Editor/SaveAs", "out.bmp"));
  EXPECT_TRUE(d.PressOK("Editor"));
  const std::vector<std::string> expected = {
      "Push:PushBActivate", "RadioA:RadioBModify", "RadioA:RadioBModify",  "RadioB:RadioBModify",
      "Slider:SliderDrag",  "Slider:SliderModify", "Slider:SliderDrag",    "Spinner:SpinnerModify",
      "Combo:ComboSelect",  "Edit:EditModify",     "Scroll:ScrollBarDrag", "Scroll:ScrollBarModify",
      "Editor:DiaAPPLY",    "Editor:DiaCANCEL",    "Editor:WindClose",     "SaveAs:DiaOK",
      "Editor:DiaOK"};
  EXPECT_EQ(heard, expected);
  for (bool running : eventRunning) EXPECT_TRUE(running);
  EXPECT_EQ(radioA->GetState(), 0u);
  EXPECT_EQ(radioB->GetState(), XANDlgRadioButton::kSelected);
  EXPECT_FLOAT_EQ(slider->GetCurrentValue(), 2);
  EXPECT_EQ(spinner->GetCurrentValue(), 256);
  EXPECT_EQ(combo->GetSelect(), 1);
  EXPECT_EQ(edit->GetText(), "100");
  // 95 was asked for, but the position stops at 100 - 20 = 80.
  EXPECT_EQ(scroll->GetScrollPos(), 80);
  // The name chosen is joined to the directory given in set-up, with a slash between them.
  EXPECT_EQ(file->GetSelection(), "/tmp/pictures/out.bmp");
}

// Each case puts the tree in some state, tries one action that must return false, and restores the
// tree. Cases without a state to set have empty arrange and undo steps.
TEST_F(DriverTest, RefusesWhatAUserCouldNotReach) {
  XANInputDriver& d = Driver();
  struct Case {
    const char* name;
    std::function<void()> arrange, undo;
    std::function<bool()> act;
  };
  const std::vector<Case> cases = {
      {"missing object", [] {}, [] {}, [&] { return d.Click("Editor/Nothing"); }},
      {"wrong kind", [] {}, [] {}, [&] { return d.Click("Editor/Label"); }},
      {"slider on a spinner", [] {}, [] {}, [&] { return d.SetSliderValue("Editor/Spinner", 1); }},
      {"read-only editor", [] {}, [] {}, [&] { return d.TypeText("Editor/ReadOnly", "x"); }},
      {"combo line out of range", [] {}, [] {},
       [&] { return d.SelectComboLine("Editor/Combo", 2); }},
      {"hidden button", [&] { push->SetVisibility(4); }, [&] { push->SetVisibility(2); },
       [&] { return d.Click("Editor/Push"); }},
      {"disabled radio", [&] { radioA->SetSensitivity(16); }, [&] { radioA->SetSensitivity(8); },
       [&] { return d.Click("Editor/RadioA"); }},
      {"disabled father", [&] { panel->SetSensitivity(16); }, [&] { panel->SetSensitivity(8); },
       [&] { return d.SetSpinnerValue("Editor/Spinner", 5); }},
      {"hidden window", [&] { editor->SetVisibility(4); }, [&] { editor->SetVisibility(2); },
       [&] { return d.PressOK("Editor"); }},
      {"hidden file dialog", [&] { file->SetVisibility(4); }, [&] { file->SetVisibility(2); },
       [&] { return d.ChooseFile("Editor/SaveAs", "a.bmp"); }},
      {"file filter out of range", [] {}, [] {},
       [&] { return d.ChooseFilter("Editor/SaveAs", file->GetFilterCount()); }},
      {"filter of a hidden file dialog", [&] { file->SetVisibility(4); },
       [&] { file->SetVisibility(2); }, [&] { return d.ChooseFilter("Editor/SaveAs", -1); }},
      {"hidden viewer", [&] { viewer->SetVisibility(4); }, [&] { viewer->SetVisibility(2); },
       [&] { return d.ClickAt("Editor/Viewer", 5, 5); }},
  };
  for (const Case& k : cases) {
    k.arrange();
    // A non-fatal check, so a failing case still reaches its undo and the cases after it start
    // from a usable tree.
    EXPECT_FALSE(k.act()) << k.name;
    k.undo();
  }
  // A refusal must also be silent: no callback may have run for the recorded controls in any of
  // the cases.
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(readOnly->GetText(), "");
}

TEST_F(DriverTest, DelayedDestructionsRunBeforeTheCallReturns) {
  // The button asks for its own father to be destroyed while its callback is still running, which
  // is the situation delayed destruction exists for.
  push->AddCallback(
      push, "PushBActivate",
      [this](XANCommand*, XANNotification*, XANClientData) { panel->RequestDelayedDestruction(); },
      nullptr);
  // Kept only to ask whether the object is still alive; after the click the address must not be
  // dereferenced.
  XANCommand* gone = panel;
  EXPECT_TRUE(Driver().Click("Editor/Push"));
  EXPECT_FALSE(XANCommand::IsAlive(gone));
  // The button went with its father, so its path finds nothing and the click is refused.
  EXPECT_FALSE(Driver().Click("Editor/Push"));
}

TEST_F(DriverTest, ViewerGesturesReachTheBackgroundIndicatorByViewerOrDrawingAreaPath) {
  XANIndicator* indicator = viewer->GetDefaultBackgroundIndicator();
  ASSERT_NE(indicator, nullptr);
  ASSERT_NE(viewer->GetBlackBox(), nullptr);
  std::vector<std::string> events;
  for (const char* kind :
       {XANManipulator::GetXANActivate(), XANManipulator::GetXANBeginManipulate(),
        XANManipulator::GetXANManipulate(), XANManipulator::GetXANEndManipulate()}) {
    // The frame is the listener and the indicator the sender, so the gestures are heard without
    // subclassing the viewer.
    frame->AddCallback(
        indicator, kind,
        [&events](XANCommand*, XANNotification* n, XANClientData) {
          events.push_back(n->GetKind());
        },
        nullptr);
  }
  // The drawing area has a path of its own. The drag below uses it between a press and a release
  // on the viewer's path, showing that both lead to one and the same gesture.
  const std::string area = XANInputDriver::PathOf(viewer->GetBlackBox());
  EXPECT_TRUE(Driver().Press("Editor/Viewer", 5, 5));
  EXPECT_TRUE(Driver().Drag(area.c_str(), 10, 5));
  EXPECT_TRUE(Driver().Release("Editor/Viewer", 10, 5));
  EXPECT_EQ(events, (std::vector<std::string>{"XANActivate", "XANBeginManipulate", "XANManipulate",
                                              "XANEndManipulate"}));
  events.clear();
  // Press and release without a move between them: the same events as before, but no
  // XANManipulate.
  EXPECT_TRUE(Driver().ClickAt("Editor/Viewer", 1, 1));
  EXPECT_EQ(events,
            (std::vector<std::string>{"XANActivate", "XANBeginManipulate", "XANEndManipulate"}));
  EXPECT_FALSE(Driver().Press("Editor/Push", 1, 1)) << "not a viewer";
}

TEST_F(DriverTest, KeysReachTheViewerWithTheirCodesAndPhase) {
  EXPECT_TRUE(Driver().Key("Editor/Viewer", XANKeybdEvent::kZoomIn));
  // The last recorded number is the phase: 3 for the plain call above, 2 when the final argument
  // is true. The modifier kCtrl is recorded as 1.
  EXPECT_TRUE(Driver().Key("Editor/Viewer", XANKeybdEvent::kLeft, XANKeybdEvent::kCtrl, true));
  EXPECT_EQ(viewer->keys,
            (std::vector<std::string>{"XANKeybdEvent 4194304/0/3", "XANKeybdEvent 9437184/1/2"}));
}

// A shortcut reaches the window of the object named, with its key; a window hears only its
// own keys, not those of a window inside it that travel up past it.
TEST_F(DriverTest, WindowKeysReachTheirWindowOnly) {
  std::vector<std::string> keys;
  // Shared by both windows; the sender's identifier in front of each entry tells which of them
  // heard the key.
  auto record = [&keys](XANCommand* s, XANNotification* n, XANClientData) {
    XANKeybdEvent* key = n->GetKeybdEvent();
    ASSERT_NE(key, nullptr);
    keys.push_back(s->GetIdentifier().Std() + ":" + std::to_string(key->GetKey()) + "/" +
                   std::to_string(key->GetModifier()));
  };
  XANDlgDialog* inner = new (std::nothrow) XANDlgDialog(frame, "Inner");
  ASSERT_NE(inner, nullptr);
  inner->SetVisibility(2);
  const char* kind = editor->GetWindKeyNotification()->GetKind();
  editor->AddCallback(editor, kind, record, nullptr);
  XANInputDriver driver;
  EXPECT_TRUE(driver.WindowKey("Editor/Frame/Panel/Push", 'Z', XANKeybdEvent::kCtrl));
  // Accepted although Inner has no listener yet. The editor does have one, but must not record
  // this key, so keys still holds a single entry.
  EXPECT_TRUE(driver.WindowKey("Editor/Frame/Inner", 'Z', XANKeybdEvent::kCtrlShift));
  // The push button is no window, so its key went to the editor around it: 'Z' is 90 and kCtrl is
  // 1, giving "Editor:90/1".
  EXPECT_EQ(keys, std::vector<std::string>{"Editor:90/1"});
  inner->AddCallback(inner, kind, record, nullptr);
  EXPECT_TRUE(driver.WindowKey("Editor/Frame/Inner", 'Y', XANKeybdEvent::kCtrl));
  EXPECT_EQ(keys.back(), "Inner:89/1");
  editor->SetSensitivity(16);
  EXPECT_FALSE(driver.WindowKey("Editor", 'Z', XANKeybdEvent::kCtrl));
}

// The window in front is the one shown or raised last; a hidden window is not raised.
TEST_F(DriverTest, RaisingAWindowBringsItToTheFront) {
  XANDlgDialog* other = MakeWindow("Other", 0x3040200);
  ASSERT_NE(other, nullptr);
  XANInputDriver driver;
  // Other was made after the set-up windows, so it starts in front.
  EXPECT_EQ(driver.FrontWindow(), "Other");
  std::vector<XANChange> changes;
  // The observer is told of changes to any dialog and keeps only those of the watched one. Both
  // pointers must be set before it is added, since they have no initial value.
  struct Observer : XANChangeObserver {
    XANDialog* watched;
    std::vector<XANChange>* seen;
    void OnDialogChanged(XANDialog* object, XANChange what) override {
      if (object == watched) seen->push_back(what);
    }
  } observer;
  observer.watched = editor;
  observer.seen = &changes;
  App().AddObserver(&observer);
  editor->Raise();
  // Removed before the local observer goes out of scope, so the application keeps no pointer to
  // it.
  App().RemoveObserver(&observer);
  EXPECT_EQ(driver.FrontWindow(), "Editor");
  EXPECT_EQ(changes, std::vector<XANChange>{XANChange::Raise});
  other->SetVisibility(4);
  other->Raise();
  EXPECT_EQ(driver.FrontWindow(), "Editor");
  XANCommand::Destroy(editor);
  editor = nullptr;
  // Other still exists but is hidden, so with the editor destroyed no window is in front and the
  // name is empty.
  EXPECT_EQ(driver.FrontWindow(), "");
}

TEST_F(DriverTest, QuestionsTakeQueuedAnswersInOrderThenTheAnswererThenNegative) {
  auto* message = new (std::nothrow) XANDlgNotify(editor, "Message", 0x3040200);
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->IsQuestion());
  // Three answers for four questions: the first three take 3, 2, 3 in order, and the last, with no
  // answer queued and no answerer set, gets the negative 2.
  Driver().Answer(3);
  Driver().Answer(2);
  Driver().Answer(3);
  std::vector<int> answers;
  for (int i = 0; i < 4; ++i) {
    answers.push_back(message->DisplayBlocked("Question " + std::to_string(i), "Title"));
  }
  EXPECT_EQ(answers, (std::vector<int>{3, 2, 3, 2}));
  // Each question asked is logged with its text, title, style and the answer it got, including the
  // one answered by default.
  ASSERT_EQ(App().GetQuestions().size(), 4u);
  EXPECT_EQ(App().GetQuestions()[1].text, "Question 1");
  EXPECT_EQ(App().GetQuestions()[1].title, "Title");
  EXPECT_EQ(App().GetQuestions()[1].style, 0x3040200u);
  EXPECT_EQ(App().GetQuestions()[3].answer, 2);
  EXPECT_EQ(message->GetText(), "Question 3");

  std::vector<std::string> asked;
  App().SetAnswerer([&asked](const XANQuestion& q) {
    asked.push_back(q.title);
    // Differs from the queued 2, so the result shows which source answered.
    return 3;
  });
  Driver().Answer(2);  // a queued answer still comes first
  EXPECT_EQ(message->DisplayBlocked("Overwrite?", "Save"), 2);
  EXPECT_EQ(message->DisplayBlocked("Overwrite?", "Save"), 3);
  // One entry for two questions: the answerer is not called when a queued answer is used.
  EXPECT_EQ(asked, std::vector<std::string>{"Save"});
  EXPECT_EQ(App().PendingAnswerCount(), 0);
}

}  // namespace
