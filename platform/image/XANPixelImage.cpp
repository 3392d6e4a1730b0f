#include "platform/image/XANPixelImage.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANMMediaImageFileManager.h"

XAN_IMPLEMENT_CLASS(XANPixelImage, XANBaseUnknown, "FolioBench")

// A pixel buffer, possibly shared by a picture and its whole-row sub-images (copy on write).
// Header and pixels are one allocation; the 64-byte header keeps the pixels as aligned as the
// block malloc returns.
struct XANPixelBuffer {
  long refs;
  std::size_t capacity;
  unsigned char* Data() { return reinterpret_cast<unsigned char*>(this) + kHeader; }
  static constexpr std::size_t kHeader = 64;
};

namespace {

using Buffer = XANPixelBuffer;

constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;
std::size_t gBudget = 0;
bool gBudgetSet = false;

// Freed buffers kept for a picture of about the same size: the drawing tools and the viewer
// free and make pictures of the same sizes on every drag event, and reusing mapped pages is far
// cheaper than faulting in fresh ones. Small buffers are left to malloc, which recycles them
// well by itself.
constexpr int kPoolSlots = 8;
constexpr std::size_t kPoolMinBytes = std::size_t{64} << 10;
constexpr std::size_t kPoolMaxBytes = std::size_t{256} << 20;

// Slots in order of return, oldest first, no holes. Plain data without a destructor: pictures
// released during static destruction may still return their buffers.
struct Pool {
  Buffer* slots[kPoolSlots];
  int count;
  std::size_t total;
};
Pool gPool;

void RemoveSlot(int i) {
  gPool.total -= gPool.slots[i]->capacity;
  for (int k = i; k + 1 < gPool.count; ++k) gPool.slots[k] = gPool.slots[k + 1];
  --gPool.count;
}

Buffer* TakeFromPool(std::size_t bytes) {
  int best = -1;
  for (int i = 0; i < gPool.count; ++i) {
    Buffer* b = gPool.slots[i];
    if (b->capacity < bytes || b->capacity - bytes > bytes / 4) continue;
    if (best < 0 || b->capacity < gPool.slots[best]->capacity) best = i;
  }
  if (best < 0) return nullptr;
  Buffer* b = gPool.slots[best];
  RemoveSlot(best);
  return b;
}

void ReturnBuffer(Buffer* b) {
  if (b->capacity < kPoolMinBytes || b->capacity > kPoolMaxBytes) {
    std::free(b);
    return;
  }
  while (gPool.count > 0 &&
         (gPool.count == kPoolSlots || gPool.total + b->capacity > kPoolMaxBytes)) {
    Buffer* oldest = gPool.slots[0];
    RemoveSlot(0);
    std::free(oldest);
  }
  gPool.slots[gPool.count++] = b;
  gPool.total += b->capacity;
}

// A buffer of `bytes`, within the budget and past the fault injector; null otherwise.
Buffer* AllocateBuffer(std::size_t bytes, bool zero) {
  if (bytes > XANPixelImage::GetMemoryBudget()) return nullptr;
  if (XANFaultInjector::ShouldFail("XANPixelBuffer")) return nullptr;
  Buffer* b = TakeFromPool(bytes);
  if (b) {
    if (zero) std::memset(b->Data(), 0, bytes);
  } else {
    if (bytes > std::numeric_limits<std::size_t>::max() - Buffer::kHeader) return nullptr;
    void* p = zero ? std::calloc(1, Buffer::kHeader + bytes) : std::malloc(Buffer::kHeader + bytes);
    if (!p) return nullptr;
    b = static_cast<Buffer*>(p);
    b->capacity = bytes;
  }
  b->refs = 1;
  return b;
}

void UnrefBuffer(Buffer* b) {
  if (b && --b->refs == 0) ReturnBuffer(b);
}

// Byte count of a width × height picture of format; false on a bad format or overflow.
bool ByteCount(int width, int height, int format, std::size_t& bytes) {
  const int bpp = XANPixelImage::BytesPerPixel(format);
  if (bpp == 0 || width < 0 || height < 0) return false;
  const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  if (w != 0 && h > std::numeric_limits<std::size_t>::max() / w / bpp) return false;
  bytes = w * h * static_cast<std::size_t>(bpp);
  return true;
}

inline unsigned char Luma(unsigned r, unsigned g, unsigned b) {
  return static_cast<unsigned char>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

// Converts one row of n pixels between formats (the formats differ).
void ConvertRow(const unsigned char* s, int sf, unsigned char* d, int df, int n) {
  for (int i = 0; i < n; ++i) {
    unsigned r, g, b, a = 255;
    switch (sf) {
      case XANPixelImage::kGrey:
        r = g = b = s[0];
        s += 1;
        break;
      case XANPixelImage::kRGB:
        r = s[0];
        g = s[1];
        b = s[2];
        s += 3;
        break;
      case XANPixelImage::kRGBA:
        r = s[0];
        g = s[1];
        b = s[2];
        a = s[3];
        s += 4;
        break;
      default:
        r = g = b = s[0];
        a = s[1];
        s += 2;
        break;
    }
    switch (df) {
      case XANPixelImage::kGrey:
        d[0] = Luma(r, g, b);
        d += 1;
        break;
      case XANPixelImage::kRGB:
        d[0] = r;
        d[1] = g;
        d[2] = b;
        d += 3;
        break;
      case XANPixelImage::kRGBA:
        d[0] = r;
        d[1] = g;
        d[2] = b;
        d[3] = a;
        d += 4;
        break;
      default:
        d[0] = Luma(r, g, b);
        d[1] = a;
        d += 2;
        break;
    }
  }
}

}  // namespace

namespace {
// The source of change stamps, shared by every picture.
std::atomic<unsigned long long> changeStamps{0};
}  // namespace

XANPixelImage::XANPixelImage(int width, int height, int format)
    : width_(width), height_(height), format_(format), stamp_(++changeStamps) {}

XANPixelImage::~XANPixelImage() {
  UnrefBuffer(buffer_);
  UnrefBuffer(snapshot_);
  if (window_) window_->Release();
}

int XANPixelImage::BytesPerPixel(int format) {
  switch (format) {
    case kGrey:
      return 1;
    case kRGB:
      return 3;
    case kRGBA:
      return 4;
    case kGreyAlpha:
      return 2;
    default:
      return 0;
  }
}

std::size_t XANPixelImage::GetByteCount() const {
  return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
         static_cast<std::size_t>(BytesPerPixel(format_));
}

void XANPixelImage::SetMemoryBudget(std::size_t bytes) {
  gBudget = bytes;
  gBudgetSet = true;
}

std::size_t XANPixelImage::GetMemoryBudget() {
  if (!gBudgetSet) {
    gBudget = kDefaultBudget;
    if (const char* text = std::getenv("XAN_PICTURE_BUDGET")) {
      char* end = nullptr;
      const unsigned long long v = std::strtoull(text, &end, 10);
      if (end != text && *end == '\0') gBudget = static_cast<std::size_t>(v);
    }
    gBudgetSet = true;
  }
  return gBudget;
}

XANPixelImage* XANPixelImage::Create(int width, int height, int format) {
  return CreateRaw(width, height, format, true);
}

XANPixelImage* XANPixelImage::CreateRaw(int width, int height, int format, bool zero) {
  std::size_t bytes = 0;
  if (!ByteCount(width, height, format, bytes)) return nullptr;
  if (bytes > GetMemoryBudget()) return nullptr;
  XANPixelImage* image = new (std::nothrow) XANPixelImage(width, height, format);
  if (!image) return nullptr;
  if (bytes > 0) {
    image->buffer_ = AllocateBuffer(bytes, zero);
    if (!image->buffer_) {
      image->Release();
      return nullptr;
    }
  }
  return image;
}

XANPixelImage* XANPixelImage::CreateFromFile(const char* path, int, int) {
  return XANMMediaImageFileManager::Read(path);
}

const unsigned char* XANPixelImage::GetRowsToRead(std::size_t& rowBytes) const {
  if (window_) {
    const unsigned char* rows = window_->GetRowsToRead(rowBytes);
    return rows ? rows + windowOffset_ : nullptr;
  }
  rowBytes = static_cast<std::size_t>(width_) * BytesPerPixel(format_);
  return buffer_ ? buffer_->Data() + offset_ : nullptr;
}

namespace {
// Copies h rows of `bytes` each, `from` bytes apart, into consecutive rows.
void CopyRows(const unsigned char* s, std::size_t from, unsigned char* d, std::size_t bytes,
              int h) {
  if (from == bytes) {
    std::memcpy(d, s, bytes * static_cast<std::size_t>(h));
    return;
  }
  for (int y = 0; y < h; ++y, s += from, d += bytes) std::memcpy(d, s, bytes);
}
}  // namespace

const unsigned char* XANPixelImage::GetPixelsToRead() const {
  std::size_t rowBytes = 0;
  const unsigned char* rows = GetRowsToRead(rowBytes);
  const std::size_t bytes = static_cast<std::size_t>(width_) * BytesPerPixel(format_);
  if (!rows || rowBytes == bytes) return rows;
  // A narrow window: its rows are not consecutive in the picture it looks into.
  if (!snapshot_) snapshot_ = AllocateBuffer(GetByteCount(), false);
  if (!snapshot_) return nullptr;
  CopyRows(rows, rowBytes, snapshot_->Data(), bytes, height_);
  return snapshot_->Data();
}

unsigned char* XANPixelImage::GetPixelsToModify() {
  stamp_ = ++changeStamps;
  if (window_) {
    // A window written to becomes a picture of its own with what it showed.
    std::size_t rowBytes = 0;
    const unsigned char* rows = GetRowsToRead(rowBytes);
    Buffer* own = AllocateBuffer(GetByteCount(), false);
    if (!own || !rows) {
      UnrefBuffer(own);
      return nullptr;
    }
    CopyRows(rows, rowBytes, own->Data(), static_cast<std::size_t>(width_) * BytesPerPixel(format_),
             height_);
    window_->Release();
    window_ = nullptr;
    UnrefBuffer(snapshot_);
    snapshot_ = nullptr;
    buffer_ = own;
    offset_ = 0;
    return buffer_->Data();
  }
  if (!buffer_) return nullptr;
  if (buffer_->refs > 1) {
    // Shared with a sub-image (or its parent): take a private copy of our own rows.
    const std::size_t bytes = GetByteCount();
    Buffer* own = AllocateBuffer(bytes, false);
    if (!own) return nullptr;
    std::memcpy(own->Data(), buffer_->Data() + offset_, bytes);
    UnrefBuffer(buffer_);
    buffer_ = own;
    offset_ = 0;
  }
  return buffer_->Data() + offset_;
}

XANPixelImage* XANPixelImage::Duplicate() const {
  XANPixelImage* copy = CreateRaw(width_, height_, format_, false);
  std::size_t rowBytes = 0;
  const unsigned char* rows = GetRowsToRead(rowBytes);
  if (copy && rows) {
    CopyRows(rows, rowBytes, copy->buffer_->Data(),
             static_cast<std::size_t>(width_) * BytesPerPixel(format_), height_);
  }
  return copy;
}

XANPixelImage* XANPixelImage::Duplicate(int format) const {
  if (format == format_) return Duplicate();
  XANPixelImage* copy = CreateRaw(width_, height_, format, false);
  std::size_t sRow = 0;
  const unsigned char* s = GetRowsToRead(sRow);
  if (!copy || !s) return copy;
  unsigned char* d = copy->buffer_->Data();
  const std::size_t dRow = static_cast<std::size_t>(width_) * BytesPerPixel(format);
  for (int y = 0; y < height_; ++y) ConvertRow(s + y * sRow, format_, d + y * dRow, format, width_);
  return copy;
}

XANPixelImage* XANPixelImage::CreateSubImage(int x0, int y0, int x1, int y1) const {
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > width_) x1 = width_;
  if (y1 > height_) y1 = height_;
  if (x0 >= x1 || y0 >= y1) return nullptr;
  const int w = x1 - x0, h = y1 - y0;
  const std::size_t bpp = static_cast<std::size_t>(BytesPerPixel(format_));
  const std::size_t row = static_cast<std::size_t>(width_) * bpp;
  if (w == width_ && buffer_) {
    // Whole rows: share the buffer; whichever side writes first takes its own copy.
    XANPixelImage* sub = new (std::nothrow) XANPixelImage(w, h, format_);
    if (!sub) return nullptr;
    sub->buffer_ = buffer_;
    sub->offset_ = offset_ + static_cast<std::size_t>(y0) * row;
    ++buffer_->refs;
    return sub;
  }
  std::size_t rowBytes = 0;
  const unsigned char* rows = GetRowsToRead(rowBytes);
  if (!rows) return nullptr;
  XANPixelImage* sub = CreateRaw(w, h, format_, false);
  if (!sub) return nullptr;
  CopyRows(rows + static_cast<std::size_t>(y0) * rowBytes + x0 * bpp, rowBytes,
           sub->buffer_->Data(), static_cast<std::size_t>(w) * bpp, h);
  return sub;
}

