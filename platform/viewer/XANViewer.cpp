/*
 * Turns raw pointer, key, wheel and resize calls into commands raised on manipulators, on the
 * background indicator or through the Interpret hooks, and passes scene and view calls on to an
 * inner viewer. Press is the one entry for single and double clicks: it clears the state of the
 * previous gesture and picks a receiver, and the drag and release calls then act on the fields it
 * left. Drawing goes the other way: the inner viewer renders first, then the black box tells its
 * presenter. Raised commands can run code that destroys the viewer, so state is settled before a
 * call out and liveness is tested before members are read again.
 */
#include "platform/viewer/XANViewer.h"

#include <algorithm>
#include <cmath>

#include "platform/viewer/XAN2DRep.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "platform/viewer/XANManipulator.h"
#include "platform/viewer/XANRepPath.h"

XAN_IMPLEMENT_CLASS(XANDlgBlackBox, XANDialog, "FolioBench")
XAN_IMPLEMENT_CLASS(XANViewer, XANDlgFrame, "FolioBench")
XAN_IMPLEMENT_CLASS(XAN2DViewer, XANViewer, "FolioBench")

XANDlgBlackBox::XANDlgBlackBox(XANViewer* viewer, const XANString& identifier)
    : XANDialog(viewer, identifier), viewer_(viewer) {}

XANDlgBlackBox::~XANDlgBlackBox() { viewer_ = nullptr; }

// The framebuffer is looked up through the viewer on each call instead of being kept here. The
// result is null once the viewer has cut the link in its destructor, and also when the viewer has
// no inner viewer.
const XANPixelImage* XANDlgBlackBox::GetFramebuffer() const {
  if (!viewer_ || !viewer_->GetMainViewer()) return nullptr;
  return viewer_->GetMainViewer()->GetFramebuffer();
}

void XANDlgBlackBox::FramebufferChanged() { Changed(XANChange::Framebuffer); }

XANViewer::XANViewer(XANDialog* father, const XANString& identifier, unsigned long long dialogStyle,
                     int width, int height, unsigned long viewerStyle, XANViz2DViewer* inner)
    : XANDlgFrame(father, identifier, dialogStyle), viewerStyle_(viewerStyle) {
  // Width and height serve only an inner viewer created here; one passed in keeps its own size.
  // The allocation does not throw, so inner_ can stay null, which is why the methods below test
  // it.
  inner_ =
      inner ? inner : new (std::nothrow) XANViz2DViewer(identifier, width, height, viewerStyle);
  blackBox_ = new (std::nothrow) XANDlgBlackBox(this, "BlackBox");
  indicator_ = new (std::nothrow) XANIndicator(this, "BackgroundIndicator");
  // The qualified call runs the base layout, since an override in a derived class cannot be
  // reached during construction. No icon frame has been added yet, so only the drawing area is
  // placed.
  XANViewer::UpdateLayout();
}

XANViewer::~XANViewer() {
  // The children (drawing area, indicator) go after this body, with the command base: the
  // drawing area must not reach the viewer from then on.
  if (blackBox_ && XANCommand::IsAlive(blackBox_)) blackBox_->viewer_ = nullptr;
  blackBox_ = nullptr;
  indicator_ = nullptr;
  pressManipulator_ = nullptr;
  // The inner viewer goes only after the drawing area's link is cut; in the other order
  // GetFramebuffer could still reach a deleted object.
  delete inner_;
  inner_ = nullptr;
}

int XANViewer::GetWidth() const { return inner_ ? inner_->GetWidth() : 0; }
int XANViewer::GetHeight() const { return inner_ ? inner_->GetHeight() : 0; }

// Null and already listed frames are dropped. The frame is only recorded here; UpdateLayout is
// what shows and places it.
void XANViewer::AddIconFrame(XANDlgFrame* frame) {
  if (!frame) return;
  if (std::find(iconFrames_.begin(), iconFrames_.end(), frame) != iconFrames_.end()) return;
  iconFrames_.push_back(frame);
}

