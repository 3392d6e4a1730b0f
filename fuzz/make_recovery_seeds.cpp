// Writes the seeds of the recovery reader: small recovery files of a few steps each (whole
// pictures, rectangles, a change of size), as the journal writes them.
//   make_recovery_seeds FOLDER
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/image/XANPixelImage.h"
#include "platform/services/XANRecoveryJournal.h"

namespace {

void Session(const std::string& path, int width, int height, int steps) {
  XANRecoveryJournal journal;
  const int key = 0;
  journal.Attach({&key}, path, "/seeds/picture.png", nullptr);
  XANPixelImage* picture = XANPixelImage::Create(width, height, XANPixelImage::kRGBA);
  if (!picture) return;
  for (int step = 0; step < steps; ++step) {
    if (step == 3) {  // a change of size
      picture->Release();
      picture = XANPixelImage::Create(height, width, XANPixelImage::kRGBA);
      if (!picture) return;
      std::swap(width, height);
    }
    const int x0 = step % width, y0 = (step * 3) % height;
    const int x1 = x0 + 1 + step % (width - x0), y1 = y0 + 1 + step % (height - y0);
    unsigned char* p = picture->GetPixelsToModify();
    for (int y = y0; y < y1; ++y) {
      std::memset(p + (static_cast<std::size_t>(y) * width + x0) * 4, 40 * step + 7,
                  static_cast<std::size_t>(x1 - x0) * 4);
    }
    journal.PictureChanged(&key, *picture, x0, y0, x1, y1, true);
  }
  picture->Release();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_recovery_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  Session(folder + "/one-step.recovery", 4, 3, 1);
  Session(folder + "/rectangles.recovery", 6, 5, 3);
  Session(folder + "/resized.recovery", 5, 3, 6);
  return 0;
}
