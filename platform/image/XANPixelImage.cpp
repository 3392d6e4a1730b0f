#include "platform/image/XANPixelImage.h"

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
  while (gPool.count > 0 && (gPool.count == kPoolSlots || gPool.total + b->capacity > kPoolMaxBytes)) {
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
      case XANPixelImage::kGrey: r = g = b = s[0]; s += 1; break;
      case XANPixelImage::kRGB: r = s[0]; g = s[1]; b = s[2]; s += 3; break;
      case XANPixelImage::kRGBA: r = s[0]; g = s[1]; b = s[2]; a = s[3]; s += 4; break;
      default: r = g = b = s[0]; a = s[1]; s += 2; break;
    }
    switch (df) {
      case XANPixelImage::kGrey: d[0] = Luma(r, g, b); d += 1; break;
      case XANPixelImage::kRGB: d[0] = r; d[1] = g; d[2] = b; d += 3; break;
      case XANPixelImage::kRGBA: d[0] = r; d[1] = g; d[2] = b; d[3] = a; d += 4; break;
      default: d[0] = Luma(r, g, b); d[1] = a; d += 2; break;
    }
  }
}

}  // namespace

XANPixelImage::XANPixelImage(int width, int height, int format)
    : width_(width), height_(height), format_(format) {}

XANPixelImage::~XANPixelImage() { UnrefBuffer(buffer_); }

