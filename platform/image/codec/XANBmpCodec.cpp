/*
 * Converts between BMP data in memory and RGBA pictures whose row 0 is the bottom row. Reading
 * goes in stages: ParseHeader fills a Header and refuses inconsistent files, Read checks the
 * memory budget and the amount of pixel data, ReadPalette and the Channel objects prepare the
 * colours, and DecodeRow or DecodeRle fills the picture. The row decoder has no bounds checks of
 * its own and depends on the earlier stages having run. Writing produces a single form, 32 bits a
 * pixel with alpha, through an already opened XANAtomicFileWriter; committing is left to the
 * caller.
 */
#include "platform/image/codec/XANBmpCodec.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/image/XANPixelImage.h"
#include "platform/image/codec/XANAtomicFileWriter.h"
#include "platform/image/codec/XANImageCodecStatus.h"

namespace {

constexpr const char* kEndsEarly = "the file ends early";
constexpr const char* kNoMemory = "there is not enough memory for the picture";

using U8 = unsigned char;

// BMP numbers are little-endian; reading them byte by byte works at any alignment and on any byte
// order.
std::uint32_t U16(const U8* p) { return p[0] | p[1] << 8; }
std::uint32_t U32(const U8* p) {
  // The top byte is widened to unsigned first, since a value of 128 or more shifted by 24 does not
  // fit in an int.
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// Keeps the bit pattern, so 0xFFFFFFFF becomes -1; top-down files store such negative heights.
std::int32_t S32(const U8* p) { return static_cast<std::int32_t>(U32(p)); }

void Put16(U8* p, std::uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
}
void Put32(U8* p, std::uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
  p[2] = (v >> 16) & 0xFF;
  p[3] = (v >> 24) & 0xFF;
}

enum Compression : std::uint32_t {
  kRGB = 0,
  kRLE8 = 1,
  kRLE4 = 2,
  kBitFields = 3,
  kJPEG = 4,
  kPNG = 5,
  kAlphaBitFields = 6
};

// One channel of a bit-field pixel, scaled to 0..255 with rounding (so that a full field is
// 255 whatever its width).
struct Channel {
  // shift is the number of zero bits below the field and max the field's largest value: mask
  // 0x7C00 gives shift 10 and max 31. A zero mask leaves max at 0, which marks the channel as
  // absent.
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint64_t max = 0;
  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1u)) ++shift;
    max = m >> shift;
  }
  // Adding max / 2 rounds to nearest: with max 31, a field of 16 gives (4080 + 15) / 31 = 132 and
  // 31 gives 255. The sum is 64 bits wide because a mask may cover all 32 bits. For a missing
  // channel the caller picks the value: 0 for colours, 255 for alpha.
  U8 Get(std::uint32_t pixel, U8 absent) const {
    if (!max) return absent;
    const std::uint64_t v = (pixel & mask) >> shift;
    return static_cast<U8>((v * 255 + max / 2) / max);
  }
};

// Filled by ParseHeader; the defaults stand for fields that a short header does not contain.
// Offsets count from the start of the file.
struct Header {
  long long width = 0, height = 0;  // height < 0: top-down
  int bpp = 0;
  std::uint32_t compression = kRGB;
  std::uint32_t colorsUsed = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  bool hasMasks = false;
  std::size_t paletteStart = 0;
  int paletteEntrySize = 4;
  std::size_t dataOffset = 0;
};

