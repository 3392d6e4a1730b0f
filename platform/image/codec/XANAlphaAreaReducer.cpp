#include "platform/image/codec/XANAlphaAreaReducer.h"

#include <cstring>
#include <new>
#include <numeric>

#include "platform/image/XANPixelImage.h"

namespace {

// One axis of a reduction from n pixels to t: in units of 1/gcd, a source pixel is `source`
// long and a reduced one `reduced` long; reduced pixel i takes the source pixels from first[i]
// on, with the overlaps weights[offset[i]], weights[offset[i] + 1], ...
struct Axis {
  int source = 0, reduced = 0;
  int* first = nullptr;
  int* count = nullptr;
  int* offset = nullptr;
  int* weights = nullptr;
  ~Axis() {
    delete[] first;
    delete[] count;
    delete[] offset;
    delete[] weights;
  }
  bool Build(int n, int t) {
    const int g = std::gcd(n, t);
    source = t / g;
    reduced = n / g;
    first = new (std::nothrow) int[t];
    count = new (std::nothrow) int[t];
    offset = new (std::nothrow) int[t];
    // Each reduced pixel overlaps at most n / t + 2 source pixels.
    weights = new (std::nothrow) int[static_cast<std::size_t>(t) * (n / t + 2)];
    if (!first || !count || !offset || !weights) return false;
    int used = 0;
    for (int i = 0; i < t; ++i) {
      const long long begin = static_cast<long long>(i) * reduced, end = begin + reduced;
      const int x0 = static_cast<int>(begin / source), x1 = static_cast<int>((end - 1) / source);
      first[i] = x0;
      count[i] = x1 - x0 + 1;
      offset[i] = used;
      for (int x = x0; x <= x1; ++x) {
        const long long lo = static_cast<long long>(x) * source, hi = lo + source;
        weights[used++] = static_cast<int>((hi < end ? hi : end) - (lo > begin ? lo : begin));
      }
    }
    return true;
  }
};

}  // namespace

XANAlphaAreaReducer::XANAlphaAreaReducer(const XANPixelImage* rgba) : picture_(rgba) {}

XANAlphaAreaReducer::~XANAlphaAreaReducer() {
  for (int i = 0; i < levelCount_; ++i) delete[] levels_[i].sums;
}

bool XANAlphaAreaReducer::MakeLevel(const Level* from, int width, int height, Level& level) const {
  const int n = from ? from->width : picture_->GetWidth();
  const int m = from ? from->height : picture_->GetHeight();
  Axis ax, ay;
  if (!ax.Build(n, width) || !ay.Build(m, height)) return false;
  const std::size_t cells = static_cast<std::size_t>(width) * height * 4;
  std::uint64_t* sums = new (std::nothrow) std::uint64_t[cells]();
  std::uint64_t* row = new (std::nothrow) std::uint64_t[static_cast<std::size_t>(width) * 4];
  std::size_t rowBytes = 0;
  const unsigned char* pixels = from ? nullptr : picture_->GetRowsToRead(rowBytes);
  if (!sums || !row || (!from && !pixels)) {
    delete[] sums;
    delete[] row;
    return false;
  }
  for (int j = 0; j < height; ++j) {
    std::uint64_t* out = sums + static_cast<std::size_t>(j) * width * 4;
    for (int k = 0; k < ay.count[j]; ++k) {
      const int y = ay.first[j] + k;
      const std::uint64_t wy = static_cast<std::uint64_t>(ay.weights[ay.offset[j] + k]);
      // This source row reduced along x, then added with its share of the reduced row.
      if (from) {
        const std::uint64_t* src = from->sums + static_cast<std::size_t>(y) * n * 4;
        for (int i = 0; i < width; ++i) {
          std::uint64_t r = 0, g = 0, b = 0, a = 0;
          const int* w = ax.weights + ax.offset[i];
          const std::uint64_t* p = src + static_cast<std::size_t>(ax.first[i]) * 4;
          for (int c = 0; c < ax.count[i]; ++c, p += 4) {
            r += w[c] * p[0];
            g += w[c] * p[1];
            b += w[c] * p[2];
            a += w[c] * p[3];
          }
          std::uint64_t* o = row + 4 * i;
          o[0] = r;
          o[1] = g;
          o[2] = b;
          o[3] = a;
        }
      } else {
        const unsigned char* src = pixels + static_cast<std::size_t>(y) * rowBytes;
        for (int i = 0; i < width; ++i) {
          std::uint64_t r = 0, g = 0, b = 0, a = 0;
          const int* w = ax.weights + ax.offset[i];
          const unsigned char* p = src + static_cast<std::size_t>(ax.first[i]) * 4;
          for (int c = 0; c < ax.count[i]; ++c, p += 4) {
            const std::uint64_t wa = static_cast<std::uint64_t>(w[c]) * p[3];
            r += wa * p[0];
            g += wa * p[1];
            b += wa * p[2];
            a += wa;
          }
          std::uint64_t* o = row + 4 * i;
          o[0] = r;
          o[1] = g;
          o[2] = b;
          o[3] = a;
        }
      }
      for (int c = 0; c < width * 4; ++c) out[c] += wy * row[c];
    }
  }
  delete[] row;
  level.width = width;
  level.height = height;
  level.weight = (from ? from->weight : 1) * static_cast<std::uint64_t>(ax.reduced) *
                 static_cast<std::uint64_t>(ay.reduced);
  level.sums = sums;
  return true;
}

XANPixelImage* XANAlphaAreaReducer::Reduce(int width, int height) {
  if (!picture_ || picture_->GetFormat() != XANPixelImage::kRGBA) return nullptr;
  const int n = picture_->GetWidth(), m = picture_->GetHeight();
  if (width < 1 || height < 1 || width > n || height > m) return nullptr;
  if (width == n && height == m) return picture_->Duplicate();
  // The smallest size reduced so far that this one divides, else the picture itself.
  const Level* from = nullptr;
  for (int i = 0; i < levelCount_; ++i) {
    const Level& l = levels_[i];
    if (l.width >= width && l.height >= height && l.width % width == 0 && l.height % height == 0 &&
        (!from || l.width * l.height < from->width * from->height))
      from = &l;
  }
  Level level;
  if (!MakeLevel(from, width, height, level)) return nullptr;
  XANPixelImage* image = XANPixelImage::Create(width, height, XANPixelImage::kRGBA);
  unsigned char* d = image ? image->GetPixelsToModify() : nullptr;
  if (d) {
    const std::uint64_t weight = level.weight;
    const std::uint64_t* s = level.sums;
    for (int k = 0; k < width * height; ++k, s += 4, d += 4) {
      const std::uint64_t a = s[3];
      const std::uint64_t alpha = (a + weight / 2) / weight;
      if (alpha == 0) {
        std::memset(d, 0, 4);  // transparent: all four bytes 0
        continue;
      }
      d[0] = static_cast<unsigned char>((s[0] + a / 2) / a);
      d[1] = static_cast<unsigned char>((s[1] + a / 2) / a);
      d[2] = static_cast<unsigned char>((s[2] + a / 2) / a);
      d[3] = static_cast<unsigned char>(alpha);
    }
  } else if (image) {
    image->Release();
    image = nullptr;
  }
  if (levelCount_ < kMaxLevels) {
    levels_[levelCount_++] = level;
  } else {
    delete[] level.sums;
  }
  return image;
}
