#include "platform/image/XANPixelResample.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// One axis of an area-averaging resample: destination index i takes the source indices
// first[i] .. first[i] + count[i] - 1 with integer weights summing to `total` (the source
// length when reducing, 1 when magnifying, which is nearest neighbour).
struct AxisWeights {
  int* first = nullptr;
  int* count = nullptr;
  std::uint32_t* weight = nullptr;  // count[i] entries for each i, one after the other
  std::uint64_t total = 1;
  ~AxisWeights() {
    std::free(first);
    std::free(count);
    std::free(weight);
  }
  bool Build(int n, int src) {
    first = static_cast<int*>(std::malloc(sizeof(int) * n));
    count = static_cast<int*>(std::malloc(sizeof(int) * n));
    const std::size_t entries = static_cast<std::size_t>(src) + 2 * static_cast<std::size_t>(n);
    weight = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * entries));
    if (!first || !count || !weight) return false;
    std::size_t e = 0;
    if (n >= src) {
      for (int i = 0; i < n; ++i) {
        first[i] = static_cast<int>(static_cast<std::uint64_t>(i) * src / n);
        count[i] = 1;
        weight[e++] = 1;
      }
      total = 1;
      return true;
    }
    // Destination i covers [i·src, (i+1)·src) and source k covers [k·n, (k+1)·n), in units of
    // 1/n of a source pixel: the weights are the overlaps.
    const std::uint64_t N = static_cast<std::uint64_t>(src), M = static_cast<std::uint64_t>(n);
    for (int i = 0; i < n; ++i) {
      const std::uint64_t a = i * N, b = (i + 1) * N;
      const std::uint64_t k0 = a / M, k1 = (b + M - 1) / M;
      first[i] = static_cast<int>(k0);
      count[i] = static_cast<int>(k1 - k0);
      for (std::uint64_t k = k0; k < k1; ++k) {
        const std::uint64_t lo = k * M > a ? k * M : a, hi = (k + 1) * M < b ? (k + 1) * M : b;
        weight[e++] = static_cast<std::uint32_t>(hi - lo);
      }
    }
    total = N;
    return true;
  }
};

// Vertical pass first: the source rows a destination row covers are summed with their weights
// into `column` (one entry per source byte, a contiguous loop the compiler vectorises), then each
// destination pixel takes the weighted sum of its columns. Every sum is exact, so the order does
// not change the result. T holds a column sum: at most the source height × 255.
template <typename T>
bool ResampleAreaRows(const unsigned char* src, int W, int bpp, unsigned char* dst, int w, int h,
                      const AxisWeights& ax, const AxisWeights& ay) {
  const std::size_t dstRow = static_cast<std::size_t>(w) * bpp,
                    srcRow = static_cast<std::size_t>(W) * bpp;
  T* column = static_cast<T*>(std::malloc(sizeof(T) * srcRow));
  if (!column) return false;
  const std::uint64_t total = ax.total * ay.total, half = total / 2;
  std::size_t ey = 0;
  for (int j = 0; j < h; ++j) {
    for (int l = 0; l < ay.count[j]; ++l) {
      const T wy = static_cast<T>(ay.weight[ey + l]);
      const unsigned char* s = src + static_cast<std::size_t>(ay.first[j] + l) * srcRow;
      if (l == 0) {
        for (std::size_t c = 0; c < srcRow; ++c) column[c] = wy * s[c];
      } else {
        for (std::size_t c = 0; c < srcRow; ++c) column[c] += wy * s[c];
      }
    }
    ey += static_cast<std::size_t>(ay.count[j]);
    unsigned char* d = dst + static_cast<std::size_t>(j) * dstRow;
    std::size_t ex = 0;
    for (int i = 0; i < w; ++i) {
      const T* p = column + static_cast<std::size_t>(ax.first[i]) * bpp;
      const std::uint32_t* wx = ax.weight + ex;
      const int n = ax.count[i];
      for (int c = 0; c < bpp; ++c) {
        std::uint64_t sum = 0;
        for (int k = 0; k < n; ++k)
          sum += std::uint64_t{wx[k]} * p[static_cast<std::size_t>(k) * bpp + c];
        d[static_cast<std::size_t>(i) * bpp + c] = static_cast<unsigned char>((sum + half) / total);
      }
      ex += static_cast<std::size_t>(n);
    }
  }
  std::free(column);
  return true;
}