bool ParseHeader(const U8* d, std::size_t size, Header& h, XANImageCodecStatus& status) {
  // 14 bytes of file header plus the 4 that give the size of the header after it.
  if (size < 18) return status.FailPlain(kEndsEarly, "truncated BMP header");
  h.dataOffset = U32(d + 10);
  const std::uint32_t hsize = U32(d + 14);
  const bool os2v1 = hsize == 12;
  const bool windows = hsize == 40 || hsize == 52 || hsize == 56 || hsize == 108 || hsize == 124;
  // Sizes 40, 52 and 56 also lie in this range but count as Windows headers.
  const bool os2v2 = !windows && hsize >= 16 && hsize <= 64;
  if (!os2v1 && !windows && !os2v2) return status.Fail("unknown BMP header size %u", hsize);
  // size is at least 18 here, so the subtraction cannot wrap.
  if (size - 14 < hsize) return status.FailPlain(kEndsEarly, "truncated BMP header");
  const U8* ih = d + 14;
  int planes;
  if (os2v1) {
    h.width = U16(ih + 4);
    h.height = U16(ih + 6);
    planes = static_cast<int>(U16(ih + 8));
    h.bpp = static_cast<int>(U16(ih + 10));
    h.paletteEntrySize = 3;
  } else {
    h.width = S32(ih + 4);
    h.height = S32(ih + 8);
    planes = static_cast<int>(U16(ih + 12));
    h.bpp = static_cast<int>(U16(ih + 14));
    // An OS/2 2.x header may stop after any field: one of 16 bytes ends with the bit count and
    // keeps the default of no compression and a full palette.
    if (hsize >= 20) h.compression = U32(ih + 16);
    if (hsize >= 36) h.colorsUsed = U32(ih + 32);
  }
  std::size_t afterHeader = 14 + hsize;
  if (os2v2 && h.compression != kRGB && h.compression != kRLE8 && h.compression != kRLE4)
    return status.Fail("unsupported OS/2 BMP compression %u", h.compression);
  if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
    h.hasMasks = true;
    const std::size_t count = h.compression == kAlphaBitFields ? 4 : 3;
    // Headers of 52 bytes or more hold the masks themselves, with alpha from 56 bytes on. After a
    // 40-byte header they follow as separate words: three masks occupy bytes 54 to 65 and the
    // palette starts at 66.
    if (hsize >= 52) {
      for (std::size_t i = 0; i < 3; ++i) h.masks[i] = U32(ih + 40 + 4 * i);
      if (hsize >= 56) h.masks[3] = U32(ih + 52);
    } else {
      if (size - afterHeader < 4 * count)
        return status.FailPlain(kEndsEarly, "truncated BMP bit masks");
      for (std::size_t i = 0; i < count; ++i) h.masks[i] = U32(d + afterHeader + 4 * i);
      afterHeader += 4 * count;
    }
  }
  h.paletteStart = afterHeader;
  // Such files leave the bit count 0: what they hold is said before it is checked.
  if (h.compression == kJPEG || h.compression == kPNG)
    return status.FailPlain("BMP pictures holding a JPEG or PNG are not supported",
                            "BMP with an embedded JPEG or PNG (compression %u)", h.compression);
  // From here on the fields are checked against each other, so the decoders can rely on a known
  // bit count that suits the compression.
  if (planes != 1) return status.Fail("bad BMP plane count %d", planes);
  if (h.bpp != 1 && h.bpp != 2 && h.bpp != 4 && h.bpp != 8 && h.bpp != 16 && h.bpp != 24 &&
      h.bpp != 32)
    return status.Fail("bad BMP bit count %d", h.bpp);
  switch (h.compression) {
    case kRGB:
      break;
    case kRLE8:
      if (h.bpp != 8) return status.Fail("RLE8 needs 8 bits a pixel, not %d", h.bpp);
      break;
    case kRLE4:
      if (h.bpp != 4) return status.Fail("RLE4 needs 4 bits a pixel, not %d", h.bpp);
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (h.bpp != 16 && h.bpp != 32) return status.Fail("bit fields with %d bits a pixel", h.bpp);
      break;
    default:
      return status.Fail("unknown BMP compression %u", h.compression);
  }
  if (h.width <= 0) return status.Fail("bad BMP width %lld", h.width);
  // INT32_MIN is refused because its positive counterpart does not fit in the int that Read passes
  // to Create.
  if (h.height == 0 || h.height == INT32_MIN) return status.Fail("bad BMP height %lld", h.height);
  // DecodeRle fills rows from the bottom up and does not look at the sign of the height.
  if (h.height < 0 && (h.compression == kRLE8 || h.compression == kRLE4))
    return status.Fail("compressed BMP cannot be top-down");
  // ReadPalette subtracts paletteStart from dataOffset, and the decoders subtract dataOffset from
  // size; both rely on this order.
  if (h.dataOffset < h.paletteStart || h.dataOffset >= size)
    return status.Fail("BMP pixel data offset %zu outside the file", h.dataOffset);
  return true;
}