XANPixelImage* XANPixelImage::CreateWindowImage(int x0, int y0, int x1, int y1) const {
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > width_) x1 = width_;
  if (y1 > height_) y1 = height_;
  if (x0 >= x1 || y0 >= y1 || !HasPixels()) return nullptr;
  XANPixelImage* window = new (std::nothrow) XANPixelImage(x1 - x0, y1 - y0, format_);
  if (!window) return nullptr;
  // A window into a window looks straight into the picture underneath.
  const XANPixelImage* base = window_ ? window_ : this;
  std::size_t rowBytes = 0;
  GetRowsToRead(rowBytes);
  window->window_ = const_cast<XANPixelImage*>(base);
  window->window_->AddRef();
  window->windowOffset_ = (window_ ? windowOffset_ : 0) + static_cast<std::size_t>(y0) * rowBytes +
                          static_cast<std::size_t>(x0) * BytesPerPixel(format_);
  return window;
}

void XANPixelImage::InvertLineProgression() {
  if (height_ < 2 || !HasPixels()) return;
  unsigned char* p = GetPixelsToModify();
  if (!p) return;
  const std::size_t row = static_cast<std::size_t>(width_) * BytesPerPixel(format_);
  // Swap rows in chunks through a small stack buffer: no allocation that could fail.
  unsigned char t[4096];
  for (int a = 0, b = height_ - 1; a < b; ++a, --b) {
    unsigned char* ra = p + static_cast<std::size_t>(a) * row;
    unsigned char* rb = p + static_cast<std::size_t>(b) * row;
    for (std::size_t done = 0; done < row; done += sizeof t) {
      const std::size_t n = row - done < sizeof t ? row - done : sizeof t;
      std::memcpy(t, ra + done, n);
      std::memcpy(ra + done, rb + done, n);
      std::memcpy(rb + done, t, n);
    }
  }
}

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

