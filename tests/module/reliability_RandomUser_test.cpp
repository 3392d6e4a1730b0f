// A seeded random user: random clicks on any reachable control, drags, clicks and double
// clicks in any viewer, keys, slider, spinner, combo and text changes, OK / Cancel / Apply and
// close boxes on any window, file choices and answers to questions, over every window the
// editor opens. When the editor ends, a new one (picture or icon) takes its place. After every
// event the editor must be consistent: its working picture exists, is RGBA and has the size
// the frame and the title give; the title's mark says whether the picture is modified; no
// dialog pointer of the edit frame names a destroyed dialog; and the view, which redraws only
// what each change touched, is exactly what a redraw of the whole view gives.
//
// The same seed replays the same events (a failure prints it, with the last events):
//   XAN_RANDOM_USER_SEED=<seed> XAN_RANDOM_USER_EVENTS=<count> module_tests
//   --gtest_filter='RandomUser*'
// 100,000 events in all under the sanitizers (four seeds of 25,000), fewer in the default build.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/XANMMediaImageToolTable.h"
#include "dialogs/XANMMediaImageDlgColorAdjust.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "panels/XANMMediaImageDlgColorEdit.h"
#include "panels/XANMMediaImageDlgFrmCommandBar.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "panels/XANMMediaImageDlgFrmPalette.h"
#include "panels/XANMMediaImageDlgFrmToolBar.h"
#include "platform/image/XANMMediaImageDlgFrmPreview.h"
#include "platform/image/XANMMediaImageDlgInfo.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgCombo.h"
#include "platform/toolkit/XANDlgEditor.h"
#include "platform/toolkit/XANDlgFile.h"
#include "platform/toolkit/XANDlgPushButton.h"
#include "platform/toolkit/XANDlgRadioButton.h"
#include "platform/toolkit/XANDlgScrollBar.h"
#include "platform/toolkit/XANDlgSlider.h"
#include "platform/toolkit/XANDlgSpinner.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "platform/viewer/XANViewer.h"
#include "platform/viewer/XANViz2DViewer.h"
#include "tests/support/EditorHost.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long kEventsPerSeed = 25000;
constexpr long kViewCheckEvery = 8;  // a whole redraw costs more than an event here
#else
constexpr long kEventsPerSeed = 5000;
constexpr long kViewCheckEvery = 1;
#endif

