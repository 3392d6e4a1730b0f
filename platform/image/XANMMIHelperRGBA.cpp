#include "platform/image/XANMMIHelperRGBA.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/image/XANPixelImage.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Any brush stays within this many pixels of the pointed one (the airbrush radius).
constexpr int kBrushReach = 6;

constexpr int kAirbrushDrops = 24;

struct Offset {
  signed char dx, dy;
};

// Footprint of every shape but the airbrush; `count` offsets from the pointed pixel.
int Footprint(int brush, Offset* out) {
  int n = 0;
  auto add = [&](int dx, int dy) {
    out[n++] = {static_cast<signed char>(dx), static_cast<signed char>(dy)};
  };
  switch (brush) {
    case XANMMIPoint2:
      add(0, 0);
      add(-1, 0);
      add(1, 0);
      add(0, -1);
      add(0, 1);
      break;
    case XANMMIPoint3:
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (!((dx == -2 || dx == 2) && (dy == -2 || dy == 2))) add(dx, dy);
      break;
    case XANMMISquare1:
      add(0, 0);
      add(1, 0);
      add(0, 1);
      add(1, 1);
      break;
    case XANMMISquare2:
    case XANMMISquare3: {
      const int r = brush == XANMMISquare2 ? 1 : 2;
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) add(dx, dy);
      break;
    }
    case XANMMILine1:
    case XANMMILine2:
    case XANMMILine5:
    case XANMMILine3:
    case XANMMILine4:
    case XANMMILine6: {
      const int r = (brush == XANMMILine1 || brush == XANMMILine3)   ? 1
                    : (brush == XANMMILine2 || brush == XANMMILine4) ? 2
                                                                     : 3;
      const bool rising = brush == XANMMILine1 || brush == XANMMILine2 || brush == XANMMILine5;
      for (int d = -r; d <= r; ++d) add(d, rising ? d : -d);
      break;
    }
    default:
      add(0, 0);
      break;
  }
  return n;
}

