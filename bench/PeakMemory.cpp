// rasterpad_peakmem: the editing runs whose peak resident memory bench/run checks. It launches
// an editor on a side × side picture (4096 unless given), opens the navigator, makes a number
// of preview drags of the Line tool (200 unless given) and commits the line; with --strokes
// first, it draws that many Brush strokes at 1:1 instead (each a step the history keeps).
// Then it prints
//   picture_bytes <bytes of one RGBA picture>
//   peak_bytes <the kernel's high-water mark of resident memory (VmHWM)>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/BenchHost.h"
#include "platform/image/XANPixelImage.h"

namespace {

long long PeakResidentBytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  char line[256];
  long long kib = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atoll(line + 6);
  }
  std::fclose(status);
  return kib < 0 ? -1 : kib * 1024;
}

}  // namespace

// Brush strokes of a few events each, over the part of the picture in view at 1:1.
int Strokes(BenchHost& host, int count) {
  int failures = !host.ChooseTool("EditMode/Brush") + !host.ChooseTool("Brushes/Square3");
  host.SetZoom(1);
  for (int i = 0; i < count; ++i) {
    const int x = 20 + (i * 37) % 540, y = 20 + (i * 53) % 400;
    failures += !host.PressAt(x, y);
    for (int j = 1; j <= 5; ++j) failures += !host.DragTo(x + j * 7, y + (j * j) % 30);
    failures += !host.ReleaseAt(x + 40, y + 10);
  }
  return failures;
}

int main(int argc, char** argv) {
  const bool strokes = argc > 1 && std::strcmp(argv[1], "--strokes") == 0;
  if (strokes) {
    --argc;
    ++argv;
  }
  const int side = argc > 1 ? std::atoi(argv[1]) : 4096;
  const int drags = argc > 2 ? std::atoi(argv[2]) : 200;
  if (side < 16 || drags < 0) {
    std::fprintf(stderr, "usage: rasterpad_peakmem [--strokes] [side [count]]\n");
    return 2;
  }
  XANPixelImage* picture = MakeUniformPicture(side, 0xFFFFFFFFu);
  if (!picture) {
    std::fprintf(stderr, "rasterpad_peakmem: no %d x %d picture\n", side, side);
    return 1;
  }
  int failures = 0;
  if (strokes) {
    BenchHost host;
    failures += !host.Launch(*picture);
    failures += Strokes(host, drags);
  } else {
    BenchHost host;
    failures += !host.Launch(*picture);
    failures += !host.ChooseTool("EditMode/Line");
    failures += !host.OpenNavigator();
    failures += !host.PressAt(side / 4, side / 4);
    for (int i = 0; i < drags; ++i) {
      const int step = side / 16;
      failures += !host.DragTo(step * (8 + i % 5), step * (12 - i % 7));
    }
    failures += !host.ReleaseAt(side / 2, side / 2);
  }
  picture->Release();
  if (failures) {
    std::fprintf(stderr, "rasterpad_peakmem: %d gestures were refused\n", failures);
    return 1;
  }
  std::printf("picture_bytes %lld\npeak_bytes %lld\n", static_cast<long long>(side) * side * 4,
              PeakResidentBytes());
  return 0;
}
