// Seeds for the ICO reader, made at run time from the shared test pictures (no icon is kept in
// the repository), so that every kind of picture an icon holds starts the corpus:
// - each BMP of 1, 4, 8, 24 or 32 bits a pixel with a plain 40-byte header and no compression
//   becomes the one picture of an icon (its header's height doubled, an AND mask added that
//   makes the left column transparent);
// - each PNG becomes the one picture of an icon as it is (a PNG picture);
// - each picture of at most 64 × 64 that can be read is written as an icon by our writer
//   (32-bit pictures with alpha, and every standard size below a square one).
//
//   make_ico_seeds <output folder> <picture>...

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"

namespace {

std::string ReadAll(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned U16(const std::string& s, std::size_t at) {
  return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8;
}
unsigned U32(const std::string& s, std::size_t at) { return U16(s, at) | U16(s, at + 2) << 16; }
void Put32(std::string& s, std::size_t at, unsigned v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An icon file of one picture: the directory, then the picture's bytes.
std::string Icon(const std::string& picture, int width, int height, int bpp) {
  std::string icon(6 + 16, '\0');
  icon[2] = 1;
  icon[4] = 1;
  icon[6] = static_cast<char>(width & 0xFF);
  icon[7] = static_cast<char>(height & 0xFF);
  icon[10] = 1;
  icon[12] = static_cast<char>(bpp);
  Put32(icon, 14, static_cast<unsigned>(picture.size()));
  Put32(icon, 18, 6 + 16);
  return icon + picture;
}

// The BMP's pixels as an icon picture, or "" when the file is not of a kind an icon holds.
std::string FromBmp(const std::string& bmp, int& width, int& height, int& bpp) {
  if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || U32(bmp, 14) != 40) return "";
  width = static_cast<int>(U32(bmp, 18));
  height = static_cast<int>(U32(bmp, 22));
  bpp = static_cast<int>(U16(bmp, 28));
  const unsigned offset = U32(bmp, 10);
  if (U32(bmp, 30) != 0 || width <= 0 || width > 256 || height <= 0 || height > 256 ||
      (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) || offset > bmp.size())
    return "";
  const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
  const std::size_t pixels = stride * height;
  if (bmp.size() - offset < pixels) return "";
  // Header and palette as they are, the height counting the mask too, then the pixels.
  std::string picture = bmp.substr(14, offset - 14) + bmp.substr(offset, pixels);
  Put32(picture, 8, static_cast<unsigned>(2 * height));
  const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  std::string mask(maskStride * height, '\0');
  for (int y = 0; y < height; ++y) mask[maskStride * y] = static_cast<char>(0x80);
  return picture + mask;
}

bool Save(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_ico_seeds <output folder> <picture>...\n");
    return 2;
  }
  int made = 0;
  for (int i = 2; i < argc; ++i) {
    std::string name = argv[i];
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const std::string out = std::string(argv[1]) + "/" + name;
    const std::string bytes = ReadAll(argv[i]);
    int width = 0, height = 0, bpp = 0;
    const std::string picture = FromBmp(bytes, width, height, bpp);
    if (!picture.empty() && Save(out + ".bmp.ico", Icon(picture, width, height, bpp))) ++made;
    if (bytes.size() > 8 && bytes.compare(1, 3, "PNG") == 0 &&
        Save(out + ".png.ico", Icon(bytes, 0, 0, 32)))
      ++made;
    XANPixelImage* read = XANMMediaImageFileManager::Read(argv[i]);
    if (read && read->GetWidth() <= 64 && read->GetHeight() <= 64 &&
        XANMMediaImageFileManager::Write(read, XANUnicodeString((out + ".ico").c_str()),
                                         XANMMediaImageFileManager::kICO) == 0)
      ++made;
    if (read) read->Release();
  }
  std::printf("%d ICO seeds in %s\n", made, argv[1]);
  return made > 0 ? 0 : 1;
}