// The palette as RGBA words (4 bytes each, alpha 255); entries past the file's palette are
// opaque black.
bool ReadPalette(const U8* d, const Header& h, U8 palette[256][4], XANImageCodecStatus& status) {
  std::memset(palette, 0, 256 * 4);
  for (int i = 0; i < 256; ++i) palette[i][3] = 255;
  // Pixels above 8 bits hold their colours directly and do not use the table.
  if (h.bpp > 8) return true;
  const std::size_t limit = std::size_t{1} << h.bpp;
  // A count of 0 in the header means the full palette for the bit depth.
  std::size_t count = h.colorsUsed ? h.colorsUsed : limit;
  if (count > limit) count = limit;
  // The palette can be no longer than the gap before the pixels: with 4-byte entries from 54 and
  // pixels at 118 there is room for 64 / 4 = 16, whatever the header claims.
  const std::size_t available = (h.dataOffset - h.paletteStart) / h.paletteEntrySize;
  if (count > available) count = available;
  if (count == 0) return status.Fail("BMP palette missing");
  for (std::size_t i = 0; i < count; ++i) {
    const U8* e = d + h.paletteStart + i * h.paletteEntrySize;
    // The file stores blue, green, red; a fourth byte, if present, is ignored and alpha stays 255.
    palette[i][0] = e[2];
    palette[i][1] = e[1];
    palette[i][2] = e[0];
  }
  return true;
}

// Converts one uncompressed row to RGBA. The caller guarantees a complete source row and room for
// 4 * width bytes in out.
void DecodeRow(const U8* s, const Header& h, const U8 palette[256][4], const Channel ch[4],
               U8* out) {
  const long long w = h.width;
  switch (h.bpp) {
    case 1:
    case 2:
    case 4:
    case 8: {
      const int bpp = h.bpp, perByte = 8 / bpp, maskBits = (1 << bpp) - 1;
      for (long long x = 0; x < w; ++x) {
        // The leftmost pixel sits in the highest bits: at 4 bits a pixel, x = 0 shifts by 4 and x
        // = 1 by 0; at 1 bit, x = 0 shifts by 7. An index is at most 255, so it always falls
        // inside the table.
        const int shift = 8 - bpp * (1 + static_cast<int>(x % perByte));
        const int index = (s[x / perByte] >> shift) & maskBits;
        std::memcpy(out + 4 * x, palette[index], 4);
      }
      break;
    }
    case 24:
      for (long long x = 0; x < w; ++x, s += 3) {
        U8* o = out + 4 * x;
        o[0] = s[2];
        o[1] = s[1];
        o[2] = s[0];
        o[3] = 255;
      }
      break;
    default:
      for (long long x = 0; x < w; ++x) {
        // Only 16 and 32 bits get here; Read has set up the channels for both.
        const std::uint32_t px = h.bpp == 16 ? U16(s + 2 * x) : U32(s + 4 * x);
        U8* o = out + 4 * x;
        o[0] = ch[0].Get(px, 0);
        o[1] = ch[1].Get(px, 0);
        o[2] = ch[2].Get(px, 0);
        o[3] = ch[3].Get(px, 255);
      }
      break;
  }
}

