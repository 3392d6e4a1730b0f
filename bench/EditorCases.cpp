// Interactive events of the editor, each timed as the user causes it: one input-driver call.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/Scaling.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANApplication.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {

constexpr unsigned int kWhite = 0xFFFFFFFFu;
constexpr int kAffirmative = 3;

// An in-cache reference: the picture copied into a buffer that already exists. The targets
// are stated on BM_MemoryFloor, which no cache can hold.
void BM_Memcpy(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * state.range(0) * 4;
  std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Memcpy)->Arg(512)->Arg(2000)->Arg(4096)->UseRealTime()->Unit(benchmark::kMillisecond);

// The machine's memory floor: a copy between two buffers each twice the last-level cache, so
// every pixel comes from and goes to memory whatever the neighbours do. bench/run divides its
// time by "pixels" for the floor per pixel.
void BM_MemoryFloor(benchmark::State& state) {
  const std::size_t bytes = FloorBufferBytes();
  std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["pixels"] = static_cast<double>(bytes) / 4;
}
BENCHMARK(BM_MemoryFloor)->UseRealTime()->Unit(benchmark::kMillisecond);

// The picture and view sizes an event case reports, for the per-pixel figures.
void CountPixels(benchmark::State& state, BenchHost& host, int side) {
  state.counters["pixels"] = static_cast<double>(side) * side;
  XANMMediaImage2DViewer* viewer = host.Viewer();
  state.counters["view_pixels"] =
      viewer ? static_cast<double>(viewer->GetWidth()) * viewer->GetHeight() : 0.0;
}

// One drag of the Line tool at the best zoom of the square view (see FitInSquareView), with
// the navigator open.
void BM_PreviewDrag(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeUniformPicture(side, kWhite);
  BenchHost host;
  if (!picture || !host.Launch(*picture) || !host.FitInSquareView() ||
      !host.ChooseTool("EditMode/Line") || !host.OpenNavigator() ||
      !host.PressAt(side / 4, side / 4)) {
    state.SkipWithError("the editor could not be set up");
  }
  host.Swing(state, side);
  CountPixels(state, host, side);
  if (picture) picture->Release();
}
BENCHMARK(BM_PreviewDrag)->Apply(Sides)->UseRealTime()->Unit(benchmark::kMillisecond);

// One drag of the Brush tool at 1:1: a short stroke segment.
void BM_BrushDrag(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeUniformPicture(side, kWhite);
  BenchHost host;
  const bool ready = picture && host.Launch(*picture) && host.ChooseBrushAtOneToOne();
  if (!ready || !host.PressAt(100, 100)) state.SkipWithError("the editor could not be set up");
  host.Scribble(state);
  CountPixels(state, host, side);
  if (picture) picture->Release();
}
BENCHMARK(BM_BrushDrag)->Apply(Sides)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What recording costs a Brush drag: two editors side by side, one keeping no history
// (XAN_HISTORY_BUDGET=0), dragged in turn event for event so that both meet the same load on a
// shared machine. The time is the editor with the history; the counter "history_ratio" is its
// time over the other's.
void BM_BrushDragHistoryCost(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeUniformPicture(side, kWhite);
  BenchHost with, without;
  bool ready = picture && with.Launch(*picture);
  ::setenv("XAN_HISTORY_BUDGET", "0", 1);
  ready = ready && without.Launch(*picture);
  ::unsetenv("XAN_HISTORY_BUDGET");
  for (BenchHost* host : {&with, &without}) {
    ready = ready && host->ChooseBrushAtOneToOne() && host->PressAt(100, 100);
  }
  if (!ready) state.SkipWithError("the editors could not be set up");
  using Clock = std::chrono::steady_clock;
  Clock::duration on{}, off{};
  int x = 100, dx = 3;
  for (auto _ : state) {
    x += dx;
    if (x > 400 || x < 100) dx = -dx;
    const Clock::time_point t0 = Clock::now();
    with.DragTo(x, 100 + (x % 40));
    const Clock::time_point t1 = Clock::now();
    without.DragTo(x, 100 + (x % 40));
    on += t1 - t0;
    off += Clock::now() - t1;
  }
  with.ReleaseAt(x, 100);
  without.ReleaseAt(x, 100);
  if (off.count() > 0) {
    state.counters["history_ratio"] =
        static_cast<double>(on.count()) / static_cast<double>(off.count());
  }
  if (picture) picture->Release();
}
BENCHMARK(BM_BrushDragHistoryCost)
    ->Arg(512)
    ->Arg(4096)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// A fill of a uniform picture (a click of the Fill tool). Between fills, Clear makes the
// picture uniform in the other colour again, untimed.
void BM_FloodFill(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeUniformPicture(side, kWhite);
  BenchHost host;
  if (!picture || !host.Launch(*picture) || !host.ChooseTool("EditMode/Fill")) {
    state.SkipWithError("the editor could not be set up");
  }
  for (auto _ : state) {
    host.ClickAt(side / 2, side / 2);
    state.PauseTiming();
    XANApplication::Instance().QueueAnswer(kAffirmative);
    host.Command("Clear");
    state.ResumeTiming();
  }
  CountPixels(state, host, side);
  if (picture) picture->Release();
}
BENCHMARK(BM_FloodFill)->Apply(Sides)->UseRealTime()->Unit(benchmark::kMillisecond);

// One Apply of the colour adjust dialog with brightness, contrast and gamma moved.
void BM_AdjustApply(benchmark::State& state) {
  constexpr const char* kDialog = "Editor/Frame/Color adjust";
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakePhotoPicture(side);
  BenchHost host;
  XANInputDriver& d = host.Driver();
  if (!picture || !host.Launch(*picture) || !host.Command("Brightness") ||
      !d.SetSliderValue("Editor/Frame/Color adjust/ColorAdjust/BrightnessSlider", 0.2) ||
      !d.SetSliderValue("Editor/Frame/Color adjust/ColorAdjust/ContrastSlider", 0.3) ||
      !d.SetSliderValue("Editor/Frame/Color adjust/ColorAdjust/GammaSlider", 1.4)) {
    state.SkipWithError("the colour adjust dialog could not be set up");
  }
  for (auto _ : state) d.PressApply(kDialog);
  d.PressCancel(kDialog);
  CountPixels(state, host, side);
  if (picture) picture->Release();
}
BENCHMARK(BM_AdjustApply)->Apply(Sides)->UseRealTime()->Unit(benchmark::kMillisecond);

// LaunchEditor until the editor is built, shown and its viewer drawn.
void BM_Launch(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakePhotoPicture(side);
  if (!picture) state.SkipWithError("no picture");
  for (auto _ : state) {
    state.PauseTiming();
    BenchHost* host = new BenchHost();
    state.ResumeTiming();
    if (picture && !host->Launch(*picture)) state.SkipWithError("LaunchEditor failed");
    state.PauseTiming();
    delete host;
    state.ResumeTiming();
  }
  state.counters["pixels"] = static_cast<double>(side) * side;
  if (picture) picture->Release();
}
BENCHMARK(BM_Launch)->Apply(Sides)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
