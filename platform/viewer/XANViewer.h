#pragma once
// A viewer: a dialog object that holds a drawing area (the black box, which shows the inner
// XANViz2DViewer's framebuffer), icon frames and scroll bars that derived viewers add, and a
// default background indicator. It forwards the scene-graph calls to its inner viewer.
//
// Viewer style bits: 0x2 icon frame, 0x8 both scroll bars, 0x200 horizontal scroll bar only,
// 0x400 vertical scroll bar only (recorded; the base builds none of them: derived viewers do).
//
// Input: pointer gestures at drawing-area pixels (bottom-left origin, y up) are first offered
// to the manipulators of the representations under the pointer (topmost first); when none is
// hit they go to the default background indicator (unless it was switched off). Keys reach
// InterpretKeybdEvent with the event as data and a "XANKeybdEvent" notification; the base
// InterpretKeybdEvent sends that notification from the viewer, so it travels up to whoever
// registered for the viewer's "XANKeybdEvent" (the event is the notification's key event).
//
// Gestures (a double click arrives as press, release, double click, and from a window system
// one more release). Each carries the mouse button of its press and the modifier keys held at
// that event (XAN2DIndication); the calls without them mean a plain left-button gesture.
//   UserPress        picks. A hit manipulator takes a left-button gesture and nothing is
//                    raised yet. Otherwise the background indicator (when active) raises
//                    "XANActivate" and then "XANBeginManipulate" with the model point of the
//                    pixel. A press while a gesture of another button runs is ignored (a
//                    second button held down); one of the same button starts a new gesture.
//   UserDrag         indicator gesture: "XANManipulate" with the model point; manipulator
//                    gesture: the click is cancelled.
//   UserRelease      of the gesture's button (None: whatever button it is): indicator
//                    gesture: "XANEndManipulate"; manipulator gesture without a drag:
//                    "XANActivate" with the pick path of the press. The release of another
//                    button is ignored.
//   UserDoubleClick  a hit manipulator raises "XANEdit" with the pick path (left button).
//                    Elsewhere the background indicator raises "XANEdit" with the point (the
//                    first click of the pair already reached it as a gesture). Either way no
//                    gesture is running afterwards: a release that follows is ignored.
//   UserHover        the pointer moved with no button held: the background indicator raises
//                    "XANHover" (button None). Ignored while a gesture runs.
//   UserMove         a window system's pointer move: while a gesture runs a drag, except for
//                    moves of less than kDragDistance pixels (Manhattan) from the press before
//                    the drag has begun, which are jitter that would cancel a click; with no
//                    gesture running a hover.
// Pan (a viewer that asks for it, SetPanGestures): a press of the middle button, or of the left
// one while the space bar is held (UserKey with key ' ', type 1 down, type 2 up), starts a pan
// instead of a gesture: nothing is raised and no manipulator is picked; every drag hands its
// move in view pixels to InterpretPan until the release.
// Pointer (UserHover, UserLeave): the viewer hears the pointer's position with no button held
// through InterpretPointer before the hover is raised, and its leaving the drawing area.
// View size and wheel (one event each, whatever gesture is running):
//   UserResize       the drawing area got another size (width × height pixels): the
//                    framebuffer follows and ViewResized runs; a size that cannot be
//                    allocated changes nothing.
//   UserWheel        a wheel turn or a touchpad scroll at a drawing-area position: notches
//                    (unit kWheelNotches; may be fractions of a notch from a fine wheel) or
//                    view pixels (kWheelPixels). Positive y turns away from the user (the
//                    view moves toward the top of what it shows), positive x to the left.
//                    The modifiers are the gesture's (XANModShift, XANModCtrl, XANModAlt). It
//                    reaches InterpretWheel.
// A drag or release with no gesture running is ignored; a press starts a new gesture. The
// callbacks may destroy the viewer, its reps and manipulators: the viewer touches nothing
// destroyed afterwards.
//
// Base layout (UpdateLayout): icon frames on row 1, the drawing area on row 2, a horizontal
// scroll bar on row 4 and a vertical one on column 4.

#include <vector>

#include "platform/toolkit/XANDlgFrame.h"
#include "platform/viewer/XAN2DIndication.h"
#include "platform/viewer/XANViz2DViewer.h"

class XANIndicator;
class XANKeybdEvent;
class XANManipulator;
class XAN2DRep;
class XANViewer;

// The drawing area of a viewer.
class XANDlgBlackBox : public XANDialog {
  XAN_DECLARE_CLASS(XANDlgBlackBox)
  XANDlgBlackBox(XANViewer* viewer, const XANString& identifier);
  ~XANDlgBlackBox() override;
  XANViewer* GetViewer() const { return viewer_; }
  const XANPixelImage* GetFramebuffer() const override;
  const char* GetPresentationKind() const override { return "DrawingArea"; }
  // Tells the presenter the pixels changed (XANChange::Framebuffer).
  void FramebufferChanged();

 private:
  friend class XANViewer;
  XANViewer* viewer_;  // null once the viewer is going
};

class XANViewer : public XANDlgFrame {
  XAN_DECLARE_CLASS(XANViewer)
  // Takes ownership of inner (deleted with the viewer); a null inner makes the viewer create
  // its own of width × height.
  XANViewer(XANDialog* father, const XANString& identifier, unsigned long long dialogStyle,
            int width, int height, unsigned long viewerStyle, XANViz2DViewer* inner);
  ~XANViewer() override;

  XANViz2DViewer* GetMainViewer() const { return inner_; }
  XANDlgBlackBox* GetBlackBox() const { return blackBox_; }
  unsigned long GetViewerStyle() const { return viewerStyle_; }
  int GetWidth() const;
  int GetHeight() const;