// A destroyed frame keeps its slot and yields null, so the indices of the other frames do not
// shift. Callers looping up to GetIconFrameCount must therefore expect null entries.
XANDlgFrame* XANViewer::GetIconFrame(int index) const {
  if (index < 0 || index >= GetIconFrameCount()) return nullptr;
  XANDlgFrame* frame = iconFrames_[static_cast<std::size_t>(index)];
  return XANCommand::IsAlive(frame) ? frame : nullptr;
}

void XANViewer::AddRep(XAN2DRep* rep) {
  if (inner_) inner_->AddRep(rep);
}
void XANViewer::AddRepFurtive(XAN2DRep* rep) {
  if (inner_) inner_->AddRepFurtive(rep);
}
void XANViewer::RemoveRep(XAN2DRep* rep) {
  if (inner_) inner_->RemoveRep(rep);
}

void XANViewer::Draw() {
  if (!inner_) return;
  inner_->Draw();
  // The notice comes after rendering, so a presenter that reads the framebuffer in response finds
  // the new pixels.
  if (blackBox_) blackBox_->FramebufferChanged();
}

void XANViewer::DrawRegion(long long x0, long long y0, long long x1, long long y1) {
  if (!inner_) return;
  inner_->DrawRegion(x0, y0, x1, y1);
  if (blackBox_) blackBox_->FramebufferChanged();
}

void XANViewer::DrawRegions(const long long* regions, int count) {
  if (!inner_ || count <= 0) return;
  for (int k = 0; k < count; ++k) {
    // Region k occupies numbers 4k to 4k + 3: with count 2 the second region is read from
    // regions[4] to regions[7]. The array must hold 4 * count values.
    const long long* r = regions + static_cast<std::size_t>(k) * 4;
    inner_->DrawRegion(r[0], r[1], r[2], r[3]);
  }
  if (blackBox_) blackBox_->FramebufferChanged();
}

// Sets the framed window without calling Draw, unlike the argument-free Reframe below.
void XANViewer::ReframeOn(double xmin, double xmax, double ymin, double ymax) {
  if (inner_) inner_->ReframeOn(xmin, xmax, ymin, ymax);
}
void XANViewer::SetBackgroundColor(float r, float g, float b, float a) {
  if (inner_) inner_->SetBackgroundColor(r, g, b, a);
}
void XANViewer::SetGraduatedBackground(int on) {
  if (inner_) inner_->SetGraduatedBackground(on);
}
void XANViewer::SetColorMap(int index, float r, float g, float b, float a) {
  if (inner_) inner_->SetColorMap(index, r, g, b, a);
}
void XANViewer::SetColorMap(int index, int r, int g, int b) {
  if (inner_) inner_->SetColorMap(index, r, g, b);
}

// Frames the union of the non-empty bounding boxes and redraws. When there are no representations,
// or all their boxes are empty, the frame and the picture stay as they are.
void XANViewer::Reframe() {
  if (!inner_) return;
  bool any = false;
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (int k = 0; k < inner_->GetRepCount(); ++k) {
    const XAN2DRep* rep = inner_->GetRep(k);
    const XAN2DBoundingBox& box = rep->GetBoundingElement();
    if (box.IsEmpty()) continue;
    // The first non-empty box seeds the limits, so the initial zeros never enter the union. Boxes
    // spanning x 10 to 20 and 15 to 40 give 10 to 40; starting from zero would give 0 to 40.
    if (!any) {
      xmin = box.GetXMin();
      xmax = box.GetXMax();
      ymin = box.GetYMin();
      ymax = box.GetYMax();
      any = true;
    } else {
      xmin = std::min<double>(xmin, box.GetXMin());
      xmax = std::max<double>(xmax, box.GetXMax());
      ymin = std::min<double>(ymin, box.GetYMin());
      ymax = std::max<double>(ymax, box.GetYMax());
    }
  }
  if (!any) return;
  inner_->ReframeOn(xmin, xmax, ymin, ymax);
  Draw();
}