// Small, fast, fully determined generator (xorshift32); the airbrush seeds it from the stamp
// position so that a stroke repeats exactly.
std::uint32_t Next(std::uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

std::uint32_t Seed(int x, int y) {
  std::uint32_t s =
      static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
  s ^= s >> 15;
  s *= 0x2C1B3C6Du;
  s ^= s >> 12;
  return s ? s : 0x6D2B79F5u;
}

// Truncation toward zero of a rectangle coordinate, saturated to the int range (NaN gives 0).
int Truncate(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// A pixel as its colour word, read and written a byte at a time so that the byte order in
// memory holds on any machine (the compiler makes each one a single word access).
inline std::uint32_t LoadWord(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void StoreWord(unsigned char* p, std::uint32_t w) {
  p[0] = static_cast<unsigned char>(w);
  p[1] = static_cast<unsigned char>(w >> 8);
  p[2] = static_cast<unsigned char>(w >> 16);
  p[3] = static_cast<unsigned char>(w >> 24);
}

struct Exact {
  std::uint32_t target;
  bool operator()(std::uint32_t p) const { return p == target; }
};

// Each of the four channels within `tolerance` of the target's, tested on all four at once:
// the channels are spread into 16-bit lanes, and adding a per-lane offset leaves the lane's top
// bit set when the channel is at least its low bound (`low`) and clear when it is at most its
// high bound (`high`). No lane overflows into the next.
class Near {
 public:
  Near(std::uint32_t target, int tolerance) {
    const int t = tolerance > 255 ? 255 : tolerance;
    for (int c = 0; c < 4; ++c) {
      const int v = static_cast<int>(target >> (8 * c) & 0xFF);
      const int lo = v - t < 0 ? 0 : v - t, hi = v + t > 255 ? 255 : v + t;
      low_ |= static_cast<std::uint64_t>(0x8000 - lo) << (16 * c);
      high_ |= static_cast<std::uint64_t>(0x7FFF - hi) << (16 * c);
      for (int i = c; i < 16; i += 4) {
        lows_[i] = static_cast<unsigned char>(lo);
        widths_[i] = static_cast<unsigned char>(hi - lo);
      }
    }
  }
  // Whether the four pixels at p all match: a byte is in its range when its distance above
  // the low bound, taken modulo 256, is at most the range's width.
  bool AllFour(const unsigned char* p) const {
    Bytes16 v;
    std::memcpy(&v, p, 16);
    const auto in = (v - lows_) <= widths_;
    std::uint64_t half[2];
    std::memcpy(half, &in, 16);
    return (half[0] & half[1]) == ~0ull;
  }
#if defined(__SSE2__)
  // The same for the eight pixels at p: a byte's distance above the low bound, less the
  // range's width (saturated at 0), is 0 when the byte is in range.
  bool AllEight(const unsigned char* p) const {
    __m128i lows, widths;
    std::memcpy(&lows, &lows_, 16);
    std::memcpy(&widths, &widths_, 16);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i over = _mm_or_si128(_mm_subs_epu8(_mm_sub_epi8(a, lows), widths),
                                      _mm_subs_epu8(_mm_sub_epi8(b, lows), widths));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())) == 0xFFFF;
  }
#endif
  bool operator()(std::uint32_t p) const {
    const std::uint64_t s =
        (p & 0xFFull) | (p & 0xFF00ull) << 8 | (p & 0xFF0000ull) << 16 | (p & 0xFF000000ull) << 24;
    return ((s + low_) & ~(s + high_) & kTops) == kTops;
  }

 private:
  static constexpr std::uint64_t kTops = 0x8000800080008000ull;
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  std::uint64_t low_ = 0, high_ = 0;
  Bytes16 lows_{}, widths_{};
};

// One bit a pixel: the pixels a fill has painted, for a fill whose paint still matches.
class Marks {
 public:
  Marks(int width, int height)
      : words_(new (std::nothrow)
                   std::uint64_t[(static_cast<std::size_t>(width) * height + 63) / 64]()) {}
  ~Marks() { delete[] words_; }
  Marks(const Marks&) = delete;
  Marks& operator=(const Marks&) = delete;
  bool Failed() const { return !words_; }
  bool Test(std::size_t i) const { return words_[i >> 6] >> (i & 63) & 1; }
  void Set(std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count; ++i) words_[i >> 6] |= 1ull << (i & 63);
  }

 private:
  std::uint64_t* words_;
};

// The first pixel from x on (x itself included) that does not match, or width; and the first
// pixel of the run of matches that ends at x. The exact and the near match compare eight
// pixels at a time (with SSE2), then four, then one.
template <class Match>
int RunEnd(const unsigned char* row, int x, int width, const Match& match) {
  while (x < width && match(LoadWord(row + static_cast<std::size_t>(x) * 4))) ++x;
  return x;
}

template <class Match>
int RunStart(const unsigned char* row, int x, const Match& match) {
  while (x > 0 && match(LoadWord(row + static_cast<std::size_t>(x - 1) * 4))) --x;
  return x;
}

inline std::uint64_t Pair(std::uint32_t word) {
  unsigned char bytes[8];
  StoreWord(bytes, word);
  StoreWord(bytes + 4, word);
  std::uint64_t pair;
  std::memcpy(&pair, bytes, 8);
  return pair;
}

inline std::uint64_t LoadPair(const unsigned char* p) {
  std::uint64_t pair;
  std::memcpy(&pair, p, 8);
  return pair;
}

#if defined(__SSE2__)
// Whether the eight pixels (32 bytes) at p are all the pixel `pattern` repeats.
inline bool SameEight(const unsigned char* p, __m128i pattern) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(a, pattern), _mm_cmpeq_epi32(b, pattern));
  return _mm_movemask_epi8(same) == 0xFFFF;
}
#endif

int RunEnd(const unsigned char* row, int x, int width, const Exact& match) {
  const std::uint64_t pair = Pair(match.target);
  const unsigned char* p = row + static_cast<std::size_t>(x) * 4;
#if defined(__SSE2__)
  const __m128i pattern = _mm_set1_epi64x(static_cast<long long>(pair));
  while (x + 8 <= width && SameEight(p, pattern)) x += 8, p += 32;
#endif
  while (x + 4 <= width && LoadPair(p) == pair && LoadPair(p + 8) == pair) x += 4, p += 16;
  while (x < width && LoadWord(p) == match.target) ++x, p += 4;
  return x;
}