// The resampling loops are also compiled for wider vectors, picked at load time where the
// processor has them (twice the bytes a step, and 32-bit products in one instruction).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define XAN_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define XAN_WIDE_VECTORS
#endif
// Helpers inlined into those loops, so that they are compiled with them.
#if defined(__GNUC__)
#define XAN_INLINE __attribute__((always_inline)) inline
#else
#define XAN_INLINE inline
#endif

// (x + half) / d for the 32-bit sums of a resample, by a multiplication: exact for every
// 32-bit x and every d ≥ 2 (m is 2^64 / d rounded up).
__extension__ typedef unsigned __int128 Wide;
struct Divider {
  std::uint64_t m;
  std::uint32_t d;
  explicit Divider(std::uint32_t divisor)
      : m(divisor > 1 ? ~std::uint64_t{0} / divisor + 1 : 0), d(divisor) {}
  unsigned char operator()(std::uint32_t x) const {
    return static_cast<unsigned char>(
        d > 1 ? static_cast<std::uint32_t>((static_cast<Wide>(m) * x) >> 64) : x);
  }
};

// Adds a source row into 16-bit column sums (at most 257 rows of bytes).
XAN_INLINE void AddRow(std::uint16_t* column, const unsigned char* s, std::size_t n, bool first) {
  if (first) {
    for (std::size_t c = 0; c < n; ++c) column[c] = s[c];
  } else {
    for (std::size_t c = 0; c < n; ++c) column[c] = static_cast<std::uint16_t>(column[c] + s[c]);
  }
}

// Four rows `row` bytes apart at once: a quarter of the passes over the sums.
XAN_INLINE void AddFourRows(std::uint16_t* column, const unsigned char* s, std::size_t n,
                            bool first) {
  const unsigned char *a = s, *b = s + n, *c = s + 2 * n, *d = s + 3 * n;
  if (first) {
    for (std::size_t k = 0; k < n; ++k)
      column[k] = static_cast<std::uint16_t>(a[k] + b[k] + c[k] + d[k]);
  } else {
    for (std::size_t k = 0; k < n; ++k)
      column[k] = static_cast<std::uint16_t>(column[k] + a[k] + b[k] + c[k] + d[k]);
  }
}

