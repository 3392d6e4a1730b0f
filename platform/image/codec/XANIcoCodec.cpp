/*
 * Reads icon files by checking each directory record and picture header first, then decoding only
 * the largest picture, as BMP data here or through XANPngCodec. Writing plans the whole layout
 * before the first byte goes out: BMP sizes follow from width and height, so the directory can
 * precede the pictures. A PNG picture goes last, and its size is patched into the directory once
 * known. The sizes planned in Write must match what WriteBmp puts out, or the recorded offsets
 * point at the wrong bytes.
 */
#include "platform/image/codec/XANIcoCodec.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/image/XANPixelImage.h"
#include "platform/image/codec/XANAlphaAreaReducer.h"
#include "platform/image/codec/XANAtomicFileWriter.h"
#include "platform/image/codec/XANImageCodecStatus.h"
#include "platform/image/codec/XANPngCodec.h"

namespace {

using U8 = unsigned char;

constexpr std::size_t kDirectoryHeader = 6, kDirectoryEntry = 16, kInfoHeader = 40;
constexpr int kStandardSides[] = {128, 64, 48, 32, 24, 16};
// The picture itself and each of the six standard sizes: 7. The arrays in Write are sized by this.
constexpr int kMaxEntries = 1 + sizeof kStandardSides / sizeof kStandardSides[0];

std::uint32_t U16(const U8* p) { return p[0] | p[1] << 8; }
// The top byte is widened before its shift, as a value of 128 or more moved up 24 bits does not
// fit an int.
std::uint32_t U32(const U8* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// PNG stores its numbers with the high byte first, unlike the ICO and BMP headers.
std::uint32_t BigU32(const U8* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}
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

// Bytes in a row of colours, padded to a multiple of four: 17 pixels of 24 bits are 408 bits, and
// (408 + 31) / 32 * 4 gives 52 bytes for 51 used.
std::size_t XorStride(int width, int bpp) {
  return (static_cast<std::size_t>(width) * bpp + 31) / 32 * 4;
}
// The same padding at one bit a pixel: a row 48 wide takes 8 bytes, not 6.
std::size_t MaskStride(int width) { return (static_cast<std::size_t>(width) + 31) / 32 * 4; }

// One picture of the file, as its own header describes it.
struct Entry {
  // Points into the caller's file bytes, which must outlive the entry.
  const U8* data = nullptr;
  std::size_t size = 0;
  int width = 0, height = 0, bpp = 0;
  bool png = false;
  // Colours actually stored in the file, 0 at 24 and 32 bits a pixel. The palette starts
  // headerSize bytes into the data.
  std::size_t paletteCount = 0, headerSize = 0;
  bool hasMask = false;
};

bool ParsePng(int index, Entry& e, XANImageCodecStatus& status) {
  // Signature, then the IHDR chunk: length 13, type, width and height.
  if (e.size < 33 || BigU32(e.data + 8) != 13 || std::memcmp(e.data + 12, "IHDR", 4) != 0)
    return status.Fail("ICO picture %d: damaged PNG header", index + 1);
  // Kept unsigned until the range test has passed, so a huge value is refused rather than turning
  // negative in the conversion to int.
  const std::uint32_t w = BigU32(e.data + 16), h = BigU32(e.data + 20);
  if (w == 0 || h == 0 || w > XANIcoCodec::kMaxSide || h > XANIcoCodec::kMaxSide)
    return status.Fail("ICO picture %d: PNG of %u x %u pixels (an icon is at most 256 x 256)",
                       index + 1, w, h);
  e.png = true;
  e.width = static_cast<int>(w);
  e.height = static_cast<int>(h);
  // Set without looking at the PNG's own depth. It counts only in Read's choice between pictures
  // of equal area, where a PNG therefore beats a BMP of fewer bits.
  e.bpp = 32;
  return true;
}

// Checks the header and works out where palette, pixels and mask lie. DecodeBmp reads by these
// figures with no bounds checks of its own, so a size rule changed here must be changed there too.
bool ParseBmp(int index, Entry& e, XANImageCodecStatus& status) {
  // The fields read below end at byte 36, so 40 bytes cover them even when the header claims to be
  // longer. That claim is tested separately.
  if (e.size < kInfoHeader) return status.Fail("ICO picture %d: truncated header", index + 1);
  const std::uint32_t hsize = U32(e.data);
  if (hsize != 40 && hsize != 52 && hsize != 56 && hsize != 108 && hsize != 124)
    return status.Fail("ICO picture %d: unknown header size %u", index + 1, hsize);
  if (hsize > e.size) return status.Fail("ICO picture %d: truncated header", index + 1);
  const std::int32_t w = static_cast<std::int32_t>(U32(e.data + 4));
  const std::int32_t h2 = static_cast<std::int32_t>(U32(e.data + 8));
  const std::uint32_t planes = U16(e.data + 12), bpp = U16(e.data + 14);
  const std::uint32_t compression = U32(e.data + 16), colorsUsed = U32(e.data + 32);
  // The height counts the picture and its mask.
  if (w <= 0 || w > XANIcoCodec::kMaxSide || h2 <= 0 || h2 % 2 != 0 ||
      h2 / 2 > XANIcoCodec::kMaxSide)
    return status.Fail("ICO picture %d: bad size %d x %d (an icon is at most 256 x 256)", index + 1,
                       w, h2 / 2);
  if (planes > 1) return status.Fail("ICO picture %d: bad plane count %u", index + 1, planes);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
    return status.Fail("ICO picture %d: unsupported %u bits a pixel", index + 1, bpp);
  if (compression != 0)
    return status.Fail("ICO picture %d: unsupported compression %u", index + 1, compression);
  e.width = w;
  e.height = h2 / 2;
  e.bpp = static_cast<int>(bpp);
  e.headerSize = hsize;
  // The number of colours an index can name. At 4 bits a stored count of 10 gives 10 entries,
  // while 0 or 300 gives the full 16.
  const std::size_t limit = bpp <= 8 ? std::size_t{1} << bpp : 0;
  e.paletteCount = colorsUsed && colorsUsed < limit ? colorsUsed : limit;
  // Both sides are at most 256 by now, so these products stay small. A 32 x 32 picture of 4 bits
  // needs 40 + 64 + 512 = 616 bytes, and its mask another 128.
  const std::size_t pixels = XorStride(e.width, e.bpp) * e.height;
  const std::size_t mask = MaskStride(e.width) * e.height;
  const std::size_t needed = hsize + 4 * e.paletteCount + pixels;
  // Some writers leave the mask out or do not pad its rows: the picture is then opaque (or
  // takes its own alpha) rather than refused, as its colours are all there.
  e.hasMask = e.size >= needed && e.size - needed >= mask;
  if (e.size < needed)
    return status.Fail("ICO picture %d: %zu bytes for a %d x %d picture of %d bits a pixel",
                       index + 1, e.size, e.width, e.height, e.bpp);
  return true;
}

// Finds a picture's bytes from its 16-byte record and lets the PNG signature decide which parser
// reads them. The width, height and depth in the record are not consulted, as the picture's own
// header gives them.
bool ParseEntry(const U8* d, std::size_t size, int index, std::size_t directoryEnd, Entry& e,
                XANImageCodecStatus& status) {
  const U8* record = d + kDirectoryHeader + kDirectoryEntry * static_cast<std::size_t>(index);
  const std::uint32_t bytes = U32(record + 8), offset = U32(record + 12);
  if (bytes == 0) return status.Fail("ICO picture %d has no data", index + 1);
  if (offset < directoryEnd)
    return status.Fail("ICO picture %d at offset %u overlaps the directory", index + 1, offset);
  // Written as a subtraction because offset + bytes could wrap in 32 bits. The first test keeps
  // the subtraction itself from wrapping.
  if (offset > size || bytes > size - offset)
    return status.Fail("ICO picture %d (%u bytes at offset %u) lies beyond the end of the file",
                       index + 1, bytes, offset);
  e.data = d + offset;
  e.size = bytes;
  if (XANPngCodec::HasSignature(e.data, e.size)) return ParsePng(index, e, status);
  return ParseBmp(index, e, status);
}

// Expects an entry that ParseBmp accepted. Colours are unpacked first and the mask applied in a
// second pass, because whether the mask counts depends on the alpha of the whole picture.
XANPixelImage* DecodeBmp(const Entry& e, XANImageCodecStatus& status) {
  XANPixelImage* image = XANPixelImage::Create(e.width, e.height, XANPixelImage::kRGBA);
  U8* out = image ? image->GetPixelsToModify() : nullptr;
  if (!out) {
    if (image) image->Release();
    status.Fail("cannot allocate a %d x %d picture", e.width, e.height);
    return nullptr;
  }
  // Palette entries are blue, green, red, unused; indices past the palette are opaque black.
  U8 palette[256][4];
  std::memset(palette, 0, sizeof palette);
  for (int i = 0; i < 256; ++i) palette[i][3] = 255;
  const U8* p = e.data + e.headerSize;
  for (std::size_t i = 0; i < e.paletteCount; ++i, p += 4) {
    palette[i][0] = p[2];
    palette[i][1] = p[1];
    palette[i][2] = p[0];
  }
  const std::size_t xorStride = XorStride(e.width, e.bpp), maskStride = MaskStride(e.width);
  const U8* pixels = p;
  // Used only when hasMask is set. Otherwise the file may end before these rows do.
  const U8* mask = pixels + xorStride * e.height;
  const std::size_t stride = static_cast<std::size_t>(e.width) * 4;
  bool anyAlpha = false;
  // Rows run upwards in the file, as ours do.
  for (int y = 0; y < e.height; ++y) {
    const U8* s = pixels + xorStride * y;
    U8* o = out + stride * y;
    for (int x = 0; x < e.width; ++x, o += 4) {
      switch (e.bpp) {
        case 32:
          o[0] = s[4 * x + 2];
          o[1] = s[4 * x + 1];
          o[2] = s[4 * x];
          o[3] = s[4 * x + 3];
          // Some 32-bit pictures leave the alpha byte at 0 throughout. One non-zero value is
          // enough to take alpha as meant and ignore the mask.
          anyAlpha = anyAlpha || o[3] != 0;
          break;
        case 24:
          o[0] = s[3 * x + 2];
          o[1] = s[3 * x + 1];
          o[2] = s[3 * x];
          o[3] = 255;
          break;
        default: {
          // The leftmost pixel is in the high bits. At 4 bits, x = 3 reads byte 1 with shift 8 - 4
          // * 2 = 0, the low half; x = 2 gets shift 4, the high half.
          const int perByte = 8 / e.bpp, bits = (1 << e.bpp) - 1;
          const int shift = 8 - e.bpp * (1 + x % perByte);
          std::memcpy(o, palette[(s[x / perByte] >> shift) & bits], 4);
          break;
        }
      }
    }
  }
  // The mask says which pixels are transparent, unless a 32-bit picture says it with alpha.
  if (e.hasMask && !(e.bpp == 32 && anyAlpha)) {
    for (int y = 0; y < e.height; ++y) {
      const U8* m = mask + maskStride * y;
      U8* o = out + stride * y;
      for (int x = 0; x < e.width; ++x, o += 4) {
        // Bit 7 is the leftmost pixel: x = 10 tests bit 5 of byte 1.
        if ((m[x / 8] >> (7 - x % 8)) & 1)
          std::memset(o, 0, 4);
        else
          o[3] = 255;
      }
    }
  }
  return image;
}

// One entry of the file being written: its picture, where its bytes go and how many.
struct Output {
  // Not owned through this pointer: either the caller's picture or the same one as `reduced`.
  const XANPixelImage* picture = nullptr;
  XANPixelImage* reduced = nullptr;  // owned: a standard size made for the file
  bool png = false;
  std::uint32_t offset = 0, size = 0;
};

// Writes header, colours and mask, exactly the byte count Write has put in the directory. `row` is
// scratch space of at least 4 bytes for each pixel of the width. False means that the writer
// failed or that the picture gave no pixels; the caller tells them apart by out.Failed().
bool WriteBmp(const XANPixelImage* picture, XANAtomicFileWriter& out, U8* row) {
  const int w = picture->GetWidth(), h = picture->GetHeight();
  const std::size_t maskStride = MaskStride(w);
  U8 header[kInfoHeader] = {};
  Put32(header, kInfoHeader);
  Put32(header + 4, static_cast<std::uint32_t>(w));
  Put32(header + 8, static_cast<std::uint32_t>(2 * h));  // the picture and its mask
  Put16(header + 12, 1);
  Put16(header + 14, 32);
  Put32(header + 20,
        static_cast<std::uint32_t>((4 * static_cast<std::size_t>(w) + maskStride) * h));
  if (!out.Write(header, sizeof header)) return false;
  std::size_t rowBytes = 0;
  const U8* pixels = picture->GetRowsToRead(rowBytes);
  if (!pixels) return false;
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by the distance the picture reports, not by 4 * w.
    const U8* s = pixels + rowBytes * y;
    for (int x = 0; x < w; ++x) {
      row[4 * x] = s[4 * x + 2];
      row[4 * x + 1] = s[4 * x + 1];
      row[4 * x + 2] = s[4 * x];
      row[4 * x + 3] = s[4 * x + 3];
    }
    if (!out.Write(row, 4 * static_cast<std::size_t>(w))) return false;
  }
  for (int y = 0; y < h; ++y) {
    const U8* s = pixels + rowBytes * y;
    // The mask reuses the colour row's buffer, since its rows are never longer. Clearing it first
    // leaves the padding bits 0; a transparent pixel at x = 10 then sets 0x20 in byte 1.
    std::memset(row, 0, maskStride);
    for (int x = 0; x < w; ++x)
      if (s[4 * x + 3] == 0) row[x / 8] |= static_cast<U8>(0x80 >> (x % 8));
    if (!out.Write(row, maskStride)) return false;
  }
  return true;
}

}  // namespace

