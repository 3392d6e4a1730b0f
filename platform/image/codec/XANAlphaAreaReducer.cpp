#include "platform/image/codec/XANAlphaAreaReducer.h"

#include <cstring>
#include <new>
#include <numeric>

#include "platform/image/XANPixelImage.h"

namespace {

// Sums of colour times alpha stay in 32 bits while a pixel's weight is at most this.
constexpr std::uint64_t kMaxWeight = 0xFFFFFFFFu / (255u * 255u);

// One axis of a reduction from n pixels to t: in units of 1/gcd, a source pixel is `source`
// long and a reduced one `reduced` long; reduced pixel i takes the source pixels from first[i]
// on, with the overlaps weights[offset[i]], weights[offset[i] + 1], ...
struct Axis {
  int source = 0, reduced = 0;
  int* first = nullptr;
  int* count = nullptr;
  int* offset = nullptr;
  std::uint32_t* weights = nullptr;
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
    weights = new (std::nothrow) std::uint32_t[static_cast<std::size_t>(t) * (n / t + 2)];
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
        weights[used++] =
            static_cast<std::uint32_t>((hi < end ? hi : end) - (lo > begin ? lo : begin));
      }
    }
    return true;
  }
};

// Whole blocks of kx × ky source pixels: plain sums, no weights. Each reduced pixel's sums are
// gathered in registers and stored once.
void BlockSums(const unsigned char* pixels, std::size_t rowBytes, int kx, int ky, int width,
               int height, std::uint32_t* sums) {
  std::uint32_t* o = sums;
  for (int j = 0; j < height; ++j) {
    const unsigned char* top = pixels + rowBytes * static_cast<std::size_t>(j) * ky;
    for (int i = 0; i < width; ++i, o += 4) {
      std::uint32_t r = 0, g = 0, b = 0, a = 0;
      for (int k = 0; k < ky; ++k) {
        const unsigned char* p = top + rowBytes * k + static_cast<std::size_t>(i) * kx * 4;
        for (int c = 0; c < kx; ++c, p += 4) {
          const std::uint32_t alpha = p[3];
          r += p[0] * alpha;
          g += p[1] * alpha;
          b += p[2] * alpha;
          a += alpha;
        }
      }
      o[0] = r;
      o[1] = g;
      o[2] = b;
      o[3] = a;
    }
  }
}

void BlockSums(const std::uint32_t* from, int n, int kx, int ky, int width, int height,
               std::uint32_t* sums) {
  const std::size_t stride = static_cast<std::size_t>(n) * 4;
  std::uint32_t* o = sums;
  for (int j = 0; j < height; ++j) {
    const std::uint32_t* top = from + stride * static_cast<std::size_t>(j) * ky;
    for (int i = 0; i < width; ++i, o += 4) {
      std::uint32_t r = 0, g = 0, b = 0, a = 0;
      for (int k = 0; k < ky; ++k) {
        const std::uint32_t* p = top + stride * k + static_cast<std::size_t>(i) * kx * 4;
        for (int c = 0; c < kx; ++c, p += 4) {
          r += p[0];
          g += p[1];
          b += p[2];
          a += p[3];
        }
      }
      o[0] = r;
      o[1] = g;
      o[2] = b;
      o[3] = a;
    }
  }
}

// Any sides: each source pixel weighted by the part of the reduced one it covers. Each source
// row is reduced along x once, then added with its weight to the one or two reduced rows it
// falls in.
bool WeightedSums(const unsigned char* pixels, std::size_t rowBytes, int m, const Axis& ax,
                  const Axis& ay, int width, int height, std::uint32_t* sums) {
  std::uint32_t* row = new (std::nothrow) std::uint32_t[static_cast<std::size_t>(width) * 4];
  int* rowOf = new (std::nothrow) int[static_cast<std::size_t>(m) * 2];
  std::uint32_t* weightOf = new (std::nothrow) std::uint32_t[static_cast<std::size_t>(m) * 2];
  if (!row || !rowOf || !weightOf) {
    delete[] row;
    delete[] rowOf;
    delete[] weightOf;
    return false;
  }
  // Where each source row goes: at most two reduced rows share one.
  for (int y = 0; y < 2 * m; ++y) {
    rowOf[y] = -1;
    weightOf[y] = 0;
  }
  for (int j = 0; j < height; ++j) {
    for (int k = 0; k < ay.count[j]; ++k) {
      const int y = ay.first[j] + k;
      const int slot = rowOf[2 * y] < 0 ? 0 : 1;
      rowOf[2 * y + slot] = j;
      weightOf[2 * y + slot] = ay.weights[ay.offset[j] + k];
    }
  }
  std::memset(sums, 0, sizeof *sums * 4 * static_cast<std::size_t>(width) * height);
  for (int y = 0; y < m; ++y) {
    const unsigned char* src = pixels + rowBytes * static_cast<std::size_t>(y);
    for (int i = 0; i < width; ++i) {
      const std::uint32_t* wx = ax.weights + ax.offset[i];
      const unsigned char* p = src + static_cast<std::size_t>(ax.first[i]) * 4;
      std::uint32_t r = 0, g = 0, b = 0, a = 0;
      for (int c = 0; c < ax.count[i]; ++c, p += 4) {
        const std::uint32_t wa = wx[c] * p[3];
        r += wa * p[0];
        g += wa * p[1];
        b += wa * p[2];
        a += wa;
      }
      std::uint32_t* o = row + 4 * i;
      o[0] = r;
      o[1] = g;
      o[2] = b;
      o[3] = a;
    }
    for (int slot = 0; slot < 2; ++slot) {
      const int j = rowOf[2 * y + slot];
      if (j < 0) continue;
      const std::uint32_t wy = weightOf[2 * y + slot];
      std::uint32_t* out = sums + static_cast<std::size_t>(j) * width * 4;
      for (int c = 0; c < 4 * width; ++c) out[c] += wy * row[c];
    }
  }
  delete[] row;
  delete[] rowOf;
  delete[] weightOf;
  return true;
}