int RunStart(const unsigned char* row, int x, const Exact& match) {
  const std::uint64_t pair = Pair(match.target);
  const unsigned char* p = row + static_cast<std::size_t>(x) * 4;
#if defined(__SSE2__)
  const __m128i pattern = _mm_set1_epi64x(static_cast<long long>(pair));
  while (x >= 8 && SameEight(p - 32, pattern)) x -= 8, p -= 32;
#endif
  while (x >= 4 && LoadPair(p - 16) == pair && LoadPair(p - 8) == pair) x -= 4, p -= 16;
  while (x > 0 && LoadWord(p - 4) == match.target) --x, p -= 4;
  return x;
}

int RunEnd(const unsigned char* row, int x, int width, const Near& match) {
  const unsigned char* p = row + static_cast<std::size_t>(x) * 4;
#if defined(__SSE2__)
  while (x + 8 <= width && match.AllEight(p)) x += 8, p += 32;
#endif
  while (x + 4 <= width && match.AllFour(p)) x += 4, p += 16;
  while (x < width && match(LoadWord(p))) ++x, p += 4;
  return x;
}

int RunStart(const unsigned char* row, int x, const Near& match) {
  const unsigned char* p = row + static_cast<std::size_t>(x) * 4;
#if defined(__SSE2__)
  while (x >= 8 && match.AllEight(p - 32)) x -= 8, p -= 32;
#endif
  while (x >= 4 && match.AllFour(p - 16)) x -= 4, p -= 16;
  while (x > 0 && match(LoadWord(p - 4))) --x, p -= 4;
  return x;
}

// Pixels from `from` up to `to`, not included, become `paint`.
inline void Paint(unsigned char* row, int from, int to, std::uint32_t paint) {
  const std::uint64_t pair = Pair(paint);
  unsigned char* p = row + static_cast<std::size_t>(from) * 4;
  int x = from;
#if defined(__SSE2__)
  const __m128i pattern = _mm_set1_epi64x(static_cast<long long>(pair));
  for (; x + 8 <= to; x += 8, p += 32) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), pattern);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), pattern);
  }
#endif
  for (; x + 2 <= to; x += 2, p += 8) std::memcpy(p, &pair, 8);
  if (x < to) StoreWord(p, paint);
}

// Scanline fill with an explicit stack of segments: a segment is a run already painted on one
// row and the direction to look in; popping it fills the row beyond, run by run, pushes each
// run onward in the same direction and turns back only for the parts of a run that reach past
// the segment (the row the segment came from is never scanned again under it). Every pixel
// painted stops matching (by colour, or by its mark), so the fill ends; the stack grows in
// chunks and a failed growth stops the fill (what is painted stays painted).
template <class Match, bool kMarked>
void FillRegion(unsigned char* pixels, int width, int height, int x, int y, std::uint32_t paint,
                const Match& match, Marks* marks) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  struct Segment {
    int y, left, right, dy;
  };
  Segment local[256];
  Segment* stack = local;
  std::size_t capacity = 256, size = 0;
  bool ok = true;
  auto push = [&](int py, int left, int right, int dy) {
    if (py + dy < 0 || py + dy >= height || !ok) return;
    if (size == capacity) {
      const std::size_t grown = capacity * 2;
      Segment* bigger = new (std::nothrow) Segment[grown];
      if (!bigger) {
        ok = false;
        return;
      }
      std::memcpy(bigger, stack, size * sizeof(Segment));
      if (stack != local) delete[] stack;
      stack = bigger;
      capacity = grown;
    }
    stack[size++] = {py, left, right, dy};
  };

  push(y, x, x, 1);
  push(y + 1, x, x, -1);
  while (ok && size > 0) {
    const Segment s = stack[--size];
    const int py = s.y + s.dy;
    unsigned char* row = pixels + static_cast<std::size_t>(py) * stride;
    const std::size_t base = static_cast<std::size_t>(py) * width;
    auto in = [&](int px) {
      if constexpr (kMarked) {
        if (marks->Test(base + px)) return false;
      }
      return match(LoadWord(row + static_cast<std::size_t>(px) * 4));
    };
    int px = s.left, left;
    if (in(px)) {
      left = px;
      if constexpr (kMarked)
        while (left > 0 && in(left - 1)) --left;
      else
        left = RunStart(row, left, match);
      if (left < s.left) push(py, left, s.left - 1, -s.dy);
    } else {
      ++px;
      while (px <= s.right && !in(px)) ++px;
      if (px > s.right) continue;
      left = px;
    }
    for (;;) {
      int end = px + 1;
      if constexpr (kMarked)
        while (end < width && in(end)) ++end;
      else
        end = RunEnd(row, end, width, match);
      Paint(row, left, end, paint);
      if constexpr (kMarked) marks->Set(base + left, static_cast<std::size_t>(end - left));
      push(py, left, end - 1, s.dy);
      if (end > s.right + 1) push(py, s.right + 1, end - 1, -s.dy);
      px = end + 1;
      while (px <= s.right && !in(px)) ++px;
      if (px > s.right) break;
      left = px;
    }
  }
  if (stack != local) delete[] stack;
}

}  // namespace