class RandomUser : public EditorHostTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void SetUp() override {
    EditorHostTest::SetUp();
    seed_ = GetParam();
    events_ = kEventsPerSeed;
    // Base 0 accepts decimal as well as 0x notation, and text that is not a number gives 0. The
    // variable overrides the parameter, so without a filter all four instances play the same seed.
    if (const char* s = std::getenv("XAN_RANDOM_USER_SEED")) seed_ = std::strtoul(s, nullptr, 0);
    if (const char* n = std::getenv("XAN_RANDOM_USER_EVENTS")) events_ = std::strtol(n, nullptr, 0);
    // Seeding comes last, so that a seed from the environment takes effect before the first draw.
    random_.seed(seed_);
  }

  // Gives 0 to n - 1. For n of 0 or less it gives 0 without drawing, so a caller that uses the
  // result as an index must rule out an empty list itself.
  int Pick(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_); }
  double Between(double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(random_);
  }
  // Pick(100) gives 0 to 99, so Chance(15) is true for 0 to 14, which is 15 cases in 100.
  bool Chance(int percent) { return Pick(100) < percent; }

  void Log(const std::string& what) {
    recent_.push_back(what);
    // Dropping from the front after each push keeps the 25 newest lines, oldest first, which is
    // the order Recent prints them in.
    if (recent_.size() > 25) recent_.pop_front();
  }
  std::string Recent() const {
    std::string text;
    for (const std::string& line : recent_) text += "  " + line + "\n";
    return text;
  }

  // Reachable dialog objects below the host window.
  void Collect(XANCommand* command, std::vector<XANDialog*>& out) {
    // Walks the tree depth first, a parent before its children. The position in the list decides
    // which object a draw picks, so a replay depends on this order. The root itself is not added,
    // only what lies below it.
    for (int i = 0; i < command->GetChildCount(); ++i) {
      XANCommand* child = command->GetChild(i);
      XANDialog* dialog = dynamic_cast<XANDialog*>(child);
      // A window inside an insensitive panel is still reachable on its own.
      if (dialog && dialog->IsReachable()) {
        out.push_back(dialog);
        // A window counts as seen once it is reachable at the start of an event, even if that
        // event goes to another object.
        if (dialog->IsWindow()) windowsSeen_.insert(dialog->GetIdentifier().c_str());
      }
      // The descent also goes through commands that are not dialogs and through unreachable
      // dialogs, because reachable ones may lie below them.
      Collect(child, out);
    }
  }

  void LaunchSomething() {
    if (Chance(70)) {
      // Sizes run from 1 to 60, so a one pixel wide or high picture occurs but never an empty one.
      const int w = 1 + Pick(60), h = 1 + Pick(60);
      XANPixelImage* picture =
          MakeFilledPicture(w, h, XANPixelImage::kRGBA, Rgba(Pick(256), 90, 30));
      ASSERT_NE(picture, nullptr);
      Host().Launch(*picture);
      picture->Release();
      Log("launch on a " + std::to_string(w) + "x" + std::to_string(h) + " picture");
    } else {
      Host().Open([](XANDialog* parent) {
        return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Editor", 16, 16, XANMMIIconStyle);
      });
      Log("open a new icon");
    }
  }

  // One random user event on one reachable object.
  void OneEvent() {
    XANInputDriver& d = Host().Driver();
    if (Chance(15)) {
      // The answer is queued before the event, so that a question asked while the event runs finds
      // it waiting. 3 is the affirmative answer.
      const int answer = Chance(50) ? 3 : 2;
      d.Answer(answer);
      Log("queue answer " + std::to_string(answer));
    }
    if (Chance(3)) {
      // Another program puts a picture on the clipboard, now and then larger than the editor's.
      const int w = 1 + Pick(80), h = 1 + Pick(80);
      ImageRef other(MakeFilledPicture(w, h, XANPixelImage::kRGBA, Rgba(Pick(256), 20, 200)));
      d.PutClipboardImage(*other);
      Log("clipboard " + std::to_string(w) + "x" + std::to_string(h));
    }
    std::vector<XANDialog*> objects;
    // The list is built anew for every event, since the one before may have opened or destroyed
    // dialogs and old pointers could dangle.
    Collect(Host().Window(), objects);
    // With nothing reachable the turn still counts as an event, and an answer or clipboard picture
    // given above stays in effect.
    if (objects.empty()) return;
    XANDialog* object = objects[Pick(static_cast<int>(objects.size()))];
    // The path is taken before the event because the event may destroy the object; the log line at
    // the end uses only this text. The pointer p refers into the string, so path must stay
    // unchanged while p is in use.
    const std::string path = XANInputDriver::PathOf(object, Host().Window());
    const char* p = path.c_str();
    std::string what;
    if (Chance(4)) {
      // The undo, redo and selection shortcuts, wherever the focus is.
      static const unsigned long kShortcuts[][2] = {
          {'Z', 1}, {'Z', 3}, {'Y', 1}, {'Z', 0}, {'A', 1}, {'A', 3}, {'C', 1}, {'X', 1}, {'V', 1}};
      // The 9 must match the number of rows in the table; each row holds a key and its modifier
      // bits.
      const auto& key = kShortcuts[Pick(9)];
      d.WindowKey(p, key[0], key[1]);
      Log(path + ": window key " + std::to_string(key[0]) + " modifier " + std::to_string(key[1]));
      return;
    }
    // The first cast that succeeds decides the kind of event. A class derived from another one in
    // this chain must therefore be tested before its base.
    if (auto* viewer = dynamic_cast<XANViewer*>(object)) {
      // Points may fall up to 5 outside each edge: for a width of 100, x runs from -5 to 105.
      const double x = Between(-5, viewer->GetWidth() + 5),
                   y = Between(-5, viewer->GetHeight() + 5);
      const std::string at = " at " + std::to_string(x) + "," + std::to_string(y);
      // Mostly the left button, and every modifier now and then.
      const XANMouseButton button = Chance(70)   ? XANMouseButton::Left
                                    : Chance(70) ? XANMouseButton::Right
                                                 : XANMouseButton::Middle;
      // Pick(8) covers every combination of three modifier bits, including none, so about 65
      // events in 100 have no modifier (60 plus an eighth of 40).
      const unsigned modifiers = Chance(60) ? 0u : static_cast<unsigned>(Pick(8));
      const std::string with = " button " + std::to_string(static_cast<int>(button)) +
                               " modifiers " + std::to_string(modifiers);
      // Press, drag and release are separate events, so a gesture can be interrupted by events
      // elsewhere, and a release can come without a press. The default takes 6 and 7, which makes
      // a plain click twice as likely as each other case.
      switch (Pick(8)) {
        case 0:
          d.Press(p, x, y, button, modifiers);
          what = "press" + at + with;
          break;
        case 1:
          d.Drag(p, x, y, modifiers);
          what = "drag" + at + with;
          break;
        case 2:
          d.Release(p, x, y, modifiers);
          what = "release" + at + with;
          break;
        case 3:
          d.DoubleClickAt(p, x, y, button, modifiers);
          what = "double click" + at + with;
          break;
        case 4: {
          // The viewer's keys, the editor's (Escape, colour keys, tool letters) and others.
          static const unsigned long kKeys[] = {XANKeybdEvent::kZoomIn,
                                                XANKeybdEvent::kZoomOut,
                                                XANKeybdEvent::kUp,
                                                XANKeybdEvent::kLeft,
                                                XANKeybdEvent::kDown,
                                                XANKeybdEvent::kRight,
                                                'a',
                                                0,
                                                XANKeybdEvent::kEscape,
                                                'X',
                                                'D',
                                                'T',
                                                XANKeybdEvent::kDelete,
                                                XANKeybdEvent::kEnter};
          unsigned long key = kKeys[Pick(14)];
          if (Chance(40)) {
            const XANMMediaImageTool* tool =
                XANMMediaImageToolTable::At(Pick(XANMMediaImageToolTable::Count()));
            // A tool without a key leaves the key drawn above. The cast keeps a negative char from
            // turning into a huge key code.
            if (tool && tool->key) key = static_cast<unsigned char>(tool->key);
          }
          d.Key(p, key, Pick(3), Chance(30));
          what = "key " + std::to_string(key);
          break;
        }
        case 5:
          d.Hover(p, x, y, modifiers);
          what = "hover" + at + with;
          break;
        default:
          d.ClickAt(p, x, y, button, modifiers);
          what = "click" + at + with;
          break;
      }
    } else if (dynamic_cast<XANDlgPushButton*>(object) ||
               dynamic_cast<XANDlgRadioButton*>(object)) {
      d.Click(p);
      what = "click";
    } else if (auto* slider = dynamic_cast<XANDlgSlider*>(object)) {
      float lo = 0, hi = 0;
      int steps = 0;
      slider->GetRange(lo, hi, steps);
      // Values go up to 1 past either end, so a range of 0 to 10 is tried from -1 to 11.
      const double v = Between(lo - 1, hi + 1);
      d.SetSliderValue(p, v, Chance(60));
      what = "slider " + std::to_string(v);
    } else if (auto* spinner = dynamic_cast<XANDlgSpinner*>(object)) {
      double lo = 0, hi = 0;
      int steps = 0;
      spinner->GetRange(lo, hi, steps);
      const double v = Between(lo - 2, hi + 2);
      d.SetSpinnerValue(p, v);
      what = "spinner " + std::to_string(v);
    } else if (auto* combo = dynamic_cast<XANDlgCombo*>(object)) {
      const int line = Pick(combo->GetLineCount() + 1);
      d.SelectComboLine(p, line);
      what = "combo line " + std::to_string(line);
    } else if (dynamic_cast<XANDlgEditor*>(object)) {
      // Plain numbers, a ratio, a negative, empty text, letters, printf directives and a very
      // large number, for fields that expect a number or use the text in a message.
      static const char* const kTexts[] = {"200", "1:4", "4", "-3", "", "abc", "%s%n", "99999999"};
      const char* text = kTexts[Pick(8)];
      d.TypeText(p, text);
      what = std::string("type '") + text + "'";
    } else if (auto* scroll = dynamic_cast<XANDlgScrollBar*>(object)) {
      int lo = 0, hi = 0;
      scroll->GetScrollRange(lo, hi);
      // Reaches 2 past either end: for 0 to 10, Pick(15) gives 0 to 14 and v runs from -2 to 12.
      const int v = lo - 2 + Pick(hi - lo + 5);
      d.ScrollTo(p, v, Chance(60));
      what = "scroll " + std::to_string(v);
    } else if (auto* file = dynamic_cast<XANDlgFile*>(object)) {
      // "a.bmp" stands twice so that the same file is chosen more often, which makes saving over
      // an existing file likelier; "d" has no extension.
      static const char* const kNames[] = {"a.bmp", "b.png", "c.jpg", "d", "a.bmp"};
      const std::string name = folder_.Path() + "/" + kNames[Pick(5)];
      if (Chance(70)) {
        d.ChooseFile(p, name.c_str());
        what = "choose " + name;
      } else {
        d.PressCancel(p);
        what = "cancel";
      }
      (void)file;
    } else if (object->IsWindow() && object != Host().Window()) {
      switch (Pick(4)) {
        case 0:
          d.PressOK(p);
          what = "OK";
          break;
        case 1:
          d.PressCancel(p);
          what = "Cancel";
          break;
        case 2:
          d.PressApply(p);
          what = "Apply";
          break;
        default:
          d.CloseWindow(p);
          what = "close box";
          break;
      }
    } else {
      // Such a turn counts as an event but adds no line to the log.
      return;  // labels, frames, panels: nothing to do
    }
    Log(path + ": " + what);
  }

  // The invariants; returns false with the reason.
  bool Consistent(std::string& why) {
    XANMMediaImageDlgEdit* editor = Host().Editor();
    if (!editor) return true;
    XANMMediaImageDlgFrmEdit* frame = editor->GetEditFrame();
    if (!frame) {
      why = "an open editor has no edit frame";
      return false;
    }
    if (!XANCommand::IsAlive(frame)) {
      why = "the editor names a destroyed edit frame";
      return false;
    }
    const XANPixelImage* image = frame->GetImage();
    if (editor->IsDestructionRequested()) return true;  // ending: nothing more to keep
    if (!image) {
      why = "no working picture";
      return false;
    }
    if (image->GetFormat() != XANPixelImage::kRGBA) {
      why = "working picture of format " + std::to_string(image->GetFormat());
      return false;
    }
    const std::string size =
        "[" + std::to_string(image->GetWidth()) + "x" + std::to_string(image->GetHeight()) + "]";
    if (image->GetWidth() != frame->GetImageWidth() ||
        image->GetHeight() != frame->GetImageHeight()) {
      why = "working picture " + size + " but the frame says " +
            std::to_string(frame->GetImageWidth()) + "x" + std::to_string(frame->GetImageHeight());
      return false;
    }
    const std::string title = Host().Title();
    if (title.find(size) == std::string::npos) {
      why = "title '" + title + "' does not show " + size;
      return false;
    }
    const char mark = frame->GetModified() ? '*' : ' ';
    if (title.empty() || title.back() != mark) {
      why = "title '" + title + "' does not end with the mark '" + std::string(1, mark) + "'";
      return false;
    }
    int x0, y0, x1, y1;
    if (frame->GetSelection(x0, y0, x1, y1) && (x0 < 0 || y0 < 0 || x1 > image->GetWidth() ||
                                                y1 > image->GetHeight() || x0 >= x1 || y0 >= y1)) {
      why = "selection " + std::to_string(x0) + "," + std::to_string(y0) + " to " +
            std::to_string(x1) + "," + std::to_string(y1) + " does not lie on " + size;
      return false;
    }
    if (eventsChecked_++ % kViewCheckEvery == 0 && !SameAsWholeRedraw(frame->GetViewer(), why))
      return false;
    const struct {
      const char* name;
      const XANCommand* pointer;
    } links[] = {
        {"SaveDialog", frame->GetSaveDialog()},   {"InfoDialog", frame->GetInfoDialog()},
        {"ColorAdjust", frame->GetColorAdjust()}, {"ColorEdit", frame->GetColorEdit()},
        {"Palette", frame->GetPalette()},         {"DrawingColors", frame->GetDrawingColors()},
        {"ToolBar", frame->GetToolBar()},         {"CommandBar", frame->GetCommandBar()},
        {"Viewer", frame->GetViewer()},           {"PreviewFrame", frame->GetPreviewFrame()},
    };
    for (const auto& link : links) {
      if (link.pointer && !XANCommand::IsAlive(link.pointer)) {
        why = std::string(link.name) + " names a destroyed dialog";
        return false;
      }
    }
    // At most one window of each kind per editor (one that is not on its way out).
    std::map<std::string, int> windows;
    CountWindows(frame, windows);
    for (const auto& [name, count] : windows) {
      if (count > 1) {
        why = std::to_string(count) + " windows '" + name + "' are open";
        return false;
      }
    }
    return true;
  }

  // The view as shown, then redrawn whole from the picture it shows: the same pixels.
  static bool SameAsWholeRedraw(XANMMediaImage2DViewer* viewer, std::string& why) {
    if (!viewer || !viewer->GetMainViewer() || !viewer->GetSourceImage()) return true;
    const XANPixelImage* framebuffer = viewer->GetMainViewer()->GetFramebuffer();
    XANPixelImage* shown = framebuffer ? framebuffer->Duplicate() : nullptr;
    if (!shown) return true;
    viewer->SetImage(const_cast<XANPixelImage*>(viewer->GetSourceImage()), 0);
    const bool same = SamePixels(shown, viewer->GetMainViewer()->GetFramebuffer());
    shown->Release();
    if (!same) why = "the view differs from a whole redraw of it";
    return same;
  }

  void CountWindows(XANCommand* command, std::map<std::string, int>& windows) {
    for (int i = 0; i < command->GetChildCount(); ++i) {
      XANCommand* child = command->GetChild(i);
      auto* dialog = dynamic_cast<XANDialog*>(child);
      // Windows are counted by identifier. Those being destroyed do not count, so a dialog may be
      // reopened while its predecessor is still going away, and message windows are exempt from
      // the limit.
      if (dialog && dialog->IsWindow() && !dialog->IsDestructionRequested() &&
          dialog->GetVisibility() == 2 && dialog->GetIdentifier() != "Message") {
        ++windows[dialog->GetIdentifier().Std()];
      }
      CountWindows(child, windows);
    }
  }

  unsigned seed_ = 0;
  long events_ = 0;
  long eventsChecked_ = 0;
  std::mt19937 random_;
  std::deque<std::string> recent_;
  std::set<std::string> windowsSeen_;
  XANTempDir folder_;
};

TEST_P(RandomUser, EditorStaysConsistentAfterEveryEvent) {
  for (long event = 0; event < events_; ++event) {
    // Tested at the start of each turn, this covers both the first event and an editor closed by
    // the one before.
    if (!Host().Editor()) LaunchSomething();
    OneEvent();
    std::string why;
    if (!Consistent(why)) {
      // The count printed is event + 1 because events start at 0: a failure at event 41 needs 42
      // events to replay.
      FAIL() << "seed " << seed_ << ", event " << event << ": " << why
             << "\nreplay: XAN_RANDOM_USER_SEED=" << seed_
             << " XAN_RANDOM_USER_EVENTS=" << event + 1 << "\nlast events:\n"
             << Recent();
    }
    // Questions are logged forever; a long session keeps only what the next event needs.
    XANApplication::Instance().ClearQuestions();
  }
  // The user got everywhere: every window the editor opens was open at some point.
  if (events_ >= kEventsPerSeed) {
    for (const char* window : {"SaveAs", "InfoDlg", "Color adjust", "Color", "Navigator", "New"}) {
      // EXPECT lets the loop go on, so one run names every window that was missed.
      EXPECT_EQ(1u, windowsSeen_.count(window)) << "seed " << seed_ << " never opened " << window;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUser, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
