// Pictures: creation and the budget, copies, format conversions, sub-images with their shared
// buffers, row order and resampling.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANPixelImage.h"
#include "tests/platform/image_TestPictures.h"

namespace {

std::vector<unsigned char> Bytes(const XANPixelImage* image) {
  const unsigned char* p = image->GetPixelsToRead();
  return std::vector<unsigned char>(p, p + image->GetByteCount());
}

class PixelImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XANFaultInjector::Reset();
    budget_ = XANPixelImage::GetMemoryBudget();
  }
  void TearDown() override {
    XANPixelImage::SetMemoryBudget(budget_);
    XANFaultInjector::Reset();
  }
  std::size_t budget_ = 0;
};

TEST_F(PixelImageTest, CreateGivesZeroedPicturesOfEachFormat) {
  const struct { int format, bpp; } cases[] = {{1, 1}, {2, 3}, {3, 4}, {4, 2}};
  for (const auto& c : cases) {
    ImageRef image(XANPixelImage::Create(5, 3, c.format));
    ASSERT_TRUE(image) << "format " << c.format;
    EXPECT_EQ(image->GetbytesPerPixel(), c.bpp);
    EXPECT_EQ(image->GetByteCount(), 15u * c.bpp);
    int w = 0, h = 0;
    image->GetSize(w, h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(Bytes(image.get()), std::vector<unsigned char>(15 * c.bpp, 0));
    EXPECT_EQ(image->GetRefCount(), 1u);
  }
  EXPECT_EQ(XANPixelImage::Create(2, 2, 0), nullptr);
  EXPECT_EQ(XANPixelImage::Create(2, 2, 5), nullptr);
  EXPECT_EQ(XANPixelImage::Create(-1, 2, 3), nullptr);
  ImageRef empty(XANPixelImage::Create(0, 7, 3));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetByteCount(), 0u);
}

TEST_F(PixelImageTest, ABufferOfAFreedPictureIsReusedAndComesBackZeroed) {
  const int side = 512;  // 1 MiB: large enough to be kept for reuse
  const unsigned char* first = nullptr;
  {
    ImageRef a(XANPixelImage::Create(side, side, 3));
    ASSERT_TRUE(a);
    std::memset(a->GetPixelsToModify(), 0xAB, a->GetByteCount());
    first = a->GetPixelsToRead();
  }
  ImageRef b(XANPixelImage::Create(side, side, 3));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetPixelsToRead(), first);
  const std::vector<unsigned char> bytes = Bytes(b.get());
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), static_cast<long>(bytes.size()));
}

TEST_F(PixelImageTest, APictureOverTheBudgetIsRefusedWithoutAnyAllocation) {
  XANPixelImage::SetMemoryBudget(1000);
  XANFaultInjector::Reset();
  EXPECT_EQ(XANPixelImage::Create(16, 16, 3), nullptr);  // 1024 bytes
  EXPECT_EQ(XANFaultInjector::AllocationCount(), 0);
  ImageRef fits(XANPixelImage::Create(25, 10, 3));  // exactly 1000
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->CreateZoomedImage(26, 10, 2), nullptr) << "every picture made obeys the budget";
  XANPixelImage::SetMemoryBudget(budget_);
  EXPECT_EQ(XANPixelImage::Create(1 << 16, 1 << 16, 3), nullptr) << "16 GiB over the default";
}

TEST_F(PixelImageTest, AFailedPixelBufferGivesNullAndTheNextSucceeds) {
  XANFaultInjector::FailNextAllocationOf("XANPixelBuffer");
  EXPECT_EQ(XANPixelImage::Create(4, 4, 3), nullptr);
  ImageRef ok(XANPixelImage::Create(4, 4, 3));
  EXPECT_TRUE(ok);
  XANFaultInjector::FailNextAllocationOf("XANPixelImage");
  EXPECT_EQ(ok->Duplicate(), nullptr);
  XANFaultInjector::FailNextAllocationOf("XANPixelBuffer");
  EXPECT_EQ(ok->CreateZoomedImage(8, 8, 2), nullptr);
}

