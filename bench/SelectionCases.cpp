// The floating piece: one drag event moving a pasted piece over a 4096 x 4096 picture at 1:4.
// BM_FloatingDrag/1 (a piece of one pixel) is the view's refresh and the event's own cost,
// BM_FloatingDrag/1000 adds the piece's pixels: bench/run holds their difference to three
// times the memory floor for the piece's pixels.

#include <benchmark/benchmark.h>

#include "bench/BenchHost.h"
#include "platform/image/XANPixelImage.h"
#include "platform/viewer/XANKeybdEvent.h"

namespace {

constexpr unsigned int kWhite = 0xFFFFFFFFu;

void BM_FloatingDrag(benchmark::State& state) {
  const int side = 4096, piece = static_cast<int>(state.range(0));
  XANPixelImage* picture = MakeUniformPicture(side, kWhite);
  XANPixelImage* pasted = MakePhotoPicture(piece);
  BenchHost host;
  bool ready = picture && pasted && host.Launch(*picture) && host.ChooseTool("EditMode/Select");
  host.SetZoom(-4);
  // Pasted at the top-left of the view (2400 x 1800 picture pixels): wholly on the picture.
  ready = ready && host.Driver().PutClipboardImage(*pasted) &&
          host.Driver().WindowKey("Editor", 'V', XANKeybdEvent::kCtrl);
  const int top = host.Viewer() ? 1800 - piece : 0;
  if (!ready || !host.PressAt(0, top)) state.SkipWithError("the editor could not be set up");
  int x = 0, dx = 4;
  for (auto _ : state) {
    x += dx;
    if (x > 400 || x < 4) dx = -dx;
    host.DragTo(x, top + (x % 16));
  }
  host.ReleaseAt(x, top);
  if (pasted) pasted->Release();
  if (picture) picture->Release();
}
BENCHMARK(BM_FloatingDrag)->Arg(1)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
