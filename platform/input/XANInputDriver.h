#pragma once
// The one door for user input. Tests act through it as a user would, and the front end turns
// real mouse, keyboard and window events into the same calls.
//
// Objects are found by their path of identifiers from the driver's root: "Editor/Frame/
// ToolBar/EditMode/Line". Each path element is matched among the children of the previous
// object (first match, in creation order); when no child matches, the element is searched
// depth first below it, so "Editor/Viewer" also finds "Editor/Frame/Viewer". Empty elements
// are skipped ("/Editor//Frame/" is "Editor/Frame"); the first element may name the root
// itself.
//
// Every call is one event: the action runs inside an event scope and the delayed
// destructions requested during it happen before the call returns. A call returns false and
// does nothing when the object is missing, of the wrong kind, not reachable (hidden or
// disabled, itself or a father up to its window) or read only, and for a combo line out of
// range or an empty file name. Dialog buttons are pressed whatever the style word shows (the
// style only tells the presenter which buttons to draw).
//
// Viewer gestures take drawing-area pixel coordinates: origin at the bottom-left corner of the
// drawing area, y up, continuous (the centre of pixel (i, j) is (i + 0.5, j + 0.5)). They go
// to the viewer of that path (an XANViewer, or the path of its drawing area).
// Kinds are told apart with dynamic_cast on the C++ classes (never IsAKindOf: module classes
// register XANBaseUnknown as their base meta-class).

#include <string>

#include "platform/base/XANString.h"
#include "platform/toolkit/XANDialog.h"
#include "platform/viewer/XAN2DIndication.h"

class XANCommand;
class XANDialog;
class XANKeybdEvent;
class XANPixelImage;
class XANViewer;

class XANInputDriver {
 public:
  explicit XANInputDriver(XANCommand* root = nullptr);  // null: the application's root

  XANDialog* Find(const char* path) const;
  template <class T>
  T* FindAs(const char* path) const {
    // C++ types, not meta-classes: module classes register XANBaseUnknown as their base
    // meta-class, so IsAKindOf would not see that they are dialogs.
    return dynamic_cast<T*>(Find(path));
  }
  // The path of an object from the root (tests' messages, the presenter).
  static std::string PathOf(const XANDialog* object, const XANCommand* root = nullptr);

  // Buttons: a push button is pressed, a radio button selected.
  bool Click(const char* path);
  bool SetSliderValue(const char* path, double value, bool release = true);
  bool SetSpinnerValue(const char* path, double value);
  bool SelectComboLine(const char* path, int index);
  bool TypeText(const char* path, const char* text);
  bool ScrollTo(const char* path, int position, bool release = true);
  // Dialog windows.
  bool PressOK(const char* path);
  bool PressCancel(const char* path);
  bool PressApply(const char* path);
  bool CloseWindow(const char* path);
  // A file dialog: choose this name or path and confirm.
  bool ChooseFile(const char* path, const char* nameOrPath);
  // A file dialog: pick the filter at index (-1: one outside the object's list).
  bool ChooseFilter(const char* path, int index);

  // Viewer gestures (see above). Each carries a mouse button (that of the press; a release
  // ends the gesture whatever its button) and modifier bits (XANModShift, XANModCtrl,
  // XANModAlt); without them a gesture is a plain left-button one. Click is press + release
  // at one place; DoubleClick is a click followed by a second click that the viewer reports
  // as a double click (manipulators get activate, then edit; the background indicator a
  // gesture, then edit): UserPress, UserRelease, UserDoubleClick, all in one event. Hover is
  // a pointer move with no button held.
  bool Press(const char* viewerPath, double x, double y,
             XANMouseButton button = XANMouseButton::Left, unsigned modifiers = 0);
  bool Drag(const char* viewerPath, double x, double y, unsigned modifiers = 0);
  bool Release(const char* viewerPath, double x, double y, unsigned modifiers = 0);
  bool ClickAt(const char* viewerPath, double x, double y,
               XANMouseButton button = XANMouseButton::Left, unsigned modifiers = 0);
  bool DoubleClickAt(const char* viewerPath, double x, double y,
                     XANMouseButton button = XANMouseButton::Left, unsigned modifiers = 0);
  bool Hover(const char* viewerPath, double x, double y, unsigned modifiers = 0);
  // Keys (XANKeybdEvent codes): key 0x400000 zoom in (+), 0x700000 zoom out (-), 0x800000 up,
  // 0x900000 left, 0xA00000 down, 0xB00000 right, other keys their character code (letters
  // upper case, 0x1B Escape); modifier 0 none, 1 Ctrl, 2 Shift. One key press (type 1),
  // fourth word 3 for a first press, 2 for an auto-repeat.
  bool Key(const char* viewerPath, unsigned long key, unsigned long modifier = 0,
           bool autoRepeat = false);

