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
  // The preview cases' view: 520 x 520 at the best zoom, where every side from 512 up is shown
  // 512 x 512 (1:1 at 512, 1:8 at 4096), so that sizes differ only in the picture.
  bool FitInSquareView();
  // The Brush with the three-pixel point, at 1:1: how the brush cases draw.
  bool ChooseBrushAtOneToOne();

  // The brush cases' stroke, one drag event an iteration of state (a benchmark::State, kept
  // a parameter so that the programs without Google Benchmark link this class too): the
  // pointer, pressed at (100, 100), moves 3 pixels an event back and forth between x 100 and
  // 400 (y following x) and is released at the end, modifiers held throughout.
  template <class State>
  void Scribble(State& state, unsigned modifiers = 0) {
    int x = 100, dx = 3;
    for (auto _ : state) {
      x += dx;
      if (x > 400 || x < 100) dx = -dx;
      DragTo(x, 100 + (x % 40), modifiers);
    }
    ReleaseAt(x, 100, modifiers);
  }
  // The preview cases' drag on a side x side picture, one event an iteration: the pointer
  // swings between two far points on multiples of side / 16 (which a reduced view reaches)
  // and is released at the end, modifiers held throughout.
  template <class State>
  void Swing(State& state, int side, unsigned modifiers = 0) {
    const int far[2][2] = {{side / 16 * 12, side / 16 * 8}, {side / 16 * 8, side / 16 * 12}};
    int i = 0;
    for (auto _ : state) {
      DragTo(far[i][0], far[i][1], modifiers);
      i ^= 1;
    }
    ReleaseAt(far[i][0], far[i][1], modifiers);
  }

 private:
  XANDlgDialog* window_ = nullptr;
  XANMMediaImageDlgEdit* editor_ = nullptr;
};

// Pictures for the cases: one colour, or a noisy photo-like one (smooth shading plus grain,
// opaque, repeatable).
XANPixelImage* MakeUniformPicture(int side, unsigned int rgba);
XANPixelImage* MakePhotoPicture(int side);
