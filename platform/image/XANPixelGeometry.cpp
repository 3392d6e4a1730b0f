/*
 * Moves pixels about inside XANPixelImage buffers: reversing, swapping, turning, copying and
 * filling. Arguments are clipped or checked first, and only then does an operation call
 * GetPixelsToModify, because that call takes a new change stamp and may copy a shared buffer.
 * Sources are read through GetRowsToRead with their own row distance, so a window needs no copy,
 * whereas the rows of a picture being written lie width × bytes a pixel apart. A null pointer from
 * either call ends the operation before any pixel is written.
 */
#include "platform/image/XANPixelGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "platform/image/XANPixelImage.h"

namespace {

// Reverses n pixels of bpp bytes in place.
void ReversePixels(unsigned char* p, int n, int bpp) {
  if (bpp == 4) {
    std::uint32_t* w = reinterpret_cast<std::uint32_t*>(p);
    std::reverse(w, w + n);
    return;
  }
  unsigned char t[4];
  // The indices meet in the middle: with n = 5, pixels 0 and 4, then 1 and 3, are exchanged and
  // pixel 2 stays.
  for (int a = 0, b = n - 1; a < b; ++a, --b) {
    std::memcpy(t, p + a * bpp, bpp);
    std::memcpy(p + a * bpp, p + b * bpp, bpp);
    std::memcpy(p + b * bpp, t, bpp);
  }
}

// One pixel of a quarter turn. Clockwise (y up): (x, y) goes to (y, w - 1 - x);
// anticlockwise to (h - 1 - y, x).
inline void TurnPixel(const unsigned char* src, std::size_t srcRow, int w, int h,
                      unsigned char* dst, std::size_t dstRow, bool clockwise, int x, int y) {
  // With w = 3 and h = 2 the top left pixel (0, 1) goes to (1, 2) clockwise, the top right of the
  // 2 × 3 result, and to (0, 0) anticlockwise, its bottom left.
  const int tx = clockwise ? y : h - 1 - y, ty = clockwise ? w - 1 - x : x;
  std::memcpy(dst + ty * dstRow + tx * 4u, src + y * srcRow + x * 4u, 4);
}

#if defined(__SSE2__)
// Four rows of four pixels turned at once: a 4 x 4 transpose in registers, each column then
// written as one row of the result (reversed for an anticlockwise turn).
inline void TurnBlock(const unsigned char* src, std::size_t srcRow, int w, int h,
                      unsigned char* dst, std::size_t dstRow, bool clockwise, int x, int y) {
  // Reads 16 bytes from each of four rows, so the caller must keep x + 4 <= w and y + 4 <= h.
  const unsigned char* s = src + y * srcRow + x * 4u;
  __m128 r0 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
  __m128 r1 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + srcRow)));
  __m128 r2 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * srcRow)));
  __m128 r3 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * srcRow)));
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);  // r_k: column x + k, rows y .. y + 3
  const __m128 columns[4] = {r0, r1, r2, r3};
  for (int k = 0; k < 4; ++k) {
    __m128i c = _mm_castps_si128(columns[k]);
    unsigned char* out;
    if (clockwise) {
      // Column x + k becomes result row w - 1 - (x + k), and its four pixels start at result
      // column y.
      out = dst + (w - 1 - (x + k)) * dstRow + y * 4u;
    } else {
      // Anticlockwise the result column is h - 1 - y, which falls as y rises, so the lanes are
      // reversed and row y + 3 lands leftmost, at h - 4 - y.
      c = _mm_shuffle_epi32(c, 0x1B);
      out = dst + (x + k) * dstRow + (h - 4 - y) * 4u;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), c);
  }
}
#endif

