#pragma once
// What a user does to an editor, given in picture pixels: each gesture lands on the centre of
// the view pixel that shows the picture pixel at the viewer's zoom and origin, through the
// user-input driver on "Editor/Frame/Viewer"; tools and commands are the bars' buttons. The
// hosts of the tests and of the benchmarks both act through it.

#include "platform/input/XANInputDriver.h"

class XANMMediaImage2DViewer;

class EditorGestures {
 public:
  virtual ~EditorGestures() = default;

  XANInputDriver& Driver() { return driver_; }
  // The viewer of the editor acted on, or null.
  virtual XANMMediaImage2DViewer* Viewer() const = 0;

  // Sets the viewer's zoom factor (z:1 for z >= 1, 1:|z| for z <= -2) with the view's
  // bottom-left corner on picture pixel (0, 0), inside one event.
  void SetZoom(int zoom);
  // Drawing-area position (pixel centre) that shows picture pixel (x, y) at the current zoom
  // and origin; for a reduction, x and y should be multiples of the factor.
  void ViewOf(int x, int y, double& vx, double& vy) const;
  // Gestures at picture pixels, with a button and modifier bits (XANModShift, XANModCtrl,
  // XANModAlt); plain left-button ones by default. A drag and a release belong to the
  // gesture of the press.
  bool PressAt(int x, int y, XANMouseButton button = XANMouseButton::Left, unsigned modifiers = 0);
  bool DragTo(int x, int y, unsigned modifiers = 0);
  bool ReleaseAt(int x, int y, unsigned modifiers = 0);
  bool ClickAt(int x, int y, XANMouseButton button = XANMouseButton::Left, unsigned modifiers = 0);
  bool DoubleClickAt(int x, int y, XANMouseButton button = XANMouseButton::Left,
                     unsigned modifiers = 0);
  bool HoverAt(int x, int y, unsigned modifiers = 0);
  // A key in the viewer (XANKeybdEvent codes; modifier 0 none, 1 Ctrl, 2 Shift).
  bool Key(unsigned long key, unsigned long modifier = 0);
  // A tool-bar radio button ("Line", "Point1", "Both", or with its group, "EditMode/Line")
  // or a command-bar button ("Clear"), by identifier.
  bool ChooseTool(const char* name);
  bool Command(const char* name);

 protected:
  XANInputDriver driver_;

 private:
  // The gesture at the view position of picture pixel (x, y).
  template <class Gesture>
  bool At(int x, int y, Gesture gesture) {
    double vx, vy;
    ViewOf(x, y, vx, vy);
    return gesture(vx, vy);
  }
};