XANMMIHelperRGBA::XANMMIHelperRGBA(XANPixelImage* image) : image_(image) {
  if (image_ && image_->GetFormat() == XANPixelImage::kRGBA) {
    width_ = image_->GetWidth();
    height_ = image_->GetHeight();
  }
}

XANMMIHelperRGBA::XANMMIHelperRGBA(XANPixelImage* view, int width, int height, int x0, int y0,
                                   int step)
    : image_(view), view_(true), step_(step > 1 ? step : 1), originX_(x0), originY_(y0) {
  if (image_ && image_->GetFormat() == XANPixelImage::kRGBA && width > 0 && height > 0) {
    width_ = width;
    height_ = height;
    viewW_ = image_->GetWidth();
    viewH_ = image_->GetHeight();
  }
}

namespace {
long long FloorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

unsigned char* XANMMIHelperRGBA::ViewPixel(long long x, long long y) const {
  const long long step = step_;
  const long long dx = x - originX_, dy = y - originY_;
  if (dx < 0 || dy < 0 || dx % step != 0 || dy % step != 0) return nullptr;
  const long long i = dx / step, j = dy / step;
  if (i >= viewW_ || j >= viewH_) return nullptr;
  return pixels_ + (static_cast<std::size_t>(j) * static_cast<std::size_t>(viewW_) +
                    static_cast<std::size_t>(i)) *
                       4;
}

bool XANMMIHelperRGBA::Shown(long long a, long long b, long long origin) const {
  if (!view_) return true;
  const long long step = step_;
  return FloorDiv(b - origin, step) >= -FloorDiv(origin - a, step);
}

// The pixels are fetched for every operation rather than kept from construction: a sub-image
// taken between two calls (the viewer showing the picture) shares the buffer, and asking again
// gives this picture its own copy before it is written.
unsigned char* XANMMIHelperRGBA::Pixels() {
  if (width_ <= 0 || height_ <= 0) return nullptr;
  pixels_ = image_->GetPixelsToModify();
  return pixels_;
}

inline void XANMMIHelperRGBA::Put(int x, int y, unsigned int color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  unsigned char* p =
      !view_ ? pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 4 : ViewPixel(x, y);
  if (!p) return;
  p[0] = static_cast<unsigned char>(color);
  p[1] = static_cast<unsigned char>(color >> 8);
  p[2] = static_cast<unsigned char>(color >> 16);
  p[3] = static_cast<unsigned char>(color >> 24);
}

// Row y from x0 to x1 inclusive, clipped.
void XANMMIHelperRGBA::Span(long long x0, long long x1, long long y, unsigned int color) {
  if (y < 0 || y >= height_) return;
  if (x0 < 0) x0 = 0;
  if (x1 >= width_) x1 = width_ - 1;
  if (x0 > x1) return;
  unsigned char c[4] = {static_cast<unsigned char>(color), static_cast<unsigned char>(color >> 8),
                        static_cast<unsigned char>(color >> 16),
                        static_cast<unsigned char>(color >> 24)};
  if (view_) {
    // The shown pixels of the span: every step-th from the first shown one.
    const long long step = step_;
    const long long dy = y - originY_;
    if (dy < 0 || dy % step != 0 || dy / step >= viewH_) return;
    long long i0 = -FloorDiv(originX_ - x0, step), i1 = FloorDiv(x1 - originX_, step);
    if (i0 < 0) i0 = 0;
    if (i1 >= viewW_) i1 = viewW_ - 1;
    unsigned char* row = pixels_ + static_cast<std::size_t>(dy / step) * viewW_ * 4;
    for (long long i = i0; i <= i1; ++i) std::memcpy(row + static_cast<std::size_t>(i) * 4, c, 4);
    return;
  }
  unsigned char* p =
      pixels_ + (static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x0)) * 4;
  for (long long x = x0; x <= x1; ++x, p += 4) std::memcpy(p, c, 4);
}