TEST_F(PixelImageTest, DuplicateIsAnIndependentCopy) {
  ImageRef a(CountingPicture(3, 2));
  ImageRef b(a->Duplicate());
  ASSERT_TRUE(b);
  EXPECT_EQ(Bytes(b.get()), Bytes(a.get()));
  b->GetPixelsToModify()[0] ^= 0xFF;
  a->GetPixelsToModify()[5] ^= 0xFF;
  EXPECT_NE(Bytes(a.get())[0], Bytes(b.get())[0]);
  EXPECT_NE(Bytes(a.get())[5], Bytes(b.get())[5]);
}

TEST_F(PixelImageTest, DuplicateConvertsBetweenFormats) {
  ImageRef rgba(XANPixelImage::Create(2, 1, 3));
  const unsigned char px[8] = {10, 200, 30, 40, 90, 90, 90, 0};
  std::memcpy(rgba->GetPixelsToModify(), px, 8);
  const struct {
    int format;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {1, {124, 90}},  // (299·10 + 587·200 + 114·30) / 1000 = 123.81
      {2, {10, 200, 30, 90, 90, 90}},
      {3, {10, 200, 30, 40, 90, 90, 90, 0}},
      {4, {124, 40, 90, 0}},
  };
  for (const auto& c : cases) {
    ImageRef d(rgba->Duplicate(c.format));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetFormat(), c.format);
    EXPECT_EQ(Bytes(d.get()), c.bytes) << "to format " << c.format;
  }
  ImageRef grey(XANPixelImage::Create(1, 1, 1));
  grey->GetPixelsToModify()[0] = 77;
  ImageRef up(grey->Duplicate(3));
  EXPECT_EQ(Bytes(up.get()), (std::vector<unsigned char>{77, 77, 77, 255}));
  ImageRef ga(XANPixelImage::Create(1, 1, 4));
  ga->GetPixelsToModify()[0] = 5;
  ga->GetPixelsToModify()[1] = 6;
  ImageRef ga3(ga->Duplicate(3));
  EXPECT_EQ(Bytes(ga3.get()), (std::vector<unsigned char>{5, 5, 5, 6}));
  ImageRef rgb(XANPixelImage::Create(1, 1, 2));
  ImageRef rgb3(rgb->Duplicate(3));
  EXPECT_EQ(Bytes(rgb3.get()), (std::vector<unsigned char>{0, 0, 0, 255}));
  EXPECT_EQ(rgb->Duplicate(9), nullptr);
}