// Quarter turn of 32-bit pixels in bands of 16 source rows across the whole width: the rows
// read are 16 streams the processor prefetches, and each band writes a whole cache line
// (16 pixels) of every row of the result, which stays in the cache for the band.
void RotateWords(const unsigned char* src, std::size_t srcRow, int w, int h, unsigned char* dst,
                 std::size_t dstRow, bool clockwise) {
  constexpr int kBand = 16;
  for (int by = 0; by < h; by += kBand) {
    const int ey = std::min(h, by + kBand);
    {
      const int bx = 0, ex = w;
      int y = by;
#if defined(__SSE2__)
      for (; y + 4 <= ey; y += 4) {
        int x = bx;
        for (; x + 4 <= ex; x += 4) TurnBlock(src, srcRow, w, h, dst, dstRow, clockwise, x, y);
        // Columns left over when w is not a multiple of four: w = 10 leaves 8 and 9, done for all
        // four rows so that y can advance by four.
        for (; x < ex; ++x) {
          for (int k = 0; k < 4; ++k)
            TurnPixel(src, srcRow, w, h, dst, dstRow, clockwise, x, y + k);
        }
      }
#endif
      // Rows not covered in fours, such as 16 and 17 of h = 18; without SSE2, y is still by and
      // the whole band is done here.
      for (; y < ey; ++y) {
        for (int x = bx; x < ex; ++x) TurnPixel(src, srcRow, w, h, dst, dstRow, clockwise, x, y);
      }
    }
  }
}

void RotateBytes(const unsigned char* src, std::size_t srcRow, int w, int h, int bpp,
                 unsigned char* dst, std::size_t dstRow, bool clockwise) {
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int tx = clockwise ? y : h - 1 - y, ty = clockwise ? w - 1 - x : x;
      std::memcpy(dst + ty * dstRow + tx * static_cast<std::size_t>(bpp),
                  src + y * srcRow + x * static_cast<std::size_t>(bpp), bpp);
    }
  }
}

}  // namespace

bool XANPixelGeometry::Clip(int width, int height, int& x0, int& y0, int& x1, int& y1) {
  // The bounds are changed in place even when the result is false. With width 10, [-3, 4) becomes
  // [0, 4), while [12, 15) becomes [12, 10) and counts as empty, as a reversed range does.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  return x0 < x1 && y0 < y1;
}

void XANPixelGeometry::Mirror(XANPixelImage& picture, int x0, int y0, int x1, int y1) {
  // A rectangle one pixel wide mirrors to itself, so it returns before a shared buffer is copied
  // or the stamp moves.
  if (!Clip(picture.GetWidth(), picture.GetHeight(), x0, y0, x1, y1) || x1 - x0 < 2) return;
  unsigned char* p = picture.GetPixelsToModify();
  if (!p) return;
  const int bpp = picture.GetbytesPerPixel();
  const std::size_t row = static_cast<std::size_t>(picture.GetWidth()) * bpp;
  for (int y = y0; y < y1; ++y) ReversePixels(p + y * row + x0 * bpp, x1 - x0, bpp);
}

void XANPixelGeometry::Flip(XANPixelImage& picture, int x0, int y0, int x1, int y1) {
  if (!Clip(picture.GetWidth(), picture.GetHeight(), x0, y0, x1, y1) || y1 - y0 < 2) return;
  unsigned char* p = picture.GetPixelsToModify();
  if (!p) return;
  const int bpp = picture.GetbytesPerPixel();
  const std::size_t row = static_cast<std::size_t>(picture.GetWidth()) * bpp;
  const std::size_t span = static_cast<std::size_t>(x1 - x0) * bpp;
  // Swapped through a small stack buffer: nothing to allocate, nothing that can fail.
  unsigned char t[4096];
  for (int a = y0, b = y1 - 1; a < b; ++a, --b) {
    unsigned char* ra = p + a * row + x0 * bpp;
    unsigned char* rb = p + b * row + x0 * bpp;
    // A span of 10000 bytes goes in pieces of 4096, 4096 and 1808.
    for (std::size_t done = 0; done < span; done += sizeof t) {
      const std::size_t n = std::min(span - done, sizeof t);
      std::memcpy(t, ra + done, n);
      std::memcpy(ra + done, rb + done, n);
      std::memcpy(rb + done, t, n);
    }
  }
}

