// The view as the pointer and the window move it: one wheel turn, one pan move, one new view
// size, one redraw with the pixel grid; each timed as the user causes it, navigator open.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchHost.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/viewer/XAN2DIndication.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {

constexpr const char* kViewer = "Editor/Frame/Viewer";

// An editor on a photo-like picture at zoom z about its centre, with the navigator open.
bool SetUp(BenchHost& host, XANPixelImage* picture, int zoom) {
  if (!picture || !host.Launch(*picture) || !host.OpenNavigator()) return false;
  int w = 0, h = 0;
  picture->GetSize(w, h);
  XANApplication::Instance().RunEvent([&] { host.Viewer()->SetZoomAt(zoom, w / 2, h / 2); });
  return host.Viewer()->GetZoomFactor() == zoom;
}

// Ctrl+wheel at the pointer, a notch in and a notch out in turn (2:1 and 3:1).
void BM_WheelZoom(benchmark::State& state) {
  XANPixelImage* picture = MakePhotoPicture(static_cast<int>(state.range(0)));
  BenchHost host;
  if (!SetUp(host, picture, 2)) state.SkipWithError("the editor could not be set up");
  double notch = 1;
  for (auto _ : state) {
    host.Driver().Wheel(kViewer, 250.5, 200.5, 0, notch, XANModCtrl);
    notch = -notch;
  }
  if (picture) picture->Release();
}
BENCHMARK(BM_WheelZoom)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A wheel notch up, then down, at 2:1.
void BM_WheelScroll(benchmark::State& state) {
  XANPixelImage* picture = MakePhotoPicture(static_cast<int>(state.range(0)));
  BenchHost host;
  if (!SetUp(host, picture, 2)) state.SkipWithError("the editor could not be set up");
  double notch = 1;
  for (auto _ : state) {
    host.Driver().Wheel(kViewer, 250.5, 200.5, 0, notch);
    notch = -notch;
  }
  if (picture) picture->Release();
}
BENCHMARK(BM_WheelScroll)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One move of a middle-button pan at 2:1, 40 view pixels to and fro.
void BM_Pan(benchmark::State& state) {
  XANPixelImage* picture = MakePhotoPicture(static_cast<int>(state.range(0)));
  BenchHost host;
  XANInputDriver& d = host.Driver();
  if (!SetUp(host, picture, 2) || !d.Press(kViewer, 300.5, 200.5, XANMouseButton::Middle))
    state.SkipWithError("the editor could not be set up");
  double x = 300.5;
  for (auto _ : state) {
    x = x > 300 ? 260.5 : 340.5;
    d.Drag(kViewer, x, 200.5);
  }
  d.Release(kViewer, x, 200.5);
  if (picture) picture->Release();
}
BENCHMARK(BM_Pan)->Arg(512)->Arg(4096)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The baseline of a new view: a copy of an 1800 × 1000 view's framebuffer (one row taller).
void BM_ViewCopy(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(1800) * 1001 * 4;
  std::vector<unsigned char> from(bytes, 1), to(bytes, 2);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ViewCopy)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The window made larger: the view goes to 1800 × 1000 and is redrawn at 1:1 (back to the
// opening size between the events, untimed).
void BM_ResizeRedraw(benchmark::State& state) {
  XANPixelImage* picture = MakePhotoPicture(static_cast<int>(state.range(0)));
  BenchHost host;
  if (!SetUp(host, picture, 1)) state.SkipWithError("the editor could not be set up");
  for (auto _ : state) {
    host.Driver().ResizeView(kViewer, 1800, 1001);
    state.PauseTiming();
    host.Driver().ResizeView(kViewer, 600, 451);
    state.ResumeTiming();
  }
  if (picture) picture->Release();
}
BENCHMARK(BM_ResizeRedraw)->Arg(2000)->Arg(4096)->UseRealTime()->Unit(benchmark::kMicrosecond);

// A wheel notch at 16:1 with the grid off (0) and on (1).
void BM_GridRedraw(benchmark::State& state) {
  XANPixelImage* picture = MakePhotoPicture(2000);
  BenchHost host;
  if (!SetUp(host, picture, 16)) state.SkipWithError("the editor could not be set up");
  if (state.range(0))
    XANApplication::Instance().RunEvent([&] { host.Viewer()->SetGridShown(true); });
  double notch = 1;
  for (auto _ : state) {
    host.Driver().Wheel(kViewer, 250.5, 200.5, 0, notch);
    notch = -notch;
  }
  if (picture) picture->Release();
}
BENCHMARK(BM_GridRedraw)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