namespace {

// Scales the framed window about its centre and leaves the drawing to the caller. A window from 0
// to 100 has centre 50 and half width 50: factor 0.5 gives 25 to 75 (zoom in), factor 2 gives -50
// to 150 (zoom out).
void ScaleFrame(XANViz2DViewer* viewer, double factor) {
  double xmin, xmax, ymin, ymax;
  viewer->GetFrame(xmin, xmax, ymin, ymax);
  const double cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
  const double hw = (xmax - xmin) / 2 * factor, hh = (ymax - ymin) / 2 * factor;
  viewer->ReframeOn(cx - hw, cx + hw, cy - hh, cy + hh);
}

}  // namespace

void XANViewer::ZoomIn() {
  if (!inner_) return;
  ScaleFrame(inner_, 0.5);
  Draw();
}

void XANViewer::ZoomOut() {
  if (!inner_) return;
  ScaleFrame(inner_, 2.0);
  Draw();
}

void XANViewer::InterpretKeybdEvent(const char*, XANKeybdEvent*, XANNotification* notification,
                                    XANClientData, int) {
  // The keys a viewer does not take are its owner's: the notification travels up from here.
  if (notification) SendNotification(this, notification);
}

// Attachments are reset before they are set, so the layout can be run again whenever frames have
// been added or destroyed.
void XANViewer::UpdateLayout() {
  if (blackBox_) ResetAttachment(blackBox_);
  int column = 1;
  for (XANDlgFrame* frame : iconFrames_) {
    if (!XANCommand::IsAlive(frame)) continue;
    ResetAttachment(frame);
    frame->SetVisibility(XANDialog::kShown);
    SetHorizontalAttachment(1, XANAttachment::kSit, {frame});
    // The column advances only for living frames, so a destroyed one leaves no gap: with the
    // second of three gone, the others take columns 1 and 2.
    SetVerticalAttachment(column++, XANAttachment::kSit, {frame});
  }
  if (blackBox_) {
    SetHorizontalAttachment(2, XANAttachment::kSit, {blackBox_});
    SetHorizontalAttachment(3, XANAttachment::kExtend, {blackBox_});
    SetVerticalAttachment(1, XANAttachment::kSit, {blackBox_});
    SetVerticalAttachment(3, XANAttachment::kExtend, {blackBox_});
  }
}

void XANViewer::UserPress(double px, double py, XANMouseButton button, unsigned modifiers) {
  // A second button held down during a gesture does not interrupt it.
  if (pressed_ && button != pressButton_) return;
  Press(px, py, false, button, modifiers);
}

void XANViewer::UserDoubleClick(double px, double py, XANMouseButton button, unsigned modifiers) {
  if (pressed_ && button != pressButton_) return;
  Press(px, py, true, button, modifiers);
}