// Runs a small command stream from the bottom row upwards, two bytes at a time: a count with a
// value, or a zero count with an escape code. Between commands x <= width and p <= size hold,
// which keeps the subtractions below from wrapping. It ends at the end code or once the rows are
// full; data that stops before either is an error.
bool DecodeRle(const U8* d, std::size_t size, const Header& h, const U8 palette[256][4],
               XANPixelImage* image, XANImageCodecStatus& status) {
  const long long w = h.width, ht = h.height;
  U8* pixels = image->GetPixelsToModify();
  const bool rle4 = h.compression == kRLE4;
  long long x = 0, y = 0;
  std::size_t p = h.dataOffset;
  // Runs that leave their row and moves that leave the picture are corrupt data (and the
  // classic way to attack a decoder): the file is refused.
  auto put = [&](int index) {
    // No check here: each run is compared with the room left in its row before the first put.
    std::memcpy(pixels + 4 * (y * w + x), palette[index], 4);
    ++x;
  };
  while (y < ht) {
    if (size - p < 2) return status.FailPlain(kEndsEarly, "BMP RLE data ends early");
    const int n = d[p], v = d[p + 1];
    p += 2;
    if (n > 0) {
      if (n > w - x) return status.Fail("BMP RLE run leaves its row");
      // In RLE4 the value holds two colours used in turn, high half first: count 5 with 0x3A gives
      // 3, A, 3, A, 3.
      for (int k = 0; k < n; ++k) put(rle4 ? ((k & 1) ? v & 15 : v >> 4) : v);
    } else if (v == 0) {
      // Escape 0 ends the row, wherever x stands.
      x = 0;
      ++y;
    } else if (v == 1) {
      return true;
    } else if (v == 2) {
      if (size - p < 2) return status.FailPlain(kEndsEarly, "BMP RLE data ends early");
      // Escape 2 moves right and up without writing the pixels it skips.
      x += d[p];
      y += d[p + 1];
      p += 2;
      // Landing exactly on the start of the row past the last is allowed; the loop then ends
      // normally.
      if (x > w || y > ht || (y == ht && x > 0))
        return status.Fail("BMP RLE move leaves the picture");
    } else {
      // Codes from 3 up give the number of pixels that follow unpacked, padded to an even number
      // of bytes: 5 pixels in RLE4 take 3 bytes, padded to 4.
      const std::size_t bytes = rle4 ? (v + 1) / 2 : v, padded = bytes + (bytes & 1);
      if (size - p < bytes) return status.FailPlain(kEndsEarly, "BMP RLE data ends early");
      if (v > w - x) return status.Fail("BMP RLE run leaves its row");
      for (int k = 0; k < v; ++k)
        put(rle4 ? ((k & 1) ? d[p + k / 2] & 15 : d[p + k / 2] >> 4) : d[p + k]);
      // The padding byte may be missing at the very end of the data, so the step stops at size.
      p += size - p < padded ? size - p : padded;
    }
  }
  return true;  // rows past the top are ignored
}

}  // namespace