// The weighted path for reductions of at most 257 rows a destination row whose column sums
// fit 32 bits: the rows a destination row covers in full (all of weight `full`) are added as plain
// bytes into 16-bit sums, and only the partly covered rows at its ends are multiplied by
// their weights. The same sums as ResampleAreaRows, so the same result.
XAN_WIDE_VECTORS bool ResampleAreaFast(const unsigned char* src, int W, int bpp, unsigned char* dst,
                                       int w, int h, const AxisWeights& ax, const AxisWeights& ay,
                                       std::uint32_t full) {
  const std::size_t dstRow = static_cast<std::size_t>(w) * bpp,
                    srcRow = static_cast<std::size_t>(W) * bpp;
  std::uint16_t* plain = static_cast<std::uint16_t*>(std::malloc(sizeof(std::uint16_t) * srcRow));
  std::uint32_t* column = static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) * srcRow));
  if (!plain || !column) {
    std::free(plain);
    std::free(column);
    return false;
  }
  const std::uint32_t total = static_cast<std::uint32_t>(ax.total * ay.total), half = total / 2;
  const Divider divide(total);
  std::size_t ey = 0;
  for (int j = 0; j < h; ++j) {
    // The fully covered rows are the middle ones, one after the other.
    int l0 = 0, l1 = ay.count[j];
    while (l0 < l1 && ay.weight[ey + l0] != full) ++l0;
    while (l1 > l0 && ay.weight[ey + l1 - 1] != full) --l1;
    const int plainRows = l1 - l0;
    const unsigned char* s = src + static_cast<std::size_t>(ay.first[j] + l0) * srcRow;
    for (int l = l0; l < l1;) {
      if (l + 4 <= l1) {
        AddFourRows(plain, s, srcRow, l == l0);
        l += 4;
        s += 4 * srcRow;
      } else {
        AddRow(plain, s, srcRow, l == l0);
        ++l;
        s += srcRow;
      }
    }
    const int edges = ay.count[j] - plainRows;
    if (plainRows && edges == 2 && l0 == 1 && full <= 257) {
      // The usual case in one pass: 16-bit products (a weight below 257 times a byte).
      const std::uint16_t f = static_cast<std::uint16_t>(full);
      const std::uint16_t w0 = static_cast<std::uint16_t>(ay.weight[ey]);
      const std::uint16_t w1 = static_cast<std::uint16_t>(ay.weight[ey + ay.count[j] - 1]);
      const unsigned char* s0 = src + static_cast<std::size_t>(ay.first[j]) * srcRow;
      const unsigned char* s1 =
          src + static_cast<std::size_t>(ay.first[j] + ay.count[j] - 1) * srcRow;
      for (std::size_t c = 0; c < srcRow; ++c)
        // plain was written just above, as plainRows is not 0 (the analyzer loses that).
        column[c] = std::uint32_t{f} * plain[c] +
                    static_cast<std::uint16_t>(w0 * s0[c]) +  // NOLINT(clang-analyzer-core.*)
                    static_cast<std::uint16_t>(w1 * s1[c]);
    } else {
      if (plainRows) {
        // plain holds the sums of the fully covered rows, written just above whenever there
        // are any (the analyzer loses that).
        for (std::size_t c = 0; c < srcRow; ++c)
          column[c] = full * plain[c];  // NOLINT(clang-analyzer-core.*)
      } else {
        std::memset(column, 0, sizeof(std::uint32_t) * srcRow);
      }
      for (int l = 0; l < ay.count[j]; ++l) {
        const std::uint32_t wy = ay.weight[ey + l];
        if (l >= l0 && l < l1) continue;
        const unsigned char* e = src + static_cast<std::size_t>(ay.first[j] + l) * srcRow;
        for (std::size_t c = 0; c < srcRow; ++c) column[c] += wy * e[c];
      }
    }
    ey += static_cast<std::size_t>(ay.count[j]);
    unsigned char* d = dst + static_cast<std::size_t>(j) * dstRow;
    std::size_t ex = 0;
    for (int i = 0; i < w; ++i) {
      const std::uint32_t* p = column + static_cast<std::size_t>(ax.first[i]) * bpp;
      const std::uint32_t* wx = ax.weight + ex;
      const int n = ax.count[i];
      if (bpp == 4) {  // the four channels side by side
        std::uint64_t sum[4] = {half, half, half, half};
        for (int k = 0; k < n; ++k)
          for (int c = 0; c < 4; ++c) sum[c] += std::uint64_t{wx[k]} * p[4 * k + c];
        for (int c = 0; c < 4; ++c)
          // sum starts at half and only grows: never undefined (the analyzer loses it).
          d[4 * static_cast<std::size_t>(i) + c] = sum[c] >> 32  // NOLINT(clang-analyzer-core.*)
                                                       ? static_cast<unsigned char>(sum[c] / total)
                                                       : divide(static_cast<std::uint32_t>(sum[c]));
        ex += static_cast<std::size_t>(n);
        continue;
      }
      for (int c = 0; c < bpp; ++c) {
        std::uint64_t sum = half;
        for (int k = 0; k < n; ++k)
          sum += std::uint64_t{wx[k]} * p[static_cast<std::size_t>(k) * bpp + c];
        // Only the brightest means of the largest pictures pass 32 bits.
        d[static_cast<std::size_t>(i) * bpp + c] = sum >> 32  // NOLINT(clang-analyzer-core.*)
                                                       ? static_cast<unsigned char>(sum / total)
                                                       : divide(static_cast<std::uint32_t>(sum));
      }
      ex += static_cast<std::size_t>(n);
    }
  }
  std::free(plain);
  std::free(column);
  return true;
}