// Shared by single and double clicks. Everything about the previous gesture is cleared first, so
// each early return below leaves no gesture running unless it has set pressed_ itself.
void XANViewer::Press(double px, double py, bool doubleClick, XANMouseButton button,
                      unsigned modifiers) {
  pressed_ = false;
  pressManipulator_ = nullptr;
  pressIndex_ = -1;
  pressOnIndicator_ = false;
  dragged_ = false;
  pressButton_ = button;
  pressX_ = px;
  pressY_ = py;
  panning_ = false;
  if (!inner_) return;
  // Tested before picking, so a pan works over manipulators too. The double-click flag plays no
  // part here: a double click with a pan button also starts a pan.
  if (panGestures_ &&
      (button == XANMouseButton::Middle || (button == XANMouseButton::Left && spaceHeld_))) {
    // A pan, whatever the tool: nothing hears it but InterpretPan.
    pressed_ = true;
    panning_ = true;
    panX_ = px;
    panY_ = py;
    return;
  }
  XAN2DRep* rep = nullptr;
  int index = -1;
  double x = 0, y = 0;
  inner_->PixelToModel(px, py, x, y);
  // Manipulators answer the left button only; other buttons reach the background.
  if (button == XANMouseButton::Left && inner_->PickManipulated(px, py, rep, index)) {
    XANManipulator* manipulator = rep->GetManipulator();
    // A single press only remembers the manipulator and the primitive index; UserRelease raises
    // the activation if no drag came between. A double click raises the edit at once and leaves
    // pressed_ false.
    if (!doubleClick) {
      pressed_ = true;
      pressManipulator_ = manipulator;
      pressIndex_ = index;
      return;
    }
    XANRepPath* path = new (std::nothrow) XANRepPath(rep, index);
    manipulator->Raise(XANManipulator::GetXANEdit(), x, y, path, button, modifiers);
    if (path) path->Release();
    return;
  }
  if (!indicatorActive_ || !indicator_ || !XANCommand::IsAlive(indicator_)) return;
  // The local copy lets the indicator's liveness be tested after the first command without going
  // through a member of a viewer that may be gone.
  XANIndicator* indicator = indicator_;
  if (doubleClick) {
    indicator->Raise(XANManipulator::GetXANEdit(), x, y, nullptr, button, modifiers);
    return;
  }
  // The gesture is recorded before the command is raised, so a handler that releases or presses
  // again works on valid state.
  pressed_ = true;
  pressOnIndicator_ = true;
  indicator->Raise(XANManipulator::GetXANActivate(), x, y, nullptr, button, modifiers);
  if (!XANCommand::IsAlive(this)) return;
  // If a handler of the first command ended the gesture, or the indicator is gone, the
  // manipulation must not begin. The viewer itself is tested first because pressed_ and
  // pressOnIndicator_ are its members.
  if (!XANCommand::IsAlive(indicator) || !pressed_ || !pressOnIndicator_) return;
  indicator->Raise(XANManipulator::GetXANBeginManipulate(), x, y, nullptr, button, modifiers);
}

void XANViewer::UserDrag(double px, double py, unsigned modifiers) {
  if (!pressed_) return;
  dragged_ = true;
  if (panning_) {
    // A non-finite position is skipped without touching panX_ and panY_, so the next valid move
    // covers the whole distance since the last good one.
    if (!std::isfinite(px) || !std::isfinite(py)) return;
    const double dx = px - panX_, dy = py - panY_;
    // The position is stored before InterpretPan runs, and no member is used after it, so the
    // override may destroy the viewer.
    panX_ = px;
    panY_ = py;
    if (dx != 0 || dy != 0) InterpretPan(dx, dy);
    return;
  }
  if (!pressOnIndicator_ || !indicator_ || !XANCommand::IsAlive(indicator_) || !inner_) return;
  double x = 0, y = 0;
  inner_->PixelToModel(px, py, x, y);
  indicator_->Raise(XANManipulator::GetXANManipulate(), x, y, nullptr, pressButton_, modifiers);
}

void XANViewer::UserRelease(double px, double py, XANMouseButton button, unsigned modifiers) {
  if (!pressed_ || !inner_) return;
  if (button != XANMouseButton::None && button != pressButton_) return;
  // Cleared before anything is raised: a handler sees the gesture as finished and can start a new
  // one that this method will not overwrite.
  pressed_ = false;
  if (panning_) {
    panning_ = false;
    return;
  }
  double x = 0, y = 0;
  inner_->PixelToModel(px, py, x, y);
  if (pressOnIndicator_) {
    pressOnIndicator_ = false;
    if (indicator_ && XANCommand::IsAlive(indicator_)) {
      indicator_->Raise(XANManipulator::GetXANEndManipulate(), x, y, nullptr, pressButton_,
                        modifiers);
    }
    return;
  }
  XANManipulator* manipulator = pressManipulator_;
  pressManipulator_ = nullptr;
  // The manipulator or its rep may have gone since the press (another event in between).
  if (dragged_ || !manipulator || !XANCommand::IsAlive(manipulator) || !manipulator->GetRep()) {
    return;
  }
  XANRepPath* path = new (std::nothrow) XANRepPath(manipulator->GetRep(), pressIndex_);
  manipulator->Raise(XANManipulator::GetXANActivate(), x, y, path, pressButton_, modifiers);
  if (path) path->Release();
}

