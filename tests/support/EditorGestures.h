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
  // Gestures at picture pixels.
  bool PressAt(int x, int y);
  bool DragTo(int x, int y);
  bool ReleaseAt(int x, int y);
  bool ClickAt(int x, int y);
  // A tool-bar radio button ("Line", "Point1", "Both", or with its group, "EditMode/Line")
  // or a command-bar button ("Clear"), by identifier.
  bool ChooseTool(const char* name);
  bool Command(const char* name);

 protected:
  XANInputDriver driver_;

 private:
  using Gesture = bool (XANInputDriver::*)(const char*, double, double);
  // The gesture at the view position of picture pixel (x, y).
  bool At(Gesture gesture, int x, int y);
};