// A reduction by whole factors kx × ky (ky ≤ 257): every destination pixel is the rounded mean
// of a kx × ky block, the same value the weighted path gives (all its weights are then equal),
// with plain additions and one pass over each source row.
XAN_WIDE_VECTORS bool ResampleBlocks(const unsigned char* src, int W, int bpp, unsigned char* dst,
                                     int w, int h, int kx, int ky) {
  const std::size_t dstRow = static_cast<std::size_t>(w) * bpp,
                    srcRow = static_cast<std::size_t>(W) * bpp;
  // Zeroed, though every sum is written before it is read: the analyzer cannot see that ky
  // rows fill all W × bpp of them.
  std::uint16_t* column = static_cast<std::uint16_t*>(std::calloc(srcRow, sizeof(std::uint16_t)));
  if (!column) return false;
  const std::uint32_t count = static_cast<std::uint32_t>(kx) * static_cast<std::uint32_t>(ky);
  const std::uint32_t half = count / 2;
  const Divider divide(count);
  for (int j = 0; j < h; ++j) {
    const unsigned char* s = src + static_cast<std::size_t>(j) * ky * srcRow;
    int l = 0;
    for (; l + 4 <= ky; l += 4, s += 4 * srcRow) AddFourRows(column, s, srcRow, l == 0);
    for (; l < ky; ++l, s += srcRow) AddRow(column, s, srcRow, l == 0);
    unsigned char* d = dst + static_cast<std::size_t>(j) * dstRow;
    const std::uint16_t* p = column;
    for (int i = 0; i < w; ++i) {
      for (int c = 0; c < bpp; ++c) {
        std::uint32_t sum = 0;
        for (int k = 0; k < kx; ++k) sum += p[static_cast<std::size_t>(k) * bpp + c];
        d[static_cast<std::size_t>(i) * bpp + c] = divide(sum + half);
      }
      p += static_cast<std::size_t>(kx) * bpp;
    }
  }
  std::free(column);
  return true;
}

// The destination indices [i0, i1] whose source spans meet the source range [from, to).
bool Reach(const AxisWeights& a, int n, int from, int to, int& i0, int& i1) {
  // Both the span starts and the span ends grow with the index: two binary searches.
  int lo = 0, hi = n;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (a.first[mid] + a.count[mid] <= from)
      lo = mid + 1;
    else
      hi = mid;
  }
  i0 = lo;
  lo = 0, hi = n;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (a.first[mid] < to)
      lo = mid + 1;
    else
      hi = mid;
  }
  i1 = lo - 1;
  return i0 <= i1;
}

// Pixels [i0, i1) of a destination row of a nearest resample of W source pixels to w, from
// source row s: pixel i is source pixel ⌊i·W/w⌋, stepped on without a division.
template <int kBpp>
void NearestSpan(const unsigned char* s, unsigned char* d, long long i0, long long i1, int W,
                 int w) {
  const std::uint64_t n = static_cast<std::uint64_t>(w);
  const std::uint64_t whole = static_cast<std::uint64_t>(W) / n,
                      part = static_cast<std::uint64_t>(W) % n;
  std::uint64_t column = static_cast<std::uint64_t>(i0) * static_cast<std::uint64_t>(W) / n,
                rest = static_cast<std::uint64_t>(i0) * static_cast<std::uint64_t>(W) % n;
  for (long long i = i0; i < i1; ++i) {
    std::memcpy(d + static_cast<std::size_t>(i) * kBpp, s + column * kBpp, kBpp);
    column += whole;
    rest += part;
    if (rest >= n) {
      rest -= n;
      ++column;
    }
  }
}

using NearestSpanFunction = void (*)(const unsigned char*, unsigned char*, long long, long long,
                                     int, int);
constexpr NearestSpanFunction kNearestSpans[] = {NearestSpan<1>, NearestSpan<2>, NearestSpan<3>,
                                                 NearestSpan<4>};

}  // namespace

