/*
 * Walks the TIFF structure inside an Exif segment to its orientation number, and copies a
 * picture's pixels into upright order for such a number. Damaged or foreign data gives 1, which
 * Upright takes as nothing to turn, so the result of FromSegment can be passed straight on.
 */
#include "platform/image/codec/XANExifOrientation.h"

#include <cstdint>
#include <cstring>

#include "platform/image/XANPixelImage.h"

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShort = 3;

struct Tiff {
  const unsigned char* data;
  std::size_t size;
  bool little;
  // Testing `at` against the size first keeps the subtraction from wrapping, so a wild offset from
  // the data gives false.
  bool U16(std::size_t at, std::uint16_t& v) const {
    if (at > size || size - at < 2) return false;
    v = little ? static_cast<std::uint16_t>(data[at] | data[at + 1] << 8)
               : static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
    return true;
  }
  bool U32(std::size_t at, std::uint32_t& v) const {
    std::uint16_t a, b;
    if (!U16(at, a) || !U16(at + 2, b)) return false;
    v = little ? (std::uint32_t{b} << 16 | a) : (std::uint32_t{a} << 16 | b);
    return true;
  }
};

}  // namespace

int XANExifOrientation::FromSegment(const unsigned char* data, std::size_t size) {
  static constexpr unsigned char kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
  // The 8 bytes asked for after the prefix are the TIFF header: byte order, the number 42 and the
  // directory's offset.
  if (!data || size < sizeof kExif + 8 || std::memcmp(data, kExif, sizeof kExif) != 0) return 1;
  Tiff tiff{data + sizeof kExif, size - sizeof kExif, false};
  if (tiff.data[0] == 'I' && tiff.data[1] == 'I') {
    tiff.little = true;
  } else if (!(tiff.data[0] == 'M' && tiff.data[1] == 'M')) {
    return 1;
  }
  std::uint16_t magic, count;
  std::uint32_t directory;
  if (!tiff.U16(2, magic) || magic != 42 || !tiff.U32(4, directory) ||
      !tiff.U16(directory, count)) {
    return 1;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    // Entries of 12 bytes follow the 2-byte count: with the directory at 8, entry 1 starts at 8 +
    // 2 + 12 = 22.
    const std::size_t entry = std::size_t{directory} + 2 + 12 * std::size_t{i};
    std::uint16_t tag, type, value;
    std::uint32_t n;
    if (!tiff.U16(entry, tag) || !tiff.U16(entry + 2, type) || !tiff.U32(entry + 4, n)) return 1;
    if (tag != kOrientationTag) continue;
    // A single 16-bit value sits in the entry itself, in the first two of the four bytes at offset
    // 8.
    if (type != kShort || n != 1 || !tiff.U16(entry + 8, value)) return 1;
    return value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

XANPixelImage* XANExifOrientation::Upright(XANPixelImage* stored, int orientation) {
  if (!stored) return nullptr;
  // The added reference lets the caller release the result and the stored picture separately,
  // whether or not a copy was made.
  if (orientation < 2 || orientation > 8) {
    stored->AddRef();
    return stored;
  }
  const int w = stored->GetWidth(), h = stored->GetHeight();
  const bool swap = orientation >= 5;
  const int uw = swap ? h : w, uh = swap ? w : h;
  XANPixelImage* upright = XANPixelImage::Create(uw, uh, XANPixelImage::kRGBA);
  if (!upright) return nullptr;
  const unsigned char* from = stored->GetPixelsToRead();
  unsigned char* to = upright->GetPixelsToModify();
  if (!from || !to) {
    upright->Release();
    return nullptr;
  }
  // Coordinates from the top-left corner, as the orientation is defined; row 0 of a picture
  // is its bottom row.
  for (int y = 0; y < uh; ++y) {
    unsigned char* row = to + static_cast<std::size_t>(uh - 1 - y) * uw * 4;
    for (int x = 0; x < uw; ++x) {
      // (sx, sy) is the stored pixel that lands on (x, y). With orientation 6 and a 4 x 3 picture,
      // the upright one is 3 x 4 and its top-left pixel comes from (0, 2), the stored bottom-left.
      int sx = x, sy = y;
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y;
          sy = x;
          break;
        case 6:
          sx = y;
          sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y;
          sy = h - 1 - x;
          break;
        default:
          sx = w - 1 - y;
          sy = x;
          break;  // 8
      }
      std::memcpy(row + 4 * x, from + 4 * (static_cast<std::size_t>(h - 1 - sy) * w + sx), 4);
    }
  }
  return upright;
}
