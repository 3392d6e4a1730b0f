// Undo and redo, each timed as the user causes it: one Ctrl+Z or Ctrl+Shift+Z through the
// input driver, alternately, so that every iteration moves the picture by one step.

#include <benchmark/benchmark.h>

#include "bench/BenchHost.h"
#include "platform/image/XANPixelImage.h"

namespace {

constexpr unsigned int kWhite = 0xFFFFFFFFu;
constexpr unsigned long kCtrl = 1, kCtrlShift = 3;

// Alternate undo and redo of the step the editor holds.
void UndoRedo(benchmark::State& state, BenchHost& host) {
  bool undo = true;
  for (auto _ : state) {
    host.Driver().WindowKey("Editor", 'Z', undo ? kCtrl : kCtrlShift);
    undo = !undo;
  }
}

// A fill of the whole picture (one step of every pixel), undone and redone.
void BM_UndoFill(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeUniformPicture(side, kWhite);
  BenchHost host;
  if (!picture || !host.Launch(*picture) || !host.ChooseTool("EditMode/Fill") ||
      !host.ClickAt(side / 2, side / 2)) {
    state.SkipWithError("the editor could not be set up");
  }
  UndoRedo(state, host);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * side * side);
  if (picture) picture->Release();
}
BENCHMARK(BM_UndoFill)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);

// One pixel drawn, undone and redone: what an undo costs besides its pixels (the view's
// refresh, the title, the buttons).
void BM_UndoDot(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeUniformPicture(side, kWhite);
  BenchHost host;
  if (!picture || !host.Launch(*picture) || !host.ChooseTool("EditMode/Brush") ||
      !host.ChooseTool("Brushes/Point1") || !host.ClickAt(side / 2, side / 2)) {
    state.SkipWithError("the editor could not be set up");
  }
  UndoRedo(state, host);
  if (picture) picture->Release();
}
BENCHMARK(BM_UndoDot)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);

// A Brush stroke of 100 events at 1:1, undone and redone: the cost follows the stroke, not
// the picture.
void BM_UndoStroke(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeUniformPicture(side, kWhite);
  BenchHost host;
  bool ready =
      picture && host.Launch(*picture) && host.ChooseBrushAtOneToOne() && host.PressAt(100, 100);
  for (int i = 1; ready && i < 99; ++i) ready = host.DragTo(100 + i * 3, 100 + (i * 7) % 200);
  if (!ready || !host.ReleaseAt(400, 300)) state.SkipWithError("the editor could not be set up");
  UndoRedo(state, host);
  if (picture) picture->Release();
}
BENCHMARK(BM_UndoStroke)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