bool XANBmpCodec::HasSignature(const unsigned char* data, std::size_t size) {
  return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

XANPixelImage* XANBmpCodec::Read(const unsigned char* d, std::size_t size,
                                 XANImageCodecStatus& status) {
  Header h;
  if (!ParseHeader(d, size, h, status)) return nullptr;
  const long long rows = h.height < 0 ? -h.height : h.height;
  // Both factors are below 2^31, so the product with 4 fits in 64 bits. It is compared with the
  // budget before anything is allocated.
  const unsigned long long bytes =
      static_cast<unsigned long long>(h.width) * static_cast<unsigned long long>(rows) * 4;
  if (bytes > XANPixelImage::GetMemoryBudget()) {
    status.TooBig(static_cast<unsigned long long>(h.width), static_cast<unsigned long long>(rows));
    return nullptr;
  }
  const bool rle = h.compression == kRLE8 || h.compression == kRLE4;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 words, so 16 bytes.
  const unsigned long long rowBytes =
      (static_cast<unsigned long long>(h.width) * h.bpp + 31) / 32 * 4;
  // ParseHeader refuses a height of 0 (the analyzer does not see through status.Fail).
  // NOLINTNEXTLINE(clang-analyzer-core.DivideZero)
  if (!rle && rowBytes > (size - h.dataOffset) / static_cast<unsigned long long>(rows)) {
    // Rounding the quotient down loses nothing, as rowBytes is whole: it fits exactly when rows *
    // rowBytes bytes are present. RLE data has no fixed length, so DecodeRle checks it on the way.
    status.FailPlain(kEndsEarly,
                     "BMP pixel data truncated (%llu rows of %llu bytes, %zu bytes present)",
                     static_cast<unsigned long long>(rows), rowBytes, size - h.dataOffset);
    return nullptr;
  }
  U8 palette[256][4];
  if (!ReadPalette(d, h, palette, status)) return nullptr;
  Channel ch[4];
  if (h.bpp == 16 || h.bpp == 32) {
    std::uint32_t m[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    // Without usable colour masks the standard layouts apply, 5-5-5 or 8-8-8. Alpha is then
    // cleared too, so the spare bits are ignored and the picture is opaque.
    if (!h.hasMasks || (m[0] | m[1] | m[2]) == 0) {
      if (h.bpp == 16) {
        m[0] = 0x7C00;
        m[1] = 0x03E0;
        m[2] = 0x001F;
      } else {
        m[0] = 0x00FF0000;
        m[1] = 0x0000FF00;
        m[2] = 0x000000FF;
      }
      m[3] = 0;
    }
    // A 16-bit pixel has no upper half; mask bits there would inflate the channel's maximum and
    // darken the result.
    if (h.bpp == 16)
      for (auto& v : m) v &= 0xFFFF;
    for (int i = 0; i < 4; ++i) ch[i] = Channel(m[i]);
  }
  XANPixelImage* image = XANPixelImage::Create(static_cast<int>(h.width), static_cast<int>(rows),
                                               XANPixelImage::kRGBA);
  if (!image) {
    status.FailPlain(kNoMemory, "cannot allocate a %lld x %lld picture", h.width, rows);
    return nullptr;
  }
  if (rle) {
    if (!DecodeRle(d, size, h, palette, image, status)) {
      // A partly decoded picture is not handed out.
      image->Release();
      return nullptr;
    }
    return image;
  }
  U8* pixels = image->GetPixelsToModify();
  const std::size_t stride = static_cast<std::size_t>(h.width) * 4;
  for (long long i = 0; i < rows; ++i) {
    // For a top-down file of 3 rows, the first row in the file goes to row 2, the top one.
    const long long y = h.height < 0 ? rows - 1 - i : i;  // row 0 is the bottom row
    DecodeRow(d + h.dataOffset + i * rowBytes, h, palette, ch, pixels + y * stride);
  }
  return image;
}

int XANBmpCodec::Write(const XANPixelImage* rgba, XANAtomicFileWriter& out,
                       XANImageCodecStatus& status) {
  const int w = rgba->GetWidth(), h = rgba->GetHeight();
  const unsigned long long pixelBytes = static_cast<unsigned long long>(w) * h * 4;
  constexpr std::uint32_t kHeaders = 14 + 108;
  // The file size field has 32 bits and must hold the pixels plus 122 bytes of headers. Checked
  // before the first write, so such a picture leaves no output.
  if (pixelBytes + kHeaders > 0xFFFFFFFFull) {
    status.Fail("picture too large for a BMP file");
    return -5;
  }
  // Zeroed, so the fields not set below are 0.
  U8 head[kHeaders] = {};
  head[0] = 'B';
  head[1] = 'M';
  Put32(head + 2, static_cast<std::uint32_t>(pixelBytes + kHeaders));
  Put32(head + 10, kHeaders);
  U8* v4 = head + 14;
  Put32(v4, 108);
  Put32(v4 + 4, static_cast<std::uint32_t>(w));
  Put32(v4 + 8, static_cast<std::uint32_t>(h));  // positive: bottom-up, as our rows
  Put16(v4 + 12, 1);
  Put16(v4 + 14, 32);
  Put32(v4 + 16, kBitFields);
  Put32(v4 + 20, static_cast<std::uint32_t>(pixelBytes));
  Put32(v4 + 24, 2835);  // 72 dots an inch
  Put32(v4 + 28, 2835);
  // The masks describe pixels read as little-endian words: red in the third byte, blue in the
  // first, alpha in the last. They must agree with the byte order of the copy loop below.
  Put32(v4 + 40, 0x00FF0000u);
  Put32(v4 + 44, 0x0000FF00u);
  Put32(v4 + 48, 0x000000FFu);
  Put32(v4 + 52, 0xFF000000u);
  Put32(v4 + 56, 0x73524742u);  // 'sRGB'
  // The writer has already put the reason in the status given to its Open, so only the code is
  // returned.
  if (!out.Write(head, sizeof head)) return -3;
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  // malloc(0) may return null, so at least one byte is requested and null then always means
  // failure.
  U8* row = static_cast<U8*>(std::malloc(stride ? stride : 1));
  if (!row) {
    status.Fail("out of memory");
    return -5;
  }
  const U8* pixels = rgba->GetPixelsToRead();
  for (int y = 0; y < h; ++y) {
    const U8* s = pixels + y * stride;
    // Swaps red and blue: the bytes 10, 20, 30, 255 are stored as 30, 20, 10, 255. The swap goes
    // through a separate row because the source picture is read-only. Four bytes a pixel need no
    // row padding.
    for (std::size_t i = 0; i < stride; i += 4) {
      row[i] = s[i + 2];
      row[i + 1] = s[i + 1];
      row[i + 2] = s[i];
      row[i + 3] = s[i + 3];
    }
    if (!out.Write(row, stride)) {
      std::free(row);
      return -3;
    }
  }
  std::free(row);
  return 0;
}
