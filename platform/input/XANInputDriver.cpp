/*
 * Plays a user's actions on the application's dialogs and viewers from code. A slash-separated
 * path is resolved to an object, the object is checked for reachability, and its handler runs
 * inside one application event. A false result means the target was not found or not usable, or an
 * argument was refused; true means the action was delivered, not that it changed something.
 * Several viewer actions exist by path and by pointer, the path form looking the viewer up and
 * handing it to the pointer form. Queued answers and clipboard pictures need no path and go
 * straight to application-wide services.
 */
#include "platform/input/XANInputDriver.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/services/XANChoices.h"
#include "platform/services/XANClipboard.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgCombo.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "platform/toolkit/XANDlgEditor.h"
#include "platform/toolkit/XANDlgFile.h"
#include "platform/toolkit/XANDlgPushButton.h"
#include "platform/toolkit/XANDlgRadioButton.h"
#include "platform/toolkit/XANDlgScrollBar.h"
#include "platform/toolkit/XANDlgSlider.h"
#include "platform/toolkit/XANDlgSpinner.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "platform/viewer/XANViewer.h"

namespace {

// Empty parts are dropped, so "/Main//OK/" gives "Main" and "OK". A null path, or one made of
// slashes alone, gives an empty list.
std::vector<std::string> SplitPath(const char* path) {
  std::vector<std::string> parts;
  std::string part;
  for (const char* p = path; p && *p; ++p) {
    if (*p == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += *p;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// Depth first below `from` (not `from` itself), children in creation order.
XANCommand* FindBelow(XANCommand* from, const std::string& identifier) {
  for (int i = 0; i < from->GetChildCount(); ++i) {
    XANCommand* child = from->GetChild(i);
    // A child is tested before its own descendants, but those descendants come before the next
    // sibling. If the children are A, holding an X, and then another X, a search for X returns the
    // one inside A.
    if (child->GetIdentifier() == identifier.c_str()) return child;
    if (XANCommand* found = FindBelow(child, identifier)) return found;
  }
  return nullptr;
}

// One user action as one event: delayed destructions run before the call returns.
bool Act(const std::function<void()>& action) {
  // The action runs to its end before this returns, which is why callers may capture locals by
  // reference. The target may be gone once EndEvent has run, so nothing after it may touch the
  // object. The constant true lets callers return the result directly.
  XANApplication& app = XANApplication::Instance();
  app.BeginEvent();
  action();
  app.EndEvent();
  return true;
}

// Folds "not found" and "not reachable" into one null, so the callers need a single test before
// they act.
template <class T>
T* Reachable(const XANInputDriver& driver, const char* path) {
  T* object = driver.FindAs<T>(path);
  return object && object->IsReachable() ? object : nullptr;
}

}  // namespace

// A null root is accepted: Find then asks the application for its current root at every call, so
// the driver can be built before that root exists.
XANInputDriver::XANInputDriver(XANCommand* root) : root_(root) {}

XANDialog* XANInputDriver::Find(const char* path) const {
  XANCommand* current = root_ ? root_ : XANApplication::Instance().GetRoot();
  // The stored root may have been destroyed since the driver was made, so it must pass IsAlive
  // before it is dereferenced.
  if (!current || !XANCommand::IsAlive(current) || !path) return nullptr;
  std::vector<std::string> parts = SplitPath(path);
  if (parts.empty()) return nullptr;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    XANCommand* next = current->FindChild(parts[i].c_str());
    // FindChild gets the first try, then the whole subtree, so levels in between can be left out:
    // "Main/OK" reaches an OK nested in a group of Main. The choice made for one part is final. If
    // a later part is not found below it, the search fails without trying another object of the
    // same name.
    if (!next) next = FindBelow(current, parts[i]);
    // A path may start with the root's own identifier.
    if (!next && i == 0 && current->GetIdentifier() == parts[i].c_str()) next = current;
    if (!next) return nullptr;
    current = next;
  }
  // Objects on the way need only be XANCommand; the last one must also be a XANDialog, otherwise
  // the result is null.
  return dynamic_cast<XANDialog*>(current);
}

// Climbs from the object to the root, collecting names leaf first, then joins them in reverse: OK
// inside Main below the root gives "Main/OK". The root's own name is left out, so the root itself
// gives an empty string, as does a null object. If the given root is not an ancestor, the climb
// goes on to the topmost father and includes its name.
std::string XANInputDriver::PathOf(const XANDialog* object, const XANCommand* root) {
  if (!object) return std::string();
  if (!root) root = XANApplication::Instance().GetRoot();
  std::vector<std::string> names;
  for (const XANCommand* c = object; c && c != root; c = c->GetFather()) {
    names.push_back(c->GetIdentifier().Std());
  }
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += *it;
  }
  return path;
}

// Only push buttons and radio buttons can be clicked this way; another kind of object gives false
// even when it is reachable.
bool XANInputDriver::Click(const char* path) {
  XANDialog* object = Find(path);
  if (!object || !object->IsReachable()) return false;
  if (auto* button = dynamic_cast<XANDlgPushButton*>(object)) {
    return Act([button] { button->UserPress(); });
  }
  if (auto* radio = dynamic_cast<XANDlgRadioButton*>(object)) {
    return Act([radio] { radio->UserSelect(); });
  }
  return false;
}

// With release false the drag is left open, so several calls can imitate one continuous movement,
// the last one passing true.
bool XANInputDriver::SetSliderValue(const char* path, double value, bool release) {
  auto* slider = Reachable<XANDlgSlider>(*this, path);
  if (!slider) return false;
  return Act([slider, value, release] {
    slider->UserDrag(static_cast<float>(value));
    // The drag may run code that destroys the slider, so it is checked again before the release.
    // The call still returns true in that case.
    if (release && XANCommand::IsAlive(slider)) slider->UserRelease();
  });
}

bool XANInputDriver::SetSpinnerValue(const char* path, double value) {
  auto* spinner = Reachable<XANDlgSpinner>(*this, path);
  if (!spinner) return false;
  return Act([spinner, value] { spinner->UserSetValue(value); });
}

bool XANInputDriver::SelectComboLine(const char* path, int index) {
  auto* combo = Reachable<XANDlgCombo>(*this, path);
  // Lines count from 0: a combo of 3 lines accepts 0 to 2, and an empty one refuses every index.
  if (!combo || index < 0 || index >= combo->GetLineCount()) return false;
  return Act([combo, index] { combo->UserSelect(index); });
}

// Null text is typed as an empty string rather than refused; a read-only editor is refused.
bool XANInputDriver::TypeText(const char* path, const char* text) {
  auto* editor = Reachable<XANDlgEditor>(*this, path);
  if (!editor || editor->IsReadOnly()) return false;
  XANUnicodeString typed(text ? text : "");
  return Act([editor, typed] { editor->UserType(typed); });
}

bool XANInputDriver::ScrollTo(const char* path, int position, bool release) {
  auto* bar = Reachable<XANDlgScrollBar>(*this, path);
  if (!bar) return false;
  return Act([bar, position, release] {
    bar->UserDrag(position);
    if (release && XANCommand::IsAlive(bar)) bar->UserRelease();
  });
}

// The path must name the dialog itself, not a control inside it; the same holds for PressCancel,
// PressApply and CloseWindow.
bool XANInputDriver::PressOK(const char* path) {
  auto* dialog = Reachable<XANDlgDialog>(*this, path);
  if (!dialog) return false;
  return Act([dialog] { dialog->PressOK(); });
}

bool XANInputDriver::PressCancel(const char* path) {
  auto* dialog = Reachable<XANDlgDialog>(*this, path);
  if (!dialog) return false;
  return Act([dialog] { dialog->PressCancel(); });
}

bool XANInputDriver::PressApply(const char* path) {
  auto* dialog = Reachable<XANDlgDialog>(*this, path);
  if (!dialog) return false;
  return Act([dialog] { dialog->PressApply(); });
}

bool XANInputDriver::CloseWindow(const char* path) {
  auto* dialog = Reachable<XANDlgDialog>(*this, path);
  if (!dialog) return false;
  return Act([dialog] { dialog->CloseWindow(); });
}

bool XANInputDriver::ChooseFile(const char* path, const char* nameOrPath) {
  auto* file = Reachable<XANDlgFile>(*this, path);
  if (!file || !nameOrPath || !*nameOrPath) return false;
  XANUnicodeString chosen(nameOrPath);
  return Act([file, chosen] { file->UserChoose(chosen); });
}

bool XANInputDriver::ChooseFilter(const char* path, int index) {
  auto* file = Reachable<XANDlgFile>(*this, path);
  // Unlike a combo line, -1 is let through too: with 2 filters the accepted values are -1, 0 and
  // 1.
  if (!file || index < -1 || index >= file->GetFilterCount()) return false;
  return Act([file, index] { file->UserChooseFilter(index); });
}

// The path may name the viewer itself or the XANDlgBlackBox that holds it. Reachability is judged
// on the viewer, not on the box.
XANViewer* XANInputDriver::FindViewer(const char* path) const {
  XANDialog* object = Find(path);
  if (!object) return nullptr;
  XANViewer* viewer = dynamic_cast<XANViewer*>(object);
  if (!viewer) {
    if (auto* area = dynamic_cast<XANDlgBlackBox*>(object)) viewer = area->GetViewer();
  }
  return Usable(viewer);
}

// The order matters: IsAlive has to come before the member call, since the pointer may be stale.
// Null is accepted, so path forms can pass on a failed lookup untested. The pointer forms call
// this again because their callers may have kept a viewer across events.
XANViewer* XANInputDriver::Usable(XANViewer* viewer) {
  if (!viewer || !XANCommand::IsAlive(viewer) || !viewer->IsReachable()) return nullptr;
  return viewer;
}

bool XANInputDriver::Press(const char* viewerPath, double x, double y, XANMouseButton button,
                           unsigned modifiers) {
  return Press(FindViewer(viewerPath), x, y, button, modifiers);
}

bool XANInputDriver::Drag(const char* viewerPath, double x, double y, unsigned modifiers) {
  XANViewer* viewer = FindViewer(viewerPath);
  if (!viewer) return false;
  return Act([viewer, x, y, modifiers] { viewer->UserDrag(x, y, modifiers); });
}

bool XANInputDriver::Release(const char* viewerPath, double x, double y, unsigned modifiers) {
  // This form takes no button, so the viewer is told None; use the pointer form to name one.
  return Release(FindViewer(viewerPath), x, y, XANMouseButton::None, modifiers);
}

bool XANInputDriver::ClickAt(const char* viewerPath, double x, double y, XANMouseButton button,
                             unsigned modifiers) {
  XANViewer* viewer = FindViewer(viewerPath);
  if (!viewer) return false;
  // Press and release share one event, so destructions delayed by the press wait until both are
  // done. The viewer can still die at once, hence the check between them.
  return Act([viewer, x, y, button, modifiers] {
    viewer->UserPress(x, y, button, modifiers);
    if (XANCommand::IsAlive(viewer)) viewer->UserRelease(x, y, button, modifiers);
  });
}

bool XANInputDriver::DoubleClickAt(const char* viewerPath, double x, double y,
                                   XANMouseButton button, unsigned modifiers) {
  XANViewer* viewer = FindViewer(viewerPath);
  if (!viewer) return false;
  return Act([viewer, x, y, button, modifiers] {
    viewer->UserPress(x, y, button, modifiers);
    if (XANCommand::IsAlive(viewer)) viewer->UserRelease(x, y, button, modifiers);
    // The double click comes after a full press and release, and no further release follows it.
    if (XANCommand::IsAlive(viewer)) viewer->UserDoubleClick(x, y, button, modifiers);
  });
}

bool XANInputDriver::Hover(const char* viewerPath, double x, double y, unsigned modifiers) {
  XANViewer* viewer = FindViewer(viewerPath);
  if (!viewer) return false;
  return Act([viewer, x, y, modifiers] { viewer->UserHover(x, y, modifiers); });
}

bool XANInputDriver::Key(const char* viewerPath, unsigned long key, unsigned long modifier,
                         bool autoRepeat) {
  // Auto-repeat changes only the event's last argument, 2 instead of 3. The temporary event
  // outlives the whole call, so the pointer form can use it by reference.
  return Key(FindViewer(viewerPath), XANKeybdEvent(key, modifier, 1, autoRepeat ? 2 : 3));
}

bool XANInputDriver::Press(XANViewer* viewer, double x, double y, XANMouseButton button,
                           unsigned modifiers) {
  if (!Usable(viewer)) return false;
  return Act([viewer, x, y, button, modifiers] { viewer->UserPress(x, y, button, modifiers); });
}

bool XANInputDriver::Move(XANViewer* viewer, double x, double y, unsigned modifiers) {
  if (!Usable(viewer)) return false;
  return Act([viewer, x, y, modifiers] { viewer->UserMove(x, y, modifiers); });
}

bool XANInputDriver::Release(XANViewer* viewer, double x, double y, XANMouseButton button,
                             unsigned modifiers) {
  if (!Usable(viewer)) return false;
  return Act([viewer, x, y, button, modifiers] { viewer->UserRelease(x, y, button, modifiers); });
}

bool XANInputDriver::DoubleClick(XANViewer* viewer, double x, double y, XANMouseButton button,
                                 unsigned modifiers) {
  if (!Usable(viewer)) return false;
  return Act(
      [viewer, x, y, button, modifiers] { viewer->UserDoubleClick(x, y, button, modifiers); });
}

bool XANInputDriver::Key(XANViewer* viewer, const XANKeybdEvent& event) {
  if (!Usable(viewer)) return false;
  return Act([viewer, &event] { viewer->UserKey(event); });
}

// The path may name an object inside the window: the key goes to the window that GetWindow
// returns, and only that window has to be reachable.
bool XANInputDriver::WindowKey(const char* path, unsigned long key, unsigned long modifier) {
  XANDialog* object = Find(path);
  XANDlgDialog* window = object ? dynamic_cast<XANDlgDialog*>(object->GetWindow()) : nullptr;
  if (!window || !window->IsReachable()) return false;
  XANKeybdEvent event(key, modifier, 1, 3);
  return Act([window, &event] { window->UserKey(event); });
}

std::string XANInputDriver::FrontWindow() const {
  // With no front window PathOf receives null and the result is an empty string.
  return PathOf(XANApplication::Instance().GetFrontWindow(), root_);
}

bool XANInputDriver::ResizeView(const char* viewerPath, int width, int height) {
  return ResizeView(FindViewer(viewerPath), width, height);
}

bool XANInputDriver::Wheel(const char* viewerPath, double x, double y, double notchesX,
                           double notchesY, unsigned modifiers) {
  // Differs from WheelPixels only in the unit passed along; both end in the same pointer form.
  return Wheel(FindViewer(viewerPath), x, y, notchesX, notchesY, XANViewer::kWheelNotches,
               modifiers);
}

bool XANInputDriver::WheelPixels(const char* viewerPath, double x, double y, double pixelsX,
                                 double pixelsY, unsigned modifiers) {
  return Wheel(FindViewer(viewerPath), x, y, pixelsX, pixelsY, XANViewer::kWheelPixels, modifiers);
}

bool XANInputDriver::KeyRelease(const char* viewerPath, unsigned long key, unsigned long modifier) {
  return Key(FindViewer(viewerPath), XANKeybdEvent(key, modifier, 2, 0));
}

bool XANInputDriver::Leave(const char* viewerPath) { return Leave(FindViewer(viewerPath)); }

bool XANInputDriver::Leave(XANViewer* viewer) {
  if (!Usable(viewer)) return false;
  return Act([viewer] { viewer->UserLeave(); });
}

bool XANInputDriver::ResizeView(XANViewer* viewer, int width, int height) {
  if (!Usable(viewer)) return false;
  return Act([viewer, width, height] { viewer->UserResize(width, height); });
}

bool XANInputDriver::Wheel(XANViewer* viewer, double x, double y, double dx, double dy, int unit,
                           unsigned modifiers) {
  if (!Usable(viewer)) return false;
  return Act([=] { viewer->UserWheel(x, y, dx, dy, unit, modifiers); });
}

// The answer is queued, not delivered. Since an action runs to its end before its call returns, an
// answer it will need must be queued beforehand.
void XANInputDriver::Answer(int answer) { XANApplication::Instance().QueueAnswer(answer); }

// Null still adds an entry to the queue, as an empty string.
void XANInputDriver::Choose(const char* answer) { XANChoices::Queue(answer ? answer : ""); }

bool XANInputDriver::PutClipboardImage(const XANPixelImage& picture) {
  return XANClipboard::Get().SetImage(picture);
}

XANPixelImage* XANInputDriver::ReadClipboardImage() const { return XANClipboard::Get().GetImage(); }
