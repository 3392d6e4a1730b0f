#pragma once
// A host window for the benchmarks: launches editors as the host program does (LaunchEditor
// inside one event, then shows the editor) and acts on them through the user-input driver.

#include "platform/input/XANInputDriver.h"

class XANDlgDialog;
class XANMMediaImageDlgEdit;
class XANPixelImage;

class BenchHost {
 public:
  BenchHost();
  ~BenchHost();  // destroys the window with everything under it
  BenchHost(const BenchHost&) = delete;
  BenchHost& operator=(const BenchHost&) = delete;

  XANInputDriver& Driver() { return driver_; }
  // LaunchEditor on picture inside one event, then shows the editor; null when it failed.
  XANMMediaImageDlgEdit* Launch(const XANPixelImage& picture);
  // Zoom factor z (z:1 for z >= 1, 1:|z| for z <= -2) with pixel (0, 0) at the view's corner.
  void SetZoom(int zoom);
  // Gestures at picture pixels, on the editor's viewer.
  bool PressAt(int x, int y);
  bool DragTo(int x, int y);
  bool ReleaseAt(int x, int y);
  bool ClickAt(int x, int y);
  // A tool-bar button ("Line", "Brush", "Fill") or a command-bar button ("Clear").
  bool ChooseTool(const char* name);
  bool Command(const char* name);
  bool OpenNavigator();

 private:
  void ViewOf(int x, int y, double& vx, double& vy) const;

  XANDlgDialog* window_ = nullptr;
  XANInputDriver driver_;
  XANMMediaImageDlgEdit* editor_ = nullptr;
};

// Pictures for the cases: one colour, or a noisy photo-like one (smooth shading plus grain,
// opaque, repeatable).
XANPixelImage* MakeUniformPicture(int side, unsigned int rgba);
XANPixelImage* MakePhotoPicture(int side);