void XANResampleNearest(const unsigned char* src, int W, int H, std::size_t srcRow, int bpp,
                        unsigned char* dst, int w, int h, std::size_t* columns) {
  const std::size_t dstRow = static_cast<std::size_t>(w) * bpp;
  for (int i = 0; i < w; ++i)
    columns[i] = static_cast<std::size_t>(static_cast<std::uint64_t>(i) * W / w) * bpp;
  long long previous = -1;
  for (int j = 0; j < h; ++j) {
    const long long sy = static_cast<long long>(static_cast<std::uint64_t>(j) * H / h);
    unsigned char* d = dst + static_cast<std::size_t>(j) * dstRow;
    if (sy == previous) {  // magnified rows repeat the row below
      std::memcpy(d, d - dstRow, dstRow);
      continue;
    }
    previous = sy;
    const unsigned char* s = src + static_cast<std::size_t>(sy) * srcRow;
    switch (bpp) {
      case 4:
        for (int i = 0; i < w; ++i)
          std::memcpy(d + 4 * static_cast<std::size_t>(i), s + columns[i], 4);
        break;
      case 3:
        for (int i = 0; i < w; ++i)
          std::memcpy(d + 3 * static_cast<std::size_t>(i), s + columns[i], 3);
        break;
      case 2:
        for (int i = 0; i < w; ++i)
          std::memcpy(d + 2 * static_cast<std::size_t>(i), s + columns[i], 2);
        break;
      default:
        for (int i = 0; i < w; ++i) d[i] = s[columns[i]];
        break;
    }
  }
}

void XANNearestRange(long long from, long long to, long long n, long long m, long long kept,
                     long long& first, long long& last) {
  from = std::max(from, 0LL);
  to = std::min(to, n);
  first = (from * m + n - 1) / n;
  last = std::min((to * m + n - 1) / n, kept);
}

void XANResampleNearestUpdate(const unsigned char* src, int W, int H, std::size_t srcRow, int bpp,
                              unsigned char* dst, int w, int h, int keptW, int keptH,
                              const int* rectangles, int count, int bounds[4]) {
  bounds[0] = bounds[1] = INT_MAX;
  bounds[2] = bounds[3] = INT_MIN;
  // Every picture format has one to four bytes a pixel.
  if (W <= 0 || H <= 0 || w <= 0 || h <= 0 || bpp < 1 || bpp > 4) return;
  const NearestSpanFunction span = kNearestSpans[bpp - 1];
  keptW = std::min(keptW, w);
  keptH = std::min(keptH, h);
  const std::size_t dstRow = static_cast<std::size_t>(keptW) * bpp;
  const std::size_t pixel = static_cast<std::size_t>(bpp);
  for (int k = 0; k < count; ++k) {
    const int* r = rectangles + static_cast<std::size_t>(k) * 4;
    long long i0, i1, j0, j1;
    XANNearestRange(r[0], r[2], W, w, keptW, i0, i1);
    XANNearestRange(r[1], r[3], H, h, keptH, j0, j1);
    if (i0 >= i1 || j0 >= j1) continue;
    std::uint64_t previous = UINT64_MAX;
    for (long long j = j0; j < j1; ++j) {
      const std::uint64_t sy = static_cast<std::uint64_t>(j) * H / h;
      unsigned char* d = dst + static_cast<std::size_t>(j) * dstRow;
      if (sy == previous) {  // magnified rows repeat the row below
        std::memcpy(d + static_cast<std::size_t>(i0) * pixel,
                    d - dstRow + static_cast<std::size_t>(i0) * pixel,
                    static_cast<std::size_t>(i1 - i0) * pixel);
        continue;
      }
      previous = sy;
      const unsigned char* s = src + static_cast<std::size_t>(sy) * srcRow;
      span(s, d, i0, i1, W, w);
    }
    bounds[0] = std::min(bounds[0], static_cast<int>(i0));
    bounds[1] = std::min(bounds[1], static_cast<int>(j0));
    bounds[2] = std::max(bounds[2], static_cast<int>(i1));
    bounds[3] = std::max(bounds[3], static_cast<int>(j1));
  }
  if (bounds[0] > bounds[2]) bounds[0] = bounds[1] = bounds[2] = bounds[3] = 0;
}

