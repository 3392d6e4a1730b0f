// The tools' events with the mouse's buttons and modifier keys: the brush and preview drags of
// EditorCases.cpp again, with the right button and Ctrl held (which change nothing the drag
// costs), so that bench/run can hold the gestures that carry them to the plain ones; and one
// drag of every tool of the tool table.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchHost.h"
#include "common/XANMMediaImageToolTable.h"
#include "platform/image/XANPixelImage.h"

namespace {

constexpr unsigned int kWhite = 0xFFFFFFFFu;
constexpr XANMouseButton kRight = XANMouseButton::Right;

// BM_PreviewDrag's events, with the right button and Ctrl.
void BM_PreviewDragButtons(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeUniformPicture(side, kWhite);
  BenchHost host;
  if (!picture || !host.Launch(*picture) || !host.FitInSquareView() ||
      !host.ChooseTool("EditMode/Line") || !host.OpenNavigator() ||
      !host.PressAt(side / 4, side / 4, kRight, XANModCtrl)) {
    state.SkipWithError("the editor could not be set up");
  }
  host.Swing(state, side, XANModCtrl);
  if (picture) picture->Release();
}
BENCHMARK(BM_PreviewDragButtons)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

// BM_BrushDrag's events, with the right button and Ctrl.
void BM_BrushDragButtons(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeUniformPicture(side, kWhite);
  BenchHost host;
  const bool ready = picture && host.Launch(*picture) && host.ChooseBrushAtOneToOne();
  if (!ready || !host.PressAt(100, 100, kRight, XANModCtrl)) {
    state.SkipWithError("the editor could not be set up");
  }
  host.Scribble(state, XANModCtrl);
  if (picture) picture->Release();
}
BENCHMARK(BM_BrushDragButtons)->Arg(512)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One drag event of a tool at 1:1 on a 512 x 512 picture (a fill: its click, between Clears
// of nothing: the same exact region each time, as the picture stays one colour and the fill
// paints it in the other).
void ToolDrag(benchmark::State& state, const XANMMediaImageTool* tool) {
  constexpr int kSide = 512;
  XANPixelImage* picture = MakeUniformPicture(kSide, kWhite);
  BenchHost host;
  bool ready = picture && host.Launch(*picture) &&
               host.ChooseTool((std::string("EditMode/") + tool->identifier).c_str());
  host.SetZoom(1);
  if (!ready || !host.PressAt(100, 100)) state.SkipWithError("the editor could not be set up");
  host.Scribble(state);
  if (picture) picture->Release();
}

// BM_ToolDrag/<identifier> for every offered tool of the table.
const bool kToolDragsRegistered = [] {
  for (int i = 0; i < XANMMediaImageToolTable::Count(); ++i) {
    const XANMMediaImageTool* tool = XANMMediaImageToolTable::At(i);
    if (!tool->offered) continue;
    benchmark::RegisterBenchmark((std::string("BM_ToolDrag/") + tool->identifier).c_str(), ToolDrag,
                                 tool)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