int XANPixelImage::BytesPerPixel(int format) {
  switch (format) {
    case kGrey: return 1;
    case kRGB: return 3;
    case kRGBA: return 4;
    case kGreyAlpha: return 2;
    default: return 0;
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

const unsigned char* XANPixelImage::GetPixelsToRead() const {
  return buffer_ ? buffer_->Data() + offset_ : nullptr;
}

unsigned char* XANPixelImage::GetPixelsToModify() {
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
  if (copy && buffer_) std::memcpy(copy->buffer_->Data(), GetPixelsToRead(), GetByteCount());
  return copy;
}

XANPixelImage* XANPixelImage::Duplicate(int format) const {
  if (format == format_) return Duplicate();
  XANPixelImage* copy = CreateRaw(width_, height_, format, false);
  if (!copy || !buffer_) return copy;
  const unsigned char* s = GetPixelsToRead();
  unsigned char* d = copy->buffer_->Data();
  const std::size_t sRow = static_cast<std::size_t>(width_) * BytesPerPixel(format_);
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
  if (w == width_) {
    // Whole rows: share the buffer; whichever side writes first takes its own copy.
    XANPixelImage* sub = new (std::nothrow) XANPixelImage(w, h, format_);
    if (!sub) return nullptr;
    sub->buffer_ = buffer_;
    sub->offset_ = offset_ + static_cast<std::size_t>(y0) * row;
    ++buffer_->refs;
    return sub;
  }
  XANPixelImage* sub = CreateRaw(w, h, format_, false);
  if (!sub) return nullptr;
  const unsigned char* s = GetPixelsToRead() + static_cast<std::size_t>(y0) * row + x0 * bpp;
  unsigned char* d = sub->buffer_->Data();
  const std::size_t subRow = static_cast<std::size_t>(w) * bpp;
  for (int y = 0; y < h; ++y, s += row, d += subRow) std::memcpy(d, s, subRow);
  return sub;
}

void XANPixelImage::InvertLineProgression() {
  if (height_ < 2 || !buffer_) return;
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
  ~AxisWeights() { std::free(first); std::free(count); std::free(weight); }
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

void ResampleNearest(const unsigned char* src, int W, int H, int bpp, unsigned char* dst, int w,
                     int h, std::size_t* columns) {
  const std::size_t srcRow = static_cast<std::size_t>(W) * bpp, dstRow = static_cast<std::size_t>(w) * bpp;
  for (int i = 0; i < w; ++i) columns[i] = static_cast<std::size_t>(static_cast<std::uint64_t>(i) * W / w) * bpp;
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
        for (int i = 0; i < w; ++i) std::memcpy(d + 4 * static_cast<std::size_t>(i), s + columns[i], 4);
        break;
      case 3:
        for (int i = 0; i < w; ++i) std::memcpy(d + 3 * static_cast<std::size_t>(i), s + columns[i], 3);
        break;
      case 2:
        for (int i = 0; i < w; ++i) std::memcpy(d + 2 * static_cast<std::size_t>(i), s + columns[i], 2);
        break;
      default:
        for (int i = 0; i < w; ++i) d[i] = s[columns[i]];
        break;
    }
  }
}

bool ResampleArea(const unsigned char* src, int W, int H, int bpp, unsigned char* dst, int w, int h) {
  AxisWeights ax, ay;
  if (!ax.Build(w, W) || !ay.Build(h, H)) return false;
  const std::size_t dstRow = static_cast<std::size_t>(w) * bpp, srcRow = static_cast<std::size_t>(W) * bpp;
  std::uint64_t* acc = static_cast<std::uint64_t*>(std::malloc(sizeof(std::uint64_t) * dstRow));
  std::uint64_t* line = static_cast<std::uint64_t*>(std::malloc(sizeof(std::uint64_t) * dstRow));
  if (!acc || !line) {
    std::free(acc);
    std::free(line);
    return false;
  }
  const std::uint64_t total = ax.total * ay.total, half = total / 2;
  std::size_t ey = 0;
  int filtered = -1;  // the source row whose horizontal pass `line` holds
  for (int j = 0; j < h; ++j) {
    std::memset(acc, 0, sizeof(std::uint64_t) * dstRow);
    for (int l = 0; l < ay.count[j]; ++l) {
      const std::uint64_t wy = ay.weight[ey + l];
      const int sourceRow = ay.first[j] + l;
      // Horizontal pass of this source row into `line`; a row shared by two destination rows
      // (the last of one, the first of the next) is filtered once.
      if (sourceRow != filtered) {
        filtered = sourceRow;
        const unsigned char* s = src + static_cast<std::size_t>(sourceRow) * srcRow;
        std::size_t ex = 0;
        for (int i = 0; i < w; ++i) {
          const unsigned char* p = s + static_cast<std::size_t>(ax.first[i]) * bpp;
          std::uint64_t* o = line + static_cast<std::size_t>(i) * bpp;
          const std::uint32_t* wx = ax.weight + ex;
          const int n = ax.count[i];
          if (bpp == 4) {
            std::uint64_t r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < n; ++k, p += 4) {
              r += std::uint64_t{wx[k]} * p[0];
              g += std::uint64_t{wx[k]} * p[1];
              b += std::uint64_t{wx[k]} * p[2];
              a += std::uint64_t{wx[k]} * p[3];
            }
            o[0] = r; o[1] = g; o[2] = b; o[3] = a;
          } else {
            for (int c = 0; c < bpp; ++c) o[c] = 0;
            for (int k = 0; k < n; ++k, p += bpp)
              for (int c = 0; c < bpp; ++c) o[c] += std::uint64_t{wx[k]} * p[c];
          }
          ex += static_cast<std::size_t>(n);
        }
      }
      for (std::size_t c = 0; c < dstRow; ++c) acc[c] += wy * line[c];
    }
    ey += ay.count[j];
    unsigned char* d = dst + static_cast<std::size_t>(j) * dstRow;
    for (std::size_t c = 0; c < dstRow; ++c) d[c] = static_cast<unsigned char>((acc[c] + half) / total);
  }
  std::free(acc);
  std::free(line);
  return true;
}

}  // namespace

XANPixelImage* XANPixelImage::CreateZoomedImage(int width, int height, int mode) const {
  if (width <= 0 || height <= 0 || width_ <= 0 || height_ <= 0 || !buffer_) return nullptr;
  if (mode != 1 && mode != 2) return nullptr;
  XANPixelImage* out = CreateRaw(width, height, format_, false);
  if (!out) return nullptr;
  const int bpp = BytesPerPixel(format_);
  unsigned char* d = out->buffer_->Data();
  bool ok = true;
  if (mode == 1 && (width < width_ || height < height_)) {
    ok = ResampleArea(GetPixelsToRead(), width_, height_, bpp, d, width, height);
  } else {
    std::size_t* columns = static_cast<std::size_t*>(std::malloc(sizeof(std::size_t) * width));
    ok = columns != nullptr;
    if (ok) ResampleNearest(GetPixelsToRead(), width_, height_, bpp, d, width, height, columns);
    std::free(columns);
  }
  if (!ok) {
    out->Release();
    return nullptr;
  }
  return out;
}
