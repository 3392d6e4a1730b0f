// Seeds for the JPEG reader, made at run time from the shared test pictures (no JPEG is kept
// in the repository): every picture given that can be read is written as a JPEG into the
// output folder, in colour at two qualities and in grey.
//
//   make_jpeg_seeds <output folder> <picture>...

#include <cstdio>
#include <string>

#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_jpeg_seeds <output folder> <picture>...\n");
    return 2;
  }
  static const char* const kOptions[] = {"quality=90", "quality=20", "grey"};
  int made = 0;
  for (int i = 2; i < argc; ++i) {
    XANPixelImage* picture = XANMMediaImageFileManager::Read(argv[i]);
    if (!picture) continue;
    std::string name = argv[i];
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    for (int k = 0; k < 3; ++k) {
      const std::string out = std::string(argv[1]) + "/" + name + "." + std::to_string(k) + ".jpg";
      if (XANMMediaImageFileManager::Write(picture, out, XANMMediaImageFileManager::kJPEG,
                                           kOptions[k]) == 0) {
        ++made;
      }
    }
    picture->Release();
  }
  std::printf("%d JPEG seeds in %s\n", made, argv[1]);
  return made > 0 ? 0 : 1;
}