// q / d rounded down, for whole numbers below 2^32: a half added to q keeps the product with
// the reciprocal off the whole numbers by far more than its rounding error, so that it
// truncates to the exact quotient.
struct Divider {
  double inverse;
  explicit Divider(std::uint32_t divisor) : inverse(1.0 / static_cast<double>(divisor)) {}
  unsigned char operator()(std::int64_t q) const {
    return static_cast<unsigned char>((static_cast<double>(q) + 0.5) * inverse);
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
  std::size_t rowBytes = 0;
  const unsigned char* pixels = from ? nullptr : picture_->GetRowsToRead(rowBytes);
  std::uint32_t* sums =
      new (std::nothrow) std::uint32_t[static_cast<std::size_t>(width) * height * 4];
  if (!sums || (!from && !pixels)) {
    delete[] sums;
    return false;
  }
  std::uint64_t weight = from ? from->weight : 1;
  if (n % width == 0 && m % height == 0) {
    const int kx = n / width, ky = m / height;
    if (from)
      BlockSums(from->sums, n, kx, ky, width, height, sums);
    else
      BlockSums(pixels, rowBytes, kx, ky, width, height, sums);
    weight *= static_cast<std::uint64_t>(kx) * static_cast<std::uint64_t>(ky);
  } else {
    Axis ax, ay;
    if (from || !ax.Build(n, width) || !ay.Build(m, height)) {
      delete[] sums;
      return false;
    }
    if (!WeightedSums(pixels, rowBytes, m, ax, ay, width, height, sums)) {
      delete[] sums;
      return false;
    }
    weight = static_cast<std::uint64_t>(ax.reduced) * static_cast<std::uint64_t>(ay.reduced);
  }
  level.width = width;
  level.height = height;
  level.weight = static_cast<std::uint32_t>(weight);
  level.sums = sums;
  return true;
}

XANPixelImage* XANAlphaAreaReducer::Reduce(int width, int height) {
  if (!picture_ || picture_->GetFormat() != XANPixelImage::kRGBA) return nullptr;
  const int n = picture_->GetWidth(), m = picture_->GetHeight();
  if (n > kMaxSide || m > kMaxSide) return nullptr;
  if (width < 1 || height < 1 || width > n || height > m) return nullptr;
  if (width == n && height == m) return picture_->Duplicate();
  // The smallest size reduced so far that this one divides (while the sums still fit), else
  // the picture itself.
  const Level* from = nullptr;
  for (int i = 0; i < levelCount_; ++i) {
    const Level& l = levels_[i];
    if (l.width < width || l.height < height || l.width % width != 0 || l.height % height != 0)
      continue;
    const std::uint64_t blocks =
        static_cast<std::uint64_t>(l.width / width) * static_cast<std::uint64_t>(l.height / height);
    if (l.weight * blocks > kMaxWeight) continue;
    if (!from || l.width * l.height < from->width * from->height) from = &l;
  }
  Level level;
  if (!MakeLevel(from, width, height, level)) return nullptr;
  XANPixelImage* image = XANPixelImage::Create(width, height, XANPixelImage::kRGBA);
  unsigned char* d = image ? image->GetPixelsToModify() : nullptr;
  if (d) {
    const std::uint32_t weight = level.weight;
    const Divider byWeight(weight);
    // Opaque pixels, the most common ones, all divide by the same sum of alpha.
    const std::uint32_t opaque = 255 * weight;
    const Divider byOpaque(opaque);
    const std::uint32_t* s = level.sums;
    for (int k = 0; k < width * height; ++k, s += 4, d += 4) {
      const std::int64_t a = s[3];
      const unsigned char alpha = byWeight(a + weight / 2);
      if (alpha == 0) {
        std::memset(d, 0, 4);  // transparent: all four bytes 0
        continue;
      }
      if (s[3] == opaque) {
        d[0] = byOpaque(s[0] + a / 2);
        d[1] = byOpaque(s[1] + a / 2);
        d[2] = byOpaque(s[2] + a / 2);
      } else {
        const Divider byAlpha(s[3]);
        d[0] = byAlpha(s[0] + a / 2);
        d[1] = byAlpha(s[1] + a / 2);
        d[2] = byAlpha(s[2] + a / 2);
      }
      d[3] = alpha;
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