void XANMMIHelperRGBA::Clear(unsigned int color) {
  if (!Pixels()) return;
  for (int y = 0; y < height_; ++y) Span(0, width_ - 1, y, color);
}

void XANMMIHelperRGBA::Plot(int x, int y, unsigned int color) {
  if (!Pixels()) return;
  Put(x, y, color);
}

void XANMMIHelperRGBA::Stamp(int x, int y, unsigned int color, int brush) {
  if (brush == XANMMIAirbrush) {
    std::uint32_t s = Seed(x, y);
    for (int drops = 0; drops < kAirbrushDrops;) {
      const int dx = static_cast<int>(Next(s) % (2 * kBrushReach + 1)) - kBrushReach;
      const int dy = static_cast<int>(Next(s) % (2 * kBrushReach + 1)) - kBrushReach;
      if (dx * dx + dy * dy > kBrushReach * kBrushReach) continue;
      ++drops;
      Put(static_cast<int>(static_cast<long long>(x) + dx),
          static_cast<int>(static_cast<long long>(y) + dy), color);
    }
    return;
  }
  Offset offsets[25];
  const int n = Footprint(brush, offsets);
  for (int i = 0; i < n; ++i) {
    const long long px = static_cast<long long>(x) + offsets[i].dx,
                    py = static_cast<long long>(y) + offsets[i].dy;
    if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
    Put(static_cast<int>(px), static_cast<int>(py), color);
  }
}

void XANMMIHelperRGBA::Brush(int x, int y, unsigned int color, int brush) {
  if (!Pixels()) return;
  Stamp(x, y, color, brush);
}