void XANViewer::UserHover(double px, double py, unsigned modifiers) {
  if (pressed_ || !inner_) return;
  InterpretPointer(px, py, true);
  if (!XANCommand::IsAlive(this)) return;
  if (!indicatorActive_ || !indicator_ || !XANCommand::IsAlive(indicator_)) return;
  double x = 0, y = 0;
  inner_->PixelToModel(px, py, x, y);
  indicator_->Raise(XANManipulator::GetXANHover(), x, y, nullptr, XANMouseButton::None, modifiers);
}

void XANViewer::UserMove(double px, double py, unsigned modifiers) {
  if (!pressed_) {
    UserHover(px, py, modifiers);
    return;
  }
  // After a press at (10, 10), a move to (11, 11) has distance 2 and is ignored; (12, 11) has
  // distance 3 and starts the drag. From then on dragged_ lets every move through, even back near
  // the press. A pan loses nothing to the threshold, as its first step is measured from the press:
  // (2, 1) here.
  const double distance = std::abs(px - pressX_) + std::abs(py - pressY_);
  if (!dragged_ && distance < kDragDistance) return;
  UserDrag(px, py, modifiers);
}

// Sent even while a gesture runs. The zeros only fill the position arguments; overrides should
// look at the false flag.
void XANViewer::UserLeave() {
  if (inner_) InterpretPointer(0, 0, false);
}

void XANViewer::InterpretPan(double, double) {}

void XANViewer::InterpretPointer(double, double, bool) {}

// The space state is updated before the event is handed on and is read only at a press, so letting
// go of the space bar during a pan does not end it. After InterpretKeybdEvent only local objects
// are released, which allows a handler to destroy the viewer.
void XANViewer::UserKey(const XANKeybdEvent& event) {
  // The space bar held turns left-button drags into pans.
  if (event.GetKey() == ' ') spaceHeld_ = event.GetType() == 1;
  XANKeybdEvent* copy = new (std::nothrow) XANKeybdEvent(event);
  if (!copy) return;
  XANNotification* notification = new (std::nothrow) XANNotification("XANKeybdEvent");
  if (notification) {
    notification->SetKeybdEvent(copy);
    InterpretKeybdEvent("XANKeybdEvent", copy, notification, nullptr, 0);
    notification->Release();
  }
  copy->Release();
}

void XANViewer::InterpretWheel(double, double, double, double, int, unsigned) {}

void XANViewer::ViewResized(int, int) { Draw(); }

void XANViewer::UserResize(int width, int height) {
  if (!inner_) return;
  // Negative sizes count as 0, so -5 × 300 becomes 0 × 300. The comparison below uses the clamped
  // values, and an unchanged size causes no redraw.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == inner_->GetWidth() && height == inner_->GetHeight()) return;
  if (!inner_->Resize(width, height)) return;
  ViewResized(width, height);
}

void XANViewer::UserWheel(double px, double py, double dx, double dy, int unit,
                          unsigned modifiers) {
  // Overrides of InterpretWheel can rely on finite numbers and one of the two known units;
  // anything else is dropped here.
  if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(dx) || !std::isfinite(dy)) return;
  if (unit != kWheelNotches && unit != kWheelPixels) return;
  InterpretWheel(px, py, dx, dy, unit, modifiers);
}

// The null inner viewer makes the base constructor create one of the given size. The last int is
// ignored.
XAN2DViewer::XAN2DViewer(XANDialog* father, const XANString& identifier,
                         unsigned long long dialogStyle, int width, int height,
                         unsigned long viewerStyle, int)
    : XANViewer(father, identifier, dialogStyle, width, height, viewerStyle, nullptr) {}

XAN2DViewer::~XAN2DViewer() = default;
