// Picture geometry: a quarter turn and a mirror of the whole picture, held by bench/run to the
// memory floor (BM_MemoryFloor) for as many pixels.

#include <benchmark/benchmark.h>

#include "bench/BenchHost.h"
#include "platform/image/XANPixelGeometry.h"
#include "platform/image/XANPixelImage.h"

namespace {

void BM_Rotate(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakePhotoPicture(side);
  if (!picture) state.SkipWithError("no picture");
  bool clockwise = true;
  for (auto _ : state) {
    XANPixelImage* turned = picture ? XANPixelGeometry::Rotate(*picture, clockwise) : nullptr;
    benchmark::DoNotOptimize(turned);
    if (turned) turned->Release();
    clockwise = !clockwise;
  }
  if (picture) picture->Release();
}
BENCHMARK(BM_Rotate)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Mirror(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakePhotoPicture(side);
  if (!picture) state.SkipWithError("no picture");
  for (auto _ : state) {
    if (picture) XANPixelGeometry::Mirror(*picture, 0, 0, side, side);
    benchmark::ClobberMemory();
  }
  if (picture) picture->Release();
}
BENCHMARK(BM_Mirror)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
