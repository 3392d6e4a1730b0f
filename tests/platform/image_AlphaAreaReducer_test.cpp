// The icon sizes' reduction against the definition worked out pixel by pixel: each reduced
// pixel the alpha-weighted mean of the area it covers, for sides that divide and that do not,
// asked in any order (sizes made from earlier ones must agree with sizes made afresh).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/image/XANPixelImage.h"
#include "platform/image/codec/XANAlphaAreaReducer.h"
#include "tests/platform/image_TestPictures.h"

namespace {

// The overlap of source pixel x with reduced pixel i, in units where the source side is
// n · t long (a source pixel t, a reduced one n).
std::int64_t Overlap(int x, int i, int n, int t) {
  const std::int64_t lo = std::max<std::int64_t>(std::int64_t{x} * t, std::int64_t{i} * n);
  const std::int64_t hi = std::min<std::int64_t>(std::int64_t{x + 1} * t, std::int64_t{i + 1} * n);
  return std::max<std::int64_t>(0, hi - lo);
}

std::vector<unsigned char> Reference(const XANPixelImage* p, int w, int h) {
  const int n = p->GetWidth(), m = p->GetHeight();
  const unsigned char* s = p->GetPixelsToRead();
  std::vector<unsigned char> out(static_cast<std::size_t>(w) * h * 4);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      std::int64_t sum[4] = {0, 0, 0, 0};
      for (int y = 0; y < m; ++y)
        for (int x = 0; x < n; ++x) {
          const std::int64_t area = Overlap(x, i, n, w) * Overlap(y, j, m, h);
          if (!area) continue;
          const unsigned char* q = s + (static_cast<std::size_t>(y) * n + x) * 4;
          for (int c = 0; c < 3; ++c) sum[c] += area * q[3] * q[c];
          sum[3] += area * q[3];
        }
      const std::int64_t total = std::int64_t{n} * w * m * h / (std::int64_t{w} * h);
      unsigned char* o = &out[(static_cast<std::size_t>(j) * w + i) * 4];
      const std::int64_t alpha = (sum[3] + total / 2) / total;
      if (alpha == 0) continue;  // transparent: all four bytes 0
      for (int c = 0; c < 3; ++c) o[c] = static_cast<unsigned char>((sum[c] + sum[3] / 2) / sum[3]);
      o[3] = static_cast<unsigned char>(alpha);
    }
  return out;
}

XANPixelImage* Noise(int n, int m, unsigned seed) {
  XANPixelImage* p = XANPixelImage::Create(n, m, XANPixelImage::kRGBA);
  unsigned char* d = p->GetPixelsToModify();
  for (std::size_t k = 0; k < p->GetByteCount(); ++k) {
    seed = seed * 1103515245u + 12345u;
    d[k] = static_cast<unsigned char>(seed >> 16);
    if (k % 4 == 3 && (seed >> 8) % 5 == 0) d[k] = (seed >> 9) % 2 ? 255 : 0;
  }
  return p;
}

TEST(AlphaAreaReducerTest, EverySizeIsTheAlphaWeightedMeanOfItsArea) {
  struct Case {
    int n, m;
    std::vector<int> sides;  // asked in this order
  };
  const Case cases[] = {{96, 96, {64, 48, 32, 24, 16}},
                        {100, 100, {64, 48, 32, 24, 16}},
                        {37, 37, {32, 24, 16}},
                        {48, 48, {16, 24, 32}},
                        {45, 30, {20, 7}}};
  for (const Case& c : cases) {
    ImageRef picture(Noise(c.n, c.m, static_cast<unsigned>(c.n * 7 + c.m)));
    XANAlphaAreaReducer reducer(picture.get());
    for (int side : c.sides) {
      const int w = c.n == c.m ? side : side * 2, h = side;
      SCOPED_TRACE(std::to_string(c.n) + "x" + std::to_string(c.m) + " to " + std::to_string(w) +
                   "x" + std::to_string(h));
      ImageRef reduced(reducer.Reduce(w, h));
      ASSERT_TRUE(reduced);
      const std::vector<unsigned char> expected = Reference(picture.get(), w, h);
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), reduced->GetPixelsToRead()));
    }
  }
  // Beyond what an icon holds, or larger than the picture: nothing.
  ImageRef big(Noise(300, 10, 1));
  EXPECT_FALSE(ImageRef(XANAlphaAreaReducer(big.get()).Reduce(16, 5)));
  ImageRef small(Noise(20, 20, 2));
  EXPECT_FALSE(ImageRef(XANAlphaAreaReducer(small.get()).Reduce(21, 20)));
}

}  // namespace