  void AddIconFrame(XANDlgFrame* frame);
  int GetIconFrameCount() const { return static_cast<int>(iconFrames_.size()); }
  XANDlgFrame* GetIconFrame(int index) const;  // null when out of range or destroyed

  XANIndicator* GetDefaultBackgroundIndicator() const { return indicator_; }
  // 0: gestures that hit no manipulator go nowhere ("no background indicator").
  void SetBackgroundIndicatorActive(int active) { indicatorActive_ = active; }

  // Scene graph (forwarded to the inner viewer; nothing without one).
  void AddRep(XAN2DRep* rep);
  void AddRepFurtive(XAN2DRep* rep);
  void RemoveRep(XAN2DRep* rep);
  void Draw();  // renders and tells the presenter the drawing area changed
  // Draw for the framebuffer pixels [x0, x1) × [y0, y1) only; the rest stays as it is.
  void DrawRegion(long long x0, long long y0, long long x1, long long y1);
  // The same for count such regions (x0, y0, x1, y1 each), the presenter told once.
  void DrawRegions(const long long* regions, int count);
  void ReframeOn(double xmin, double xmax, double ymin, double ymax);
  void SetBackgroundColor(float r, float g, float b, float a = 1.0f);
  void SetGraduatedBackground(int on);
  void SetColorMap(int index, float r, float g, float b, float a = 1.0f);
  void SetColorMap(int index, int r, int g, int b);
  // 1: the drawing area takes the keyboard focus when pressed (and on the space bar).
  void EnableSpaceFocus(int on) { spaceFocus_ = on; }
  // 1: the drawing area grows and shrinks with the window (the presenter sends UserResize);
  // 0, the default: it keeps the framebuffer's size.
  void SetResizable(int on) { resizable_ = on ? 1 : 0; }
  int GetResizable() const { return resizable_; }
  int GetSpaceFocus() const { return spaceFocus_; }

  // View operations that derived viewers redefine. The base Reframe fits the bounding
  // elements of the representations; ZoomIn / ZoomOut halve / double the framed window.
  virtual void Reframe();
  virtual void ZoomIn();
  virtual void ZoomOut();
  virtual void InterpretKeybdEvent(const char* eventName, XANKeybdEvent* data,
                                   XANNotification* notification, XANClientData clientData,
                                   int flags);
  virtual void UpdateLayout();
  static constexpr int kWheelNotches = 0, kWheelPixels = 1;
  // The base viewer does nothing with the wheel.
  virtual void InterpretWheel(double px, double py, double dx, double dy, int unit,
                              unsigned modifiers);
  // The drawing area is now width × height pixels; the base redraws.
  virtual void ViewResized(int width, int height);
  // A pan moved the pointer by (dx, dy) view pixels; the base does nothing.
  virtual void InterpretPan(double dx, double dy);
  // The pointer is at (px, py) with no button held (inside), or left the drawing area.
  virtual void InterpretPointer(double px, double py, bool inside);
  // 1: middle-button and space-bar drags pan (see above); 0, the default: they are gestures.
  void SetPanGestures(int on) { panGestures_ = on ? 1 : 0; }
  int GetPanGestures() const { return panGestures_; }
  bool IsSpaceHeld() const { return spaceHeld_; }
  bool IsPanning() const { return pressed_ && panning_; }

  // User input (the input driver and the presenter call these inside an event).
  static constexpr double kDragDistance = 3;
  void UserPress(double px, double py, XANMouseButton button = XANMouseButton::Left,
                 unsigned modifiers = 0);
  void UserDrag(double px, double py, unsigned modifiers = 0);
  void UserRelease(double px, double py, XANMouseButton button = XANMouseButton::None,
                   unsigned modifiers = 0);
  void UserDoubleClick(double px, double py, XANMouseButton button = XANMouseButton::Left,
                       unsigned modifiers = 0);
  void UserHover(double px, double py, unsigned modifiers = 0);
  void UserMove(double px, double py, unsigned modifiers = 0);
  void UserKey(const XANKeybdEvent& event);
  // Whether a gesture is running (pressed and not yet released).
  bool IsGestureRunning() const { return pressed_; }
  void UserResize(int width, int height);
  void UserLeave();
  void UserWheel(double px, double py, double dx, double dy, int unit, unsigned modifiers);

  const char* GetPresentationKind() const override { return "Viewer"; }

 private:
  XANViz2DViewer* inner_ = nullptr;
  XANDlgBlackBox* blackBox_ = nullptr;
  XANIndicator* indicator_ = nullptr;
  std::vector<XANDlgFrame*> iconFrames_;
  unsigned long viewerStyle_;
  int indicatorActive_ = 1;
  int spaceFocus_ = 0;
  int resizable_ = 0;
  int panGestures_ = 0;
  bool spaceHeld_ = false;
  bool panning_ = false;
  double panX_ = 0, panY_ = 0;  // the pointer at the pan's last move
  void Press(double px, double py, bool doubleClick, XANMouseButton button, unsigned modifiers);
  // The current gesture: who got the press, with which button, where.
  bool pressed_ = false;
  XANMouseButton pressButton_ = XANMouseButton::Left;
  double pressX_ = 0, pressY_ = 0;
  XANManipulator* pressManipulator_ = nullptr;
  int pressIndex_ = -1;
  bool pressOnIndicator_ = false;
  bool dragged_ = false;
};

// A viewer that makes its own inner viewer.
class XAN2DViewer : public XANViewer {
  XAN_DECLARE_CLASS(XAN2DViewer)
  XAN2DViewer(XANDialog* father, const XANString& identifier, unsigned long long dialogStyle,
              int width, int height, unsigned long viewerStyle = 0, int = 0);
  ~XAN2DViewer() override;
};
