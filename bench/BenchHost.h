#pragma once
// A host window for the benchmarks: launches editors as the host program does (LaunchEditor
// inside one event, then shows the editor) and acts on them through the user-input driver.

#include "tests/support/EditorGestures.h"

class XANDlgDialog;
class XANMMediaImage2DViewer;
class XANMMediaImageDlgEdit;
class XANPixelImage;

class BenchHost : public EditorGestures {
 public:
  BenchHost();
  ~BenchHost() override;  // destroys the window with everything under it
  BenchHost(const BenchHost&) = delete;
  BenchHost& operator=(const BenchHost&) = delete;

  // LaunchEditor on picture inside one event, then shows the editor; null when it failed.
  XANMMediaImageDlgEdit* Launch(const XANPixelImage& picture);
  XANMMediaImage2DViewer* Viewer() const override;
  bool OpenNavigator();

 private:
  XANDlgDialog* window_ = nullptr;
  XANMMediaImageDlgEdit* editor_ = nullptr;
};

// Pictures for the cases: one colour, or a noisy photo-like one (smooth shading plus grain,
// opaque, repeatable).
XANPixelImage* MakeUniformPicture(int side, unsigned int rgba);
XANPixelImage* MakePhotoPicture(int side);