XANPixelImage* XANPixelGeometry::Rotate(const XANPixelImage& picture, bool clockwise) {
  const int w = picture.GetWidth(), h = picture.GetHeight();
  if (w <= 0 || h <= 0) return nullptr;
  std::size_t srcRow = 0;
  const unsigned char* src = picture.GetRowsToRead(srcRow);
  if (!src) return nullptr;
  XANPixelImage* out = XANPixelImage::Create(h, w, picture.GetFormat());
  if (!out) return nullptr;
  unsigned char* dst = out->GetPixelsToModify();
  if (!dst) {
    // out belongs to this method until it is returned, so a failure must release it.
    out->Release();
    return nullptr;
  }
  const int bpp = picture.GetbytesPerPixel();
  const std::size_t dstRow = static_cast<std::size_t>(h) * bpp;
  if (bpp == 4) {
    RotateWords(src, srcRow, w, h, dst, dstRow, clockwise);
  } else {
    RotateBytes(src, srcRow, w, h, bpp, dst, dstRow, clockwise);
  }
  return out;
}

void XANPixelGeometry::Copy(XANPixelImage& target, const XANPixelImage& source, int x, int y) {
  if (target.GetFormat() != source.GetFormat() || &target == &source) return;
  // Worked in long long because x + sw could overflow an int when x is near its limit.
  const long long sw = source.GetWidth(), sh = source.GetHeight();
  long long x0 = std::max<long long>(x, 0), y0 = std::max<long long>(y, 0);
  const long long x1 = std::min<long long>(static_cast<long long>(x) + sw, target.GetWidth());
  const long long y1 = std::min<long long>(static_cast<long long>(y) + sh, target.GetHeight());
  if (x0 >= x1 || y0 >= y1) return;
  std::size_t srcRow = 0;
  const unsigned char* src = source.GetRowsToRead(srcRow);
  // The source is looked up first, so an empty one leaves the target's stamp alone. If the target
  // shares its buffer with a sub-image source, the target moves to a copy and src stays valid
  // through the source's own reference.
  unsigned char* dst = src ? target.GetPixelsToModify() : nullptr;
  if (!dst) return;
  const int bpp = target.GetbytesPerPixel();
  const std::size_t dstRow = static_cast<std::size_t>(target.GetWidth()) * bpp;
  const std::size_t span = static_cast<std::size_t>(x1 - x0) * bpp;
  for (long long ty = y0; ty < y1; ++ty) {
    // x0 - x and ty - y are the source position: with x = -2, a source 5 wide and a target at
    // least 3 wide, target columns 0 to 2 take source columns 2 to 4.
    std::memcpy(dst + ty * dstRow + x0 * bpp, src + (ty - y) * srcRow + (x0 - x) * bpp, span);
  }
}

void XANPixelGeometry::CopyRegion(XANPixelImage& target, const XANPixelImage& source, int x0,
                                  int y0, int x1, int y1) {
  if (target.GetFormat() != source.GetFormat() || &target == &source) return;
  // Clipping to the smaller width and height makes the same coordinates valid in both pictures.
  if (!Clip(std::min(target.GetWidth(), source.GetWidth()),
            std::min(target.GetHeight(), source.GetHeight()), x0, y0, x1, y1)) {
    return;
  }
  std::size_t srcRow = 0;
  const unsigned char* src = source.GetRowsToRead(srcRow);
  unsigned char* dst = src ? target.GetPixelsToModify() : nullptr;
  if (!dst) return;
  const int bpp = target.GetbytesPerPixel();
  const std::size_t dstRow = static_cast<std::size_t>(target.GetWidth()) * bpp;
  const std::size_t span = static_cast<std::size_t>(x1 - x0) * bpp;
  for (int y = y0; y < y1; ++y) {
    std::memcpy(dst + y * dstRow + x0 * bpp, src + y * srcRow + x0 * bpp, span);
  }
}

void XANPixelGeometry::Fill(XANPixelImage& picture, int x0, int y0, int x1, int y1,
                            unsigned int colour) {
  if (picture.GetFormat() != XANPixelImage::kRGBA ||
      !Clip(picture.GetWidth(), picture.GetHeight(), x0, y0, x1, y1)) {
    return;
  }
  unsigned char* p = picture.GetPixelsToModify();
  if (!p) return;
  const std::size_t row = static_cast<std::size_t>(picture.GetWidth()) * 4;
  const std::uint32_t word = colour;
  for (int y = y0; y < y1; ++y) {
    // x0 is added after the cast, so it counts pixels rather than bytes.
    std::uint32_t* w = reinterpret_cast<std::uint32_t*>(p + y * row) + x0;
    std::fill(w, w + (x1 - x0), word);
  }
}