// srcRow is the distance between source rows in bytes: a region of a wider picture is read in
// place.
void ResampleNearest(const unsigned char* src, int W, int H, std::size_t srcRow, int bpp,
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
        column[c] = std::uint32_t{f} * plain[c] + static_cast<std::uint16_t>(w0 * s0[c]) +
                    static_cast<std::uint16_t>(w1 * s1[c]);
    } else {
      if (plainRows) {
        for (std::size_t c = 0; c < srcRow; ++c) column[c] = full * plain[c];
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
          d[4 * static_cast<std::size_t>(i) + c] = sum[c] >> 32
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
        d[static_cast<std::size_t>(i) * bpp + c] = sum >> 32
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
  std::uint16_t* column = static_cast<std::uint16_t*>(std::malloc(sizeof(std::uint16_t) * srcRow));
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

bool ResampleArea(const unsigned char* src, int W, int H, int bpp, unsigned char* dst, int w,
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

}  // namespace

XANPixelImage* XANPixelImage::CreateZoomedImage(int width, int height, int mode) const {
  if (width <= 0 || height <= 0 || width_ <= 0 || height_ <= 0 || !HasPixels()) return nullptr;
  if (mode != 1 && mode != 2) return nullptr;
  XANPixelImage* out = CreateRaw(width, height, format_, false);
  if (!out) return nullptr;
  const int bpp = BytesPerPixel(format_);
  unsigned char* d = out->buffer_->Data();
  bool ok = true;
  if (mode == 1 && (width < width_ || height < height_)) {
    const unsigned char* pixels = GetPixelsToRead();  // area averaging reads consecutive rows
    ok = pixels && ResampleArea(pixels, width_, height_, bpp, d, width, height);
  } else {
    std::size_t* columns = static_cast<std::size_t*>(std::malloc(sizeof(std::size_t) * width));
    std::size_t rowBytes = 0;
    const unsigned char* rows = GetRowsToRead(rowBytes);
    ok = columns != nullptr && rows != nullptr;
    if (ok) ResampleNearest(rows, width_, height_, rowBytes, bpp, d, width, height, columns);
    std::free(columns);
  }
  if (!ok) {
    out->Release();
    return nullptr;
  }
  return out;
}

namespace {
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
}  // namespace

bool XANPixelImage::UpdateZoomedImage(XANPixelImage* zoomed, const int* rectangles,
                                      int count) const {
  if (!zoomed || zoomed->format_ != format_ || width_ <= 0 || height_ <= 0 || !HasPixels())
    return false;
  const int w = zoomed->width_, h = zoomed->height_, bpp = BytesPerPixel(format_);
  if (w <= 0 || h <= 0 || count <= 0) return count == 0;
  AxisWeights ax, ay;
  if (!ax.Build(w, width_) || !ay.Build(h, height_)) return false;
  // Where each destination index's weights start.
  std::size_t* startX = new (std::nothrow) std::size_t[static_cast<std::size_t>(w) + 1];
  std::size_t* startY = new (std::nothrow) std::size_t[static_cast<std::size_t>(h) + 1];
  unsigned char* dirty = new (std::nothrow) unsigned char[static_cast<std::size_t>(w) * h]();
  std::size_t rowBytes = 0;
  const unsigned char* rows = GetRowsToRead(rowBytes);
  unsigned char* out = rows ? zoomed->GetPixelsToModify() : nullptr;
  const bool ok = startX && startY && dirty && out;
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
                    static_cast<std::size_t>(i1 - i0 + 1));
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

XANPixelImage* XANPixelImage::CreateZoomedSubImage(int x0, int y0, int x1, int y1, int width,
                                                   int height, int mode) const {
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > width_) x1 = width_;
  if (y1 > height_) y1 = height_;
  if (x0 >= x1 || y0 >= y1 || !HasPixels()) return nullptr;
  const int w = x1 - x0, h = y1 - y0;
  if (w == width_ || (mode == 1 && (width < w || height < h))) {
    // Whole rows are shared anyway, and area averaging reads a contiguous picture.
    XANPixelImage* sub = CreateSubImage(x0, y0, x1, y1);
    if (!sub) return nullptr;
    XANPixelImage* zoomed = sub->CreateZoomedImage(width, height, mode);
    sub->Release();
    return zoomed;
  }
  if (width <= 0 || height <= 0 || (mode != 1 && mode != 2)) return nullptr;
  // Nearest neighbour reads only the pixels it keeps: straight from this picture's rows, with
  // no copy of the region first.
  XANPixelImage* out = CreateRaw(width, height, format_, false);
  if (!out) return nullptr;
  std::size_t* columns = static_cast<std::size_t*>(std::malloc(sizeof(std::size_t) * width));
  if (!columns) {
    out->Release();
    return nullptr;
  }
  const int bpp = BytesPerPixel(format_);
  std::size_t row = 0;
  const unsigned char* rows = GetRowsToRead(row);
  ResampleNearest(rows + static_cast<std::size_t>(y0) * row + static_cast<std::size_t>(x0) * bpp, w,
                  h, row, bpp, out->buffer_->Data(), width, height, columns);
  std::free(columns);
  return out;
}