TEST_F(PixelImageTest, SubImageCutsAndClipsTheRectangle) {
  ImageRef a(CountingPicture(4, 3));
  ImageRef sub(a->CreateSubImage(1, 1, 3, 3));
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->GetWidth(), 2);
  EXPECT_EQ(sub->GetHeight(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(PixelWord(sub.get(), x, y), PixelWord(a.get(), x + 1, y + 1));
  ImageRef clipped(a->CreateSubImage(-5, 2, 100, 100));
  ASSERT_TRUE(clipped);
  EXPECT_EQ(clipped->GetWidth(), 4);
  EXPECT_EQ(clipped->GetHeight(), 1);
  EXPECT_EQ(PixelWord(clipped.get(), 3, 0), PixelWord(a.get(), 3, 2));
  EXPECT_EQ(a->CreateSubImage(4, 0, 9, 3), nullptr);
  EXPECT_EQ(a->CreateSubImage(2, 2, 2, 3), nullptr);
  EXPECT_EQ(a->CreateSubImage(3, 0, 1, 3), nullptr);
}

// A sub-image of whole rows shares the buffer until one side writes; neither side may see the
// other's changes, whichever writes first, and the shared rows survive the parent's release.
TEST_F(PixelImageTest, WholeRowSubImagesNeverSeeEachOthersWrites) {
  ImageRef a(CountingPicture(3, 4));
  const std::vector<unsigned char> original = Bytes(a.get());
  ImageRef rows(a->CreateSubImage(0, 1, 3, 3));
  ASSERT_TRUE(rows);
  const std::vector<unsigned char> rowsBefore = Bytes(rows.get());
  EXPECT_EQ(rowsBefore, std::vector<unsigned char>(original.begin() + 12, original.begin() + 36));

  a->GetPixelsToModify()[12] = 0;  // parent writes first
  EXPECT_EQ(Bytes(rows.get()), rowsBefore);
  ImageRef again(a->CreateSubImage(0, 0, 3, 4));
  again->GetPixelsToModify()[0] = 99;  // sub-image writes first
  EXPECT_EQ(Bytes(a.get())[0], original[0]);
  a->InvertLineProgression();
  EXPECT_EQ(Bytes(again.get())[12], 0) << "flipping the parent leaves the sub-image";
  a.Reset(nullptr);
  EXPECT_EQ(Bytes(rows.get()), rowsBefore);
}

// A window shows the picture's current pixels without copying, so drawing on the picture
// neither copies it nor leaves the window stale; a window written to, copied or cut keeps
// what it showed, and a window into a window looks at the same pixels.
TEST_F(PixelImageTest, WindowsShowTheLivePixelsAndCopyOnlyWhenWrittenTo) {
  ImageRef a(CountingPicture(5, 4));
  unsigned char* before = a->GetPixelsToModify();
  ImageRef narrow(a->CreateWindowImage(1, 1, 4, 3));
  ImageRef rows(a->CreateWindowImage(-2, 2, 9, 9));  // clipped to whole rows 2 and 3
  ASSERT_TRUE(narrow && rows);
  EXPECT_EQ(a->GetPixelsToModify(), before) << "a window must not make the picture copy itself";
  EXPECT_EQ(rows->GetWidth(), 5);
  EXPECT_EQ(rows->GetHeight(), 2);
  std::size_t stride = 0;
  EXPECT_EQ(narrow->GetRowsToRead(stride), before + 5 * 4 + 4);
  EXPECT_EQ(stride, 20u);

  before[(2 * 5 + 2) * 4] = 7;  // picture pixel (2, 2): the windows see it at once
  EXPECT_EQ(PixelWord(narrow.get(), 1, 1), PixelWord(a.get(), 2, 2));
  EXPECT_EQ(PixelWord(rows.get(), 2, 0), PixelWord(a.get(), 2, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(PixelWord(narrow.get(), x, y), PixelWord(a.get(), x + 1, y + 1));

  ImageRef inner(narrow->CreateWindowImage(1, 1, 3, 2));
  ImageRef copy(narrow->Duplicate());
  ImageRef cut(narrow->CreateSubImage(0, 0, 2, 2));
  ImageRef grey(narrow->Duplicate(1));
  ImageRef big(narrow->CreateZoomedImage(6, 4, 2));
  ASSERT_TRUE(inner && copy && cut && grey && big);
  EXPECT_EQ(PixelWord(inner.get(), 0, 0), PixelWord(a.get(), 2, 2));
  EXPECT_EQ(PixelWord(big.get(), 3, 2), PixelWord(a.get(), 2, 2));
  const unsigned int shown = PixelWord(a.get(), 2, 2);
  before[(2 * 5 + 2) * 4] = 200;
  EXPECT_EQ(PixelWord(copy.get(), 1, 1), shown);
  EXPECT_EQ(PixelWord(cut.get(), 1, 1), shown);
  EXPECT_EQ(PixelWord(inner.get(), 0, 0), PixelWord(a.get(), 2, 2));

  unsigned char* own = narrow->GetPixelsToModify();  // the window takes its own copy
  ASSERT_TRUE(own);
  own[0] = 1;
  EXPECT_NE(PixelWord(a.get(), 1, 1) & 0xFF, 1u);
  EXPECT_EQ(PixelWord(narrow.get(), 1, 1), PixelWord(a.get(), 2, 2));
  a->GetPixelsToModify()[(2 * 5 + 2) * 4] = 3;
  EXPECT_NE(PixelWord(narrow.get(), 1, 1), PixelWord(a.get(), 2, 2));

  // The picture lives as long as a window into it; empty windows are refused.
  const unsigned int top = PixelWord(a.get(), 4, 3);
  a.Reset(nullptr);
  EXPECT_EQ(PixelWord(rows.get(), 4, 1), top);
  EXPECT_EQ(rows->CreateWindowImage(5, 0, 9, 2), nullptr);
  XANFaultInjector::FailNextAllocationOf("XANPixelImage");
  EXPECT_EQ(rows->CreateWindowImage(0, 0, 1, 1), nullptr);
}
TEST_F(PixelImageTest, InvertLineProgressionReversesTheRows) {
  ImageRef a(CountingPicture(2, 3, 2));
  const std::vector<unsigned char> before = Bytes(a.get());
  a->InvertLineProgression();
  const std::vector<unsigned char> after = Bytes(a.get());
  for (int y = 0; y < 3; ++y)
    for (int i = 0; i < 6; ++i) EXPECT_EQ(after[y * 6 + i], before[(2 - y) * 6 + i]);
  a->InvertLineProgression();
  EXPECT_EQ(Bytes(a.get()), before);
  ImageRef wide(CountingPicture(3000, 2));  // rows longer than the swap chunk
  const std::vector<unsigned char> w0 = Bytes(wide.get());
  wide->InvertLineProgression();
  EXPECT_TRUE(std::equal(w0.begin(), w0.begin() + 12000, Bytes(wide.get()).begin() + 12000));
}

// Mode 2 agrees with the viewer's pixel blocks: at z:1 each source pixel is a z × z block from
// the bottom-left corner; at 1:z every z-th pixel from the first.
TEST_F(PixelImageTest, NearestNeighbourMatchesIntegerZoomBlocks) {
  ImageRef a(CountingPicture(3, 2));
  for (int z = 1; z <= 4; ++z) {
    ImageRef big(a->CreateZoomedImage(3 * z, 2 * z, 2));
    ASSERT_TRUE(big);
    for (int y = 0; y < 2 * z; ++y)
      for (int x = 0; x < 3 * z; ++x)
        ASSERT_EQ(PixelWord(big.get(), x, y), PixelWord(a.get(), x / z, y / z))
            << z << " " << x << "," << y;
  }
  ImageRef src(CountingPicture(9, 6));
  ImageRef small(src->CreateZoomedImage(3, 2, 2));
  ASSERT_TRUE(small);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(PixelWord(small.get(), x, y), PixelWord(src.get(), 3 * x, 3 * y));
  ImageRef odd(a->CreateZoomedImage(5, 1, 2));  // column i takes ⌊3i/5⌋: 0 0 1 1 2
  const int expected[5] = {0, 0, 1, 1, 2};
  for (int x = 0; x < 5; ++x)
    EXPECT_EQ(PixelWord(odd.get(), x, 0), PixelWord(a.get(), expected[x], 0));
}

TEST_F(PixelImageTest, AreaAveragingTakesTheMeanOfTheCoveredArea) {
  ImageRef a(XANPixelImage::Create(4, 2, 1));
  const unsigned char grey[8] = {0, 10, 100, 101, 20, 31, 255, 255};
  std::memcpy(a->GetPixelsToModify(), grey, 8);
  ImageRef half(a->CreateZoomedImage(2, 1, 1));
  ASSERT_TRUE(half);
  EXPECT_EQ(Bytes(half.get()),
            (std::vector<unsigned char>{15, 178}));  // 61/4 = 15.25, 711/4 = 177.75
  // 3 → 2 columns: the middle one is split half and half.
  ImageRef b(XANPixelImage::Create(3, 1, 1));
  const unsigned char row[3] = {0, 100, 200};
  std::memcpy(b->GetPixelsToModify(), row, 3);
  ImageRef two(b->CreateZoomedImage(2, 1, 1));
  EXPECT_EQ(Bytes(two.get()),
            (std::vector<unsigned char>{33, 167}));  // (0 + 50)/1.5, (50 + 200)/1.5
  // Magnifying falls back to nearest; each channel of RGBA is averaged on its own.
  ImageRef big(b->CreateZoomedImage(6, 2, 1));
  EXPECT_EQ(Bytes(big.get()),
            (std::vector<unsigned char>{0, 0, 100, 100, 200, 200, 0, 0, 100, 100, 200, 200}));
  ImageRef rgba(XANPixelImage::Create(2, 2, 3));
  const unsigned char four[16] = {0, 0, 0, 0, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
  std::memcpy(rgba->GetPixelsToModify(), four, 16);
  ImageRef one(rgba->CreateZoomedImage(1, 1, 1));
  EXPECT_EQ(Bytes(one.get()), (std::vector<unsigned char>{64, 64, 64, 191}));
}

// The exact rounded mean of the covered area, straight from the definition: source pixel (x, y)
// covers [x·w, (x+1)·w) × [y·h, (y+1)·h) and destination pixel (i, j) covers [i·W, (i+1)·W) ×
// [j·H, (j+1)·H).
std::vector<unsigned char> MeanOfCoveredArea(const XANPixelImage* src, int w, int h) {
  const int W = src->GetWidth(), H = src->GetHeight(),
            bpp = static_cast<int>(src->GetByteCount()) / (W * H);
  const unsigned char* p = src->GetPixelsToRead();
  auto overlap = [](long long a0, long long a1, long long b0, long long b1) {
    return std::max(0LL, std::min(a1, b1) - std::max(a0, b0));
  };
  std::vector<unsigned char> out;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      for (int c = 0; c < bpp; ++c) {
        unsigned long long sum = 0;
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x)
            sum += static_cast<unsigned long long>(
                       overlap(1LL * x * w, 1LL * (x + 1) * w, 1LL * i * W, 1LL * (i + 1) * W)) *
                   overlap(1LL * y * h, 1LL * (y + 1) * h, 1LL * j * H, 1LL * (j + 1) * H) *
                   p[(y * W + x) * bpp + c];
        const unsigned long long total = 1ULL * W * H;  // the weights of one destination pixel
        out.push_back(static_cast<unsigned char>((sum + total / 2) / total));
      }
  return out;
}

TEST_F(PixelImageTest, AreaAveragingMatchesTheExactMeanOnWholeAndBrokenFactors) {
  struct Case {
    int W, H, w, h, format;
  };
  const Case cases[] = {
      {40, 30, 10, 10, XANPixelImage::kRGBA},  // whole factors 4 × 3 (block sums)
      {40, 30, 20, 15, XANPixelImage::kRGBA},  // whole factors 2 × 2
      {40, 30, 40, 5, XANPixelImage::kRGBA},   // 1 × 6: only rows merge
      {40, 30, 7, 9, XANPixelImage::kRGBA},    // broken factors (weighted path)
      {40, 30, 13, 30, XANPixelImage::kRGBA},  // broken columns, rows kept
      {41, 31, 10, 10, XANPixelImage::kRGBA},  // one more than a whole factor
      {36, 24, 6, 4, XANPixelImage::kRGB},     // whole factors, three channels
      {35, 23, 6, 4, XANPixelImage::kRGB},
  };
  for (const Case& c : cases) {
    ImageRef src(XANPixelImage::Create(c.W, c.H, c.format));
    unsigned char* p = src->GetPixelsToModify();
    unsigned int seed = 12345;
    for (std::size_t k = 0; k < src->GetByteCount(); ++k) {
      seed = seed * 1103515245u + 12345u;
      p[k] = static_cast<unsigned char>(seed >> 23);
    }
    ImageRef zoomed(src->CreateZoomedImage(c.w, c.h, 1));
    ASSERT_TRUE(zoomed);
    EXPECT_EQ(Bytes(zoomed.get()), MeanOfCoveredArea(src.get(), c.w, c.h))
        << c.W << "x" << c.H << " -> " << c.w << "x" << c.h << " format " << c.format;
  }
}

TEST_F(PixelImageTest, ZoomRefusesZeroSizesEmptySourcesAndUnknownModes) {
  ImageRef a(CountingPicture(2, 2));
  EXPECT_EQ(a->CreateZoomedImage(0, 4, 2), nullptr);
  EXPECT_EQ(a->CreateZoomedImage(4, 0, 1), nullptr);
  EXPECT_EQ(a->CreateZoomedImage(-1, 4, 2), nullptr);
  EXPECT_EQ(a->CreateZoomedImage(4, 4, 0), nullptr);
  EXPECT_EQ(a->CreateZoomedImage(4, 4, 3), nullptr);
  ImageRef empty(XANPixelImage::Create(0, 0, 3));
  EXPECT_EQ(empty->CreateZoomedImage(4, 4, 2), nullptr);
}

// New bytes for the pixels of a w × h picture inside the first count rectangles (x0, y0, x1,
// y1 each); a rectangle may reach past a tiny picture: only its part inside changes.
template <class Next>
void Scramble(unsigned char* p, int w, int h, int bpp, const int* rectangles, int count,
              Next& next) {
  for (int r = 0; r < count; ++r) {
    const int* q = rectangles + 4 * r;
    for (int y = std::max(q[1], 0); y < std::min(q[3], h); ++y)
      for (int x = std::max(q[0], 0); x < std::min(q[2], w); ++x)
        for (int k = 0; k < bpp; ++k)
          p[(static_cast<std::size_t>(y) * w + x) * bpp + k] = static_cast<unsigned char>(next());
  }
}

// A zoom updated where the picture changed is byte for byte a new zoom: whole and broken
// factors, a magnified axis, changes at the edges and corners, several rectangles at once,
// other formats. The change stamp moves at every write and never repeats across pictures.
TEST_F(PixelImageTest, AnUpdatedZoomEqualsAFreshOneAndStampsMarkEveryWrite) {
  const struct {
    int format, width, height, zoomW, zoomH;
  } cases[] = {{3, 400, 300, 200, 150}, {3, 401, 299, 200, 150}, {3, 37, 23, 200, 11},
               {2, 97, 61, 13, 7},      {1, 50, 50, 7, 9},       {3, 1, 1, 3, 2}};
  unsigned int seed = 7;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    ImageRef picture(XANPixelImage::Create(c.width, c.height, c.format));
    unsigned char* p = picture->GetPixelsToModify();
    for (std::size_t i = 0; i < picture->GetByteCount(); ++i)
      p[i] = static_cast<unsigned char>(next());
    ImageRef zoomed(picture->CreateZoomedImage(c.zoomW, c.zoomH, 1));
    ASSERT_NE(zoomed.get(), nullptr);
    const int w = c.width, h = c.height;
    const int rectangles[] = {0,     0, 1,         1, w - 1, h - 1, w, h,
                              w / 3, 0, w / 3 + 2, h, 0,     h / 2, w, h / 2 + 1};
    const unsigned long long before = picture->GetChangeStamp();
    p = picture->GetPixelsToModify();
    EXPECT_NE(picture->GetChangeStamp(), before);
    Scramble(p, w, h, XANPixelImage::BytesPerPixel(c.format), rectangles, 4, next);
    ASSERT_TRUE(picture->UpdateZoomedImage(zoomed.get(), rectangles, 4));
    ImageRef fresh(picture->CreateZoomedImage(c.zoomW, c.zoomH, 1));
    EXPECT_EQ(Bytes(zoomed.get()), Bytes(fresh.get()));
  }
  ImageRef a(XANPixelImage::Create(2, 2, 3)), b(XANPixelImage::Create(2, 2, 3));
  EXPECT_NE(a->GetChangeStamp(), b->GetChangeStamp());
  const unsigned long long stamp = a->GetChangeStamp();
  a->GetPixelsToRead();
  EXPECT_EQ(a->GetChangeStamp(), stamp) << "reading changes nothing";
  ImageRef other(XANPixelImage::Create(2, 2, 1));
  EXPECT_FALSE(a->UpdateZoomedImage(other.get(), nullptr, 0)) << "another format";
}

}  // namespace

namespace {

// A nearest-neighbour view of part of a picture (reduced, magnified, by ratios that are not
// whole, cut at the picture's edges, and with its top and right trimmed off), brought up to date
// after changes inside a few rectangles: the same bytes as a new resample, and the rectangle
// it reports covers every pixel that differs from before.
TEST_F(PixelImageTest, UpdateZoomedSubImageGivesWhatANewNearestResampleGives) {
  const struct {
    int format, width, height, x0, y0, x1, y1, zoomW, zoomH, keptW, keptH;
  } cases[] = {{3, 400, 300, 0, 0, 400, 300, 40, 30, 40, 30},
               {3, 401, 299, 10, 20, 390, 260, 38, 24, 37, 20},
               {3, 40, 30, 5, 5, 45, 35, 105, 75, 100, 70},
               {3, 37, 23, 0, 0, 37, 23, 111, 23, 111, 23},
               {2, 97, 61, 3, 1, 50, 61, 13, 7, 13, 7},
               {3, 1, 1, 0, 0, 1, 1, 3, 2, 3, 2},
               {1, 53, 41, 7, 9, 30, 41, 19, 83, 19, 80},
               {4, 61, 47, 0, 13, 61, 30, 122, 17, 120, 17}};
  unsigned int seed = 11;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " to " +
                 std::to_string(c.zoomW) + "x" + std::to_string(c.zoomH));
    ImageRef picture(XANPixelImage::Create(c.width, c.height, c.format));
    unsigned char* p = picture->GetPixelsToModify();
    for (std::size_t i = 0; i < picture->GetByteCount(); ++i)
      p[i] = static_cast<unsigned char>(next());
    auto resample = [&] {
      ImageRef zoomed(picture->CreateZoomedSubImage(c.x0, c.y0, c.x1, c.y1, c.zoomW, c.zoomH, 2));
      return ImageRef(zoomed->CreateSubImage(0, 0, c.keptW, c.keptH));
    };
    ImageRef shown = resample();
    ASSERT_NE(shown.get(), nullptr);
    const std::vector<unsigned char> old = Bytes(shown.get());
    const int w = c.width, h = c.height;
    const int rectangles[] = {0,         0, 1, 1,     w - 1, h - 1,     w,  h,  w / 3, 0,
                              w / 3 + 2, h, 0, h / 2, w,     h / 2 + 1, -5, -5, 0,     0};
    p = picture->GetPixelsToModify();
    const int bpp = XANPixelImage::BytesPerPixel(c.format);
    Scramble(p, w, h, bpp, rectangles, 4, next);
    int changed[4];
    ASSERT_TRUE(picture->UpdateZoomedSubImage(shown.get(), c.x0, c.y0, c.x1, c.y1, c.zoomW, c.zoomH,
                                              rectangles, 5, changed));
    ImageRef fresh = resample();
    EXPECT_EQ(Bytes(shown.get()), Bytes(fresh.get()));
    const std::vector<unsigned char> now = Bytes(shown.get());
    for (int y = 0; y < c.keptH; ++y)
      for (int x = 0; x < c.keptW; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * c.keptW + x) * bpp;
        if (std::equal(now.begin() + at, now.begin() + at + bpp, old.begin() + at)) continue;
        ASSERT_TRUE(x >= changed[0] && x < changed[2] && y >= changed[1] && y < changed[3])
            << "pixel " << x << "," << y << " changed outside the rectangle reported";
      }
  }
  ImageRef a(XANPixelImage::Create(4, 4, 3)), zoomed(XANPixelImage::Create(8, 8, 3));
  int changed[4];
  EXPECT_FALSE(a->UpdateZoomedSubImage(zoomed.get(), 0, 0, 4, 4, 4, 4, nullptr, 0, changed))
      << "larger than the resample it stands for";
}

}  // namespace