// The third byte is the low half of the type, 1 for icons. Cursor files have 2 there and are not
// accepted.
bool XANIcoCodec::HasSignature(const unsigned char* data, std::size_t size) {
  return size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0;
}

// One bad record refuses the whole file, even when a larger good picture came before it. On null
// the reason is in status.
XANPixelImage* XANIcoCodec::Read(const unsigned char* d, std::size_t size,
                                 XANImageCodecStatus& status) {
  if (size < kDirectoryHeader) {
    status.Fail("truncated ICO header");
    return nullptr;
  }
  const std::size_t count = U16(d + 4);
  if (count == 0) {
    status.Fail("ICO file holds no pictures");
    return nullptr;
  }
  // Every record lies in the file before any is read: no count the file cannot hold is used.
  const std::size_t directoryEnd = kDirectoryHeader + kDirectoryEntry * count;
  // A count is at most 65535, so directoryEnd stays near 1 MiB and cannot overflow.
  if (directoryEnd > size) {
    status.Fail("ICO directory of %zu pictures is longer than the file (%zu bytes)", count, size);
    return nullptr;
  }
  Entry best;
  int bestIndex = -1;
  for (std::size_t i = 0; i < count; ++i) {
    Entry e;
    if (!ParseEntry(d, size, static_cast<int>(i), directoryEnd, e, status)) return nullptr;
    const long long area = static_cast<long long>(e.width) * e.height;
    const long long bestArea = static_cast<long long>(best.width) * best.height;
    // Strict comparisons keep the first of equals. Of two 32 x 32 pictures with 8 and 32 bits, the
    // second kind wins in either order.
    if (bestIndex < 0 || area > bestArea || (area == bestArea && e.bpp > best.bpp)) {
      best = e;
      bestIndex = static_cast<int>(i);
    }
  }
  if (!best.png) return DecodeBmp(best, status);
  XANPixelImage* image = XANPngCodec::Read(best.data, best.size, status);
  // Makes sure that a null result comes with a reason, without replacing one the PNG reader gave.
  if (!image && !status.Failed()) status.Fail("ICO picture %d: damaged PNG data", bestIndex + 1);
  return image;
}