void XANMMIHelperRGBA::Line(int x0, int y0, int x1, int y1, unsigned int color, int brush) {
  if (!Pixels()) return;
  // Walk the major axis; the minor coordinate of step i is the rounded (half up) value of
  // i·dminor/n, which is the pixel sequence of Bresenham's midpoint line. Only the steps whose
  // major coordinate can reach the picture with the brush are visited, so far-away end points
  // cost nothing.
  const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
  const long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const long long n = xMajor ? adx : ady, m = xMajor ? ady : adx;
  const long long sMajor = (xMajor ? dx : dy) < 0 ? -1 : 1,
                  sMinor = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const long long major0 = xMajor ? x0 : y0, minor0 = xMajor ? y0 : x0;
  const long long limit = (xMajor ? width_ : height_) - 1;
  long long iFirst = 0, iLast = n;
  // Visible major range [-reach, limit + reach] in terms of the step index.
  const long long lo = -kBrushReach, hi = limit + kBrushReach;
  if (sMajor > 0) {
    if (lo - major0 > iFirst) iFirst = lo - major0;
    if (hi - major0 < iLast) iLast = hi - major0;
  } else {
    if (major0 - hi > iFirst) iFirst = major0 - hi;
    if (major0 - lo < iLast) iLast = major0 - lo;
  }
  // On a reduced view a step whose brush reaches no shown row or column draws nothing.
  int reach[4] = {-kBrushReach, kBrushReach, -kBrushReach, kBrushReach};
  if (view_ && brush != XANMMIAirbrush) {
    Offset offsets[25];
    const int count = Footprint(brush, offsets);
    reach[0] = reach[2] = 0;
    reach[1] = reach[3] = 0;
    for (int k = 0; k < count; ++k) {
      reach[0] = std::min<int>(reach[0], offsets[k].dx);
      reach[1] = std::max<int>(reach[1], offsets[k].dx);
      reach[2] = std::min<int>(reach[2], offsets[k].dy);
      reach[3] = std::max<int>(reach[3], offsets[k].dy);
    }
  }
  // The steps whose brush meets a shown row (y-major) or column (x-major): with r the distance
  // from the brush's far edge back to a shown coordinate, those with r <= its width. r moves by
  // one a step, so the others are skipped over without a division each.
  const long long width = xMajor ? reach[1] - reach[0] : reach[3] - reach[2];
  const long long far = xMajor ? reach[1] : reach[3];
  const long long origin = xMajor ? originX_ : originY_;
  for (long long i = iFirst; i <= iLast; ++i) {
    if (view_) {
      const long long major = major0 + sMajor * i;
      const long long r = ((major + far - origin) % step_ + step_) % step_;
      if (r > width) {
        i += (sMajor > 0 ? step_ - r : r - width) - 1;
        continue;
      }
    }
    // round(i·m/n) without overflow: i, m < 2^33, so the product fits in 128 bits.
    long long off = 0;
    if (n > 0)
      off = static_cast<long long>((static_cast<__int128>(2) * i * m + n) /
                                   (2 * static_cast<__int128>(n)));
    const long long major = major0 + sMajor * i, minor = minor0 + sMinor * off;
    const long long px = xMajor ? major : minor, py = xMajor ? minor : major;
    if (px < -kBrushReach || py < -kBrushReach || px > width_ + kBrushReach ||
        py > height_ + kBrushReach)
      continue;
    if (view_ && !(xMajor ? Shown(py + reach[2], py + reach[3], originY_)
                          : Shown(px + reach[0], px + reach[1], originX_)))
      continue;
    Stamp(static_cast<int>(px), static_cast<int>(py), color, brush);
  }
}

void XANMMIHelperRGBA::Ellipse(int cx, int cy, int rx, int ry, unsigned int color, int filled) {
  if (!Pixels() || rx < 0 || ry < 0) return;
  // A pixel (x, y) relative to the centre is inside when x²/(rx(rx+1)) + y²/(ry(ry+1)) < 1,
  // which for a circle is x² + y² < (r+½)² - ¼: round shapes that give the radius-1 circle
  // its four pixels. The test is symmetric in ±x, ±y (and in x <-> y for a circle), so the
  // shape is too. A zero half-size makes a straight segment. Row y spans |x| <= half(y); the
  // outline keeps the inside pixels that have a 4-neighbour outside.
  using U = unsigned __int128;
  const U A = static_cast<U>(rx) * (static_cast<U>(rx) + 1),
          B = static_cast<U>(ry) * (static_cast<U>(ry) + 1);
  auto half = [&](long long y) -> long long {
    if (y < 0) y = -y;
    if (y > ry) return -1;
    if (rx == 0 || ry == 0) return rx;
    const U rest = A * B - static_cast<U>(y) * static_cast<U>(y) * A;  // > 0 since y² < B
    // Largest x with x²·B < rest.
    long long x = static_cast<long long>(
        std::sqrt(static_cast<long double>(rest) / static_cast<long double>(B)));
    if (x > rx) x = rx;
    while (x > 0 && static_cast<U>(x) * static_cast<U>(x) * B >= rest) --x;
    while (x < rx && static_cast<U>(x + 1) * static_cast<U>(x + 1) * B < rest) ++x;
    return x;
  };
  long long yFirst = -static_cast<long long>(ry), yLast = ry;
  if (-static_cast<long long>(cy) > yFirst) yFirst = -static_cast<long long>(cy);
  if (static_cast<long long>(height_) - 1 - cy < yLast)
    yLast = static_cast<long long>(height_) - 1 - cy;
  for (long long y = yFirst; y <= yLast; ++y) {
    const long long h = half(y), row = cy + y;
    if (filled) {
      Span(cx - h, cx + h, row, color);
      continue;
    }
    const long long below = half(y - 1), above = half(y + 1);
    const long long inner =
        below < above ? below : above;  // |x| up to inner has both neighbours inside
    if (inner >= h) {
      Span(cx - h, cx - h, row, color);
      Span(cx + h, cx + h, row, color);
    } else {
      const long long from = inner + 1 > 0 ? inner + 1 : 0;
      Span(cx - h, cx - from, row, color);
      Span(cx + from, cx + h, row, color);
    }
  }
}