  // A key let go (type 2), as the space bar that ends a space-drag pan.
  bool KeyRelease(const char* viewerPath, unsigned long key, unsigned long modifier = 0);
  bool Leave(const char* viewerPath);
  // The drawing area of the viewer takes a new size (the window was resized).
  bool ResizeView(const char* viewerPath, int width, int height);
  // A wheel turn of notches (positive y away from the user, positive x to the left; a
  // notch is one detent of a mouse wheel, fine wheels send fractions) at a drawing-area
  // position, with modifier bits (XANModShift, XANModCtrl).
  bool Wheel(const char* viewerPath, double x, double y, double notchesX, double notchesY,
             unsigned modifiers = 0);
  // A touchpad scroll of view pixels, in the wheel's directions.
  bool WheelPixels(const char* viewerPath, double x, double y, double pixelsX, double pixelsY,
                   unsigned modifiers = 0);
  // The same gestures on a viewer object, as a window system reports them (the front end's
  // calls): press and release of one button, every pointer move (a drag past the jitter
  // distance while a gesture runs, a hover otherwise: XANViewer::UserMove), a double click,
  // a key. False when the viewer is gone or not reachable.
  bool Press(XANViewer* viewer, double x, double y, XANMouseButton button, unsigned modifiers);
  bool Move(XANViewer* viewer, double x, double y, unsigned modifiers);
  bool Release(XANViewer* viewer, double x, double y, XANMouseButton button, unsigned modifiers);
  bool DoubleClick(XANViewer* viewer, double x, double y, XANMouseButton button,
                   unsigned modifiers);
  bool Key(XANViewer* viewer, const XANKeybdEvent& event);
  // A key pressed in a window where no control takes it (a shortcut: Ctrl+Z is key 'Z' with
  // modifier 1, Ctrl+Shift+Z modifier 3): XANDlgDialog::UserKey on the window of that path
  // (the path may name any object inside it).
  bool WindowKey(const char* path, unsigned long key, unsigned long modifier = 0);
  // The path of the window in front (the one shown or raised last); "" when none.
  std::string FrontWindow() const;
  bool ResizeView(XANViewer* viewer, int width, int height);
  // The pointer left the drawing area.
  bool Leave(XANViewer* viewer);
  // unit: XANViewer::kWheelNotches or kWheelPixels.
  bool Wheel(XANViewer* viewer, double x, double y, double dx, double dy, int unit,
             unsigned modifiers);

  // Answers for the next blocking questions (XANApplication::QueueAnswer).
  void Answer(int answer);
  // The answer, by its label, for the next question a host asks with answers of its own
  // (XANChoices::Queue).
  void Choose(const char* answer);
  // Another program puts a picture on the clipboard (false when it cannot be copied), or
  // reads the one there (a new picture the caller releases; null when it holds none).
  bool PutClipboardImage(const XANPixelImage& picture);
  XANPixelImage* ReadClipboardImage() const;

 private:
  XANViewer* FindViewer(const char* path) const;
  static XANViewer* Usable(XANViewer* viewer);
  XANCommand* root_;
};