bool XANIcoCodec::Fits(int width, int height, XANImageCodecStatus& status) {
  if (width > kMaxSide || height > kMaxSide)
    return status.Fail(
        "a %d x %d picture is too large for an icon file (an icon is at most 256 x 256 pixels)",
        width, height);
  return true;
}

// After the size check, failures are collected in `result` and the later steps are skipped by
// testing it, so that control reaches the cleanup at the end on each path.
int XANIcoCodec::Write(const XANPixelImage* rgba, XANAtomicFileWriter& out,
                       XANImageCodecStatus& status) {
  const int w = rgba->GetWidth(), h = rgba->GetHeight();
  if (!Fits(w, h, status)) return -5;
  XANAlphaAreaReducer reducer(rgba);
  Output entries[kMaxEntries];
  int count = 0;
  entries[count++].picture = rgba;
  int result = 0;
  if (w == h) {
    for (int side : kStandardSides) {
      // Only smaller sizes are made, never an enlargement: a 48 x 48 picture gets 32, 24 and 16,
      // and one of 16 x 16 stays alone.
      if (side >= w) continue;
      XANPixelImage* reduced = reducer.Reduce(side, side);
      if (!reduced) {
        status.Fail("out of memory");
        result = -5;
        // The reductions made so far are already in `entries` and counted, so the last loop
        // releases them.
        break;
      }
      entries[count].reduced = reduced;
      entries[count++].picture = reduced;
    }
  }
  // No entry is wider than the picture itself, so one buffer of its width serves all of them.
  U8* row = result == 0 ? new (std::nothrow) U8[4 * static_cast<std::size_t>(w) + 4] : nullptr;
  if (result == 0 && !row) {
    status.Fail("out of memory");
    result = -5;
  }
  // The directory, the BMP pictures in its order, then the PNG one, whose size is known only
  // once it is written: its record is completed afterwards.
  U8 directory[kDirectoryHeader + kDirectoryEntry * kMaxEntries] = {};
  const std::size_t directorySize = kDirectoryHeader + kDirectoryEntry * count;
  std::uint32_t offset = static_cast<std::uint32_t>(directorySize);
  int pngIndex = -1;
  for (int i = 0; i < count; ++i) {
    Output& e = entries[i];
    const int ew = e.picture->GetWidth(), eh = e.picture->GetHeight();
    // Only the first entry can be 256 x 256, as the reductions are smaller. There is thus at most
    // one PNG, and it is the caller's own picture.
    e.png = ew == kMaxSide && eh == kMaxSide;
    if (e.png) {
      pngIndex = i;
      continue;
    }
    e.offset = offset;
    // For 32 x 32 this is 40 + (128 + 4) * 32 = 4264 bytes, the same sum that WriteBmp produces.
    e.size = static_cast<std::uint32_t>(kInfoHeader +
                                        (4 * static_cast<std::size_t>(ew) + MaskStride(ew)) * eh);
    offset += e.size;
  }
  // Placed after the last BMP picture, so its unknown length moves no other offset.
  if (pngIndex >= 0) entries[pngIndex].offset = offset;
  Put16(directory + 2, 1);
  Put16(directory + 4, static_cast<std::uint32_t>(count));
  for (int i = 0; i < count; ++i) {
    U8* r = directory + kDirectoryHeader + kDirectoryEntry * i;
    const Output& e = entries[i];
    r[0] = static_cast<U8>(e.picture->GetWidth() & 0xFF);  // 256 is written as 0
    r[1] = static_cast<U8>(e.picture->GetHeight() & 0xFF);
    Put16(r + 4, 1);
    Put16(r + 6, 32);
    Put32(r + 8, e.size);
    Put32(r + 12, e.offset);
  }
  if (result == 0 && !out.Write(directory, directorySize)) result = -3;
  // Pictures must go out in the order in which their offsets were given, with the PNG left for
  // later.
  for (int i = 0; result == 0 && i < count; ++i)
    if (!entries[i].png && !WriteBmp(entries[i].picture, out, row)) {
      // With the writer in order, WriteBmp fails only when the picture gives no pixels.
      if (!out.Failed()) status.Fail("out of memory");
      result = out.Failed() ? -3 : -5;
    }
  if (result == 0 && pngIndex >= 0) {
    // The PNG's length is the distance the writer moves from here.
    const unsigned long long start = out.Position();
    result = XANPngCodec::Write(rgba, out, status);
    U8 size[4];
    // The size field is 8 bytes into the record, so for entry 0 bytes 14 to 17 of the file are
    // replaced.
    Put32(size, static_cast<std::uint32_t>(out.Position() - start));
    if (result == 0 &&
        !out.Rewrite(kDirectoryHeader + kDirectoryEntry * pngIndex + 8, size, sizeof size))
      result = -3;
  }
  delete[] row;
  for (int i = 0; i < count; ++i)
    if (entries[i].reduced) entries[i].reduced->Release();
  return result;
}