void XANMMIHelperRGBA::Draw(const XANMMIRectangle2DP& r) {
  if (!Pixels()) return;
  long long x0 = Truncate(r.x0), y0 = Truncate(r.y0), x1 = Truncate(r.x1), y1 = Truncate(r.y1);
  if (x0 > x1) {
    const long long t = x0;
    x0 = x1;
    x1 = t;
  }
  if (y0 > y1) {
    const long long t = y0;
    y0 = y1;
    y1 = t;
  }
  if (r.filled) {
    const long long yFrom = y0 < 0 ? 0 : y0, yTo = y1 >= height_ ? height_ - 1 : y1;
    for (long long y = yFrom; y <= yTo; ++y) Span(x0, x1, y, r.color);
    return;
  }
  Span(x0, x1, y0, r.color);
  Span(x0, x1, y1, r.color);
  const long long yFrom = y0 + 1 < 0 ? 0 : y0 + 1, yTo = y1 - 1 >= height_ ? height_ - 1 : y1 - 1;
  for (long long y = yFrom; y <= yTo; ++y) {
    Span(x0, x0, y, r.color);
    Span(x1, x1, y, r.color);
  }
}

void XANMMIHelperRGBA::Fill(int x, int y, unsigned int color) { Fill(x, y, color, 0); }

void XANMMIHelperRGBA::Fill(int x, int y, unsigned int color, int tolerance) {
  if (view_ || !Pixels() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::uint32_t target = LoadWord(pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 4);
  const std::uint32_t paint = color;
  if (tolerance <= 0) {
    if (target == paint) return;
    FillRegion<Exact, false>(pixels_, width_, height_, x, y, paint, Exact{target}, nullptr);
    return;
  }
  const Near near(target, tolerance);
  if (!near(paint)) {
    FillRegion<Near, false>(pixels_, width_, height_, x, y, paint, near, nullptr);
    return;
  }
  // The paint itself lies within the tolerance, so painted pixels would still match: a mark
  // per pixel tells the region's pixels already painted from those still to visit.
  Marks marks(width_, height_);
  if (marks.Failed()) return;
  FillRegion<Near, true>(pixels_, width_, height_, x, y, paint, near, &marks);
}

void XANMMIHelperRGBA::FillSimilar(int x, int y, unsigned int color, int tolerance) {
  if (view_ || !Pixels() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::uint32_t target = LoadWord(pixels_ + (static_cast<std::size_t>(y) * width_ + x) * 4);
  const std::uint32_t paint = color;
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  unsigned char* p = pixels_;
  if (tolerance <= 0) {
    for (std::size_t i = 0; i < count; ++i, p += 4)
      if (LoadWord(p) == target) StoreWord(p, paint);
    return;
  }
  const Near near(target, tolerance);
  for (std::size_t i = 0; i < count; ++i, p += 4)
    if (near(LoadWord(p))) StoreWord(p, paint);
}

unsigned int XANMMIHelperRGBA::Pick(int x, int y) const {
  if (view_ || width_ <= 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const unsigned char* p =
      image_->GetPixelsToRead() + (static_cast<std::size_t>(y) * width_ + x) * 4;
  return static_cast<unsigned int>(p[0]) | static_cast<unsigned int>(p[1]) << 8 |
         static_cast<unsigned int>(p[2]) << 16 | static_cast<unsigned int>(p[3]) << 24;
}