bool XANResampleArea(const unsigned char* src, int W, int H, int bpp, unsigned char* dst, int w,
                     int h) {
  // Block sums fit 32 bits up to 2^24 source pixels a block, 16-bit columns up to 257 rows.
  if (w <= W && h <= H && W % w == 0 && H % h == 0 && H / h <= 257 &&
      static_cast<std::uint64_t>(W / w) * static_cast<std::uint64_t>(H / h) < (1u << 24))
    return ResampleBlocks(src, W, bpp, dst, w, h, W / w, H / h);
  AxisWeights ax, ay;
  if (!ax.Build(w, W) || !ay.Build(h, H)) return false;
  // A fully covered source row weighs h when reducing, 1 when magnifying (nearest).
  const std::uint32_t full = h < H ? static_cast<std::uint32_t>(h) : 1u;
  if (ax.total * ay.total < (std::uint64_t{1} << 32) && ay.total * 255 < (std::uint64_t{1} << 32) &&
      static_cast<std::uint64_t>(H) / static_cast<std::uint64_t>(h) + 2 <= 257)
    return ResampleAreaFast(src, W, bpp, dst, w, h, ax, ay, full);
  if (ay.total < (1u << 24)) return ResampleAreaRows<std::uint32_t>(src, W, bpp, dst, w, h, ax, ay);
  return ResampleAreaRows<std::uint64_t>(src, W, bpp, dst, w, h, ax, ay);
}

bool XANResampleAreaUpdate(const unsigned char* rows, std::size_t rowBytes, int W, int H, int bpp,
                           unsigned char* out, int w, int h, const int* rectangles, int count) {
  AxisWeights ax, ay;
  if (!ax.Build(w, W) || !ay.Build(h, H)) return false;
  // Where each destination index's weights start.
  std::size_t* startX = new (std::nothrow) std::size_t[static_cast<std::size_t>(w) + 1];
  std::size_t* startY = new (std::nothrow) std::size_t[static_cast<std::size_t>(h) + 1];
  unsigned char* dirty = new (std::nothrow) unsigned char[static_cast<std::size_t>(w) * h]();
  const bool ok = startX && startY && dirty;
  if (ok) {
    startX[0] = startY[0] = 0;
    for (int i = 0; i < w; ++i) startX[i + 1] = startX[i] + static_cast<std::size_t>(ax.count[i]);
    for (int j = 0; j < h; ++j) startY[j + 1] = startY[j] + static_cast<std::size_t>(ay.count[j]);
    for (int r = 0; r < count; ++r) {
      const int* q = rectangles + 4 * r;
      int i0, i1, j0, j1;
      if (!Reach(ax, w, q[0], q[2], i0, i1) || !Reach(ay, h, q[1], q[3], j0, j1)) continue;
      for (int j = j0; j <= j1; ++j)
        std::memset(dirty + static_cast<std::size_t>(j) * w + i0, 1,
                    static_cast<std::size_t>(i1) - static_cast<std::size_t>(i0) + 1);
    }
    // Each marked pixel from its own source area, with the weights and the rounding of the
    // full resample: the same integer sums, so the same bytes.
    const std::uint64_t total = ax.total * ay.total, half = total / 2;
    for (int j = 0; j < h; ++j) {
      for (int i = 0; i < w; ++i) {
        if (!dirty[static_cast<std::size_t>(j) * w + i]) continue;
        std::uint64_t sum[4] = {half, half, half, half};
        for (int l = 0; l < ay.count[j]; ++l) {
          const std::uint64_t wy = ay.weight[startY[j] + l];
          const unsigned char* s = rows + static_cast<std::size_t>(ay.first[j] + l) * rowBytes +
                                   static_cast<std::size_t>(ax.first[i]) * bpp;
          for (int k = 0; k < ax.count[i]; ++k) {
            const std::uint64_t wk = wy * ax.weight[startX[i] + k];
            for (int c = 0; c < bpp; ++c) sum[c] += wk * s[static_cast<std::size_t>(k) * bpp + c];
          }
        }
        unsigned char* d = out + (static_cast<std::size_t>(j) * w + i) * bpp;
        for (int c = 0; c < bpp; ++c) d[c] = static_cast<unsigned char>(sum[c] / total);
      }
    }
  }
  delete[] startX;
  delete[] startY;
  delete[] dirty;
  return ok;
}
