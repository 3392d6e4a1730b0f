// Picture geometry: mirror and flip of a rectangle, quarter turns, copies and fills, each
// against the pixel each destination should hold, with the rectangles clipped to the picture.

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANPixelGeometry.h"
#include "platform/image/XANPixelImage.h"
#include "tests/platform/image_TestPictures.h"

namespace {

// A word that names its pixel: x in the low byte, y in the next, alpha varies too.
unsigned int Named(int x, int y) {
  // The coordinates must stay below 256, or x would spill into the byte of y; the largest side
  // used here is 130. Named(3, 2) is 0x17400203, its alpha being 3 * 7 + 2 = 23. The fixed 0x40
  // keeps even Named(0, 0) apart from a cleared pixel.
  return static_cast<unsigned int>(x) | static_cast<unsigned int>(y) << 8 | 0x40u << 16 |
         static_cast<unsigned int>((x * 7 + y) & 0xFF) << 24;
}

XANPixelImage* NamedPicture(int w, int h) {
  XANPixelImage* image = XANPixelImage::Create(w, h, XANPixelImage::kRGBA);
  if (!image) return nullptr;
  unsigned char* p = image->GetPixelsToModify();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned int v = Named(x, y);
      unsigned char* q = p + (static_cast<std::size_t>(y) * w + x) * 4;
      q[0] = v & 0xFF;
      q[1] = (v >> 8) & 0xFF;
      q[2] = (v >> 16) & 0xFF;
      q[3] = v >> 24;
    }
  }
  return image;
}

// The sizes are compared first because memcmp takes its length from a alone. Formats are not
// compared, so the caller must pass two pictures of the same one.
bool SamePixels(const XANPixelImage* a, const XANPixelImage* b) {
  return a->GetWidth() == b->GetWidth() && a->GetHeight() == b->GetHeight() &&
         std::memcmp(a->GetPixelsToRead(), b->GetPixelsToRead(), a->GetByteCount()) == 0;
}

class GeometryTest : public ::testing::Test {
 protected:
  // The injector's state outlives a test, so it is cleared here even when an ASSERT leaves the
  // test early.
  void TearDown() override { XANFaultInjector::Reset(); }
};

TEST_F(GeometryTest, QuarterTurnsMoveEachPixelWhereTheUserSeesIt) {
  // Sizes below, at and across the tile edge, odd and even.
  const int sizes[][2] = {{1, 1}, {3, 2}, {1, 5}, {64, 64}, {65, 130}, {129, 3}};
  for (const auto& s : sizes) {
    const int w = s[0], h = s[1];
    ImageRef source(NamedPicture(w, h));
    ImageRef right(XANPixelGeometry::Rotate(*source.get(), true));
    ImageRef left(XANPixelGeometry::Rotate(*source.get(), false));
    ASSERT_TRUE(right && left);
    ASSERT_EQ(right->GetWidth(), h);
    ASSERT_EQ(right->GetHeight(), w);
    ASSERT_EQ(left->GetWidth(), h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Clockwise, y up: the top-left corner goes to the top right.
        ASSERT_EQ(PixelWord(right.get(), y, w - 1 - x), Named(x, y)) << w << "x" << h;
        // The left turn sends (x, y) to (h - 1 - y, x): the top-left pixel of a 3 x 2 picture, (0,
        // 1), lands at (0, 0), the bottom left.
        ASSERT_EQ(PixelWord(left.get(), h - 1 - y, x), Named(x, y)) << w << "x" << h;
      }
    }
    // Four turns either way are the picture itself.
    ImageRef turned(source.get()->Duplicate());
    // Rotate has finished reading the old picture by the time Reset puts the new one in its place.
    for (int i = 0; i < 4; ++i) turned.Reset(XANPixelGeometry::Rotate(*turned.get(), i % 2 == 0));
    ASSERT_TRUE(turned);
    EXPECT_TRUE(SamePixels(turned.get(), source.get()));
  }
}

TEST_F(GeometryTest, ATurnThatCannotBeAllocatedIsNullAndTheSourceStays) {
  ImageRef source(NamedPicture(20, 10));
  // The failure is armed after the source is built, so that it strikes inside Rotate.
  XANFaultInjector::FailNthAllocation(1);
  EXPECT_EQ(XANPixelGeometry::Rotate(*source.get(), true), nullptr);
  ImageRef fresh(NamedPicture(20, 10));
  EXPECT_TRUE(SamePixels(source.get(), fresh.get()));
  ImageRef empty(XANPixelImage::Create(0, 4, XANPixelImage::kRGBA));
  EXPECT_EQ(XANPixelGeometry::Rotate(*empty.get(), false), nullptr);
}

TEST_F(GeometryTest, MirrorAndFlipTouchOnlyTheClippedRectangle) {
  const int w = 9, h = 7;
  // Whole picture, inside, across every edge, one pixel, nothing.
  const int rects[][4] = {{0, 0, w, h}, {2, 1, 7, 5}, {-3, -2, 4, 30}, {4, 4, 5, 5}, {9, 0, 12, 7}};
  for (const auto& r : rects) {
    ImageRef mirrored(NamedPicture(w, h)), flipped(NamedPicture(w, h));
    XANPixelGeometry::Mirror(*mirrored.get(), r[0], r[1], r[2], r[3]);
    XANPixelGeometry::Flip(*flipped.get(), r[0], r[1], r[2], r[3]);
    int x0 = r[0], y0 = r[1], x1 = r[2], y1 = r[3];
    // Clip narrows the four corners in place, hence the copies of r, and returns false when
    // nothing is left, as for {9, 0, 12, 7}, which starts at the right edge.
    const bool any = XANPixelGeometry::Clip(w, h, x0, y0, x1, y1);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool inside = any && x >= x0 && x < x1 && y >= y0 && y < y1;
        // The axis is that of the clipped rectangle, not of the one passed in: {-3, -2, 4, 30}
        // becomes columns 0 to 3, so column 0 takes column 0 + 4 - 1 - 0 = 3.
        EXPECT_EQ(PixelWord(mirrored.get(), x, y), inside ? Named(x0 + x1 - 1 - x, y) : Named(x, y))
            << x << "," << y;
        EXPECT_EQ(PixelWord(flipped.get(), x, y), inside ? Named(x, y0 + y1 - 1 - y) : Named(x, y))
            << x << "," << y;
      }
    }
  }
}

TEST_F(GeometryTest, ACopyReplacesPixelsAlphaIncludedAndIsClipped) {
  const int w = 6, h = 5;
  for (const auto& at : {std::pair{1, 1}, std::pair{-2, -1}, std::pair{4, 3}, std::pair{6, 0}}) {
    ImageRef target(XANPixelImage::Create(w, h, XANPixelImage::kRGBA));
    ImageRef piece(NamedPicture(3, 3));
    // The third byte of this background is 0 where Named has 0x40, so a copied pixel cannot pass
    // for it. Named(0, 0) has alpha 0 and must still replace the background, which blending would
    // not do.
    XANPixelGeometry::Fill(*target.get(), 0, 0, w, h, 0xFF0000FFu);
    XANPixelGeometry::Copy(*target.get(), *piece.get(), at.first, at.second);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int px = x - at.first, py = y - at.second;
        const bool inside = px >= 0 && px < 3 && py >= 0 && py < 3;
        EXPECT_EQ(PixelWord(target.get(), x, y), inside ? Named(px, py) : 0xFF0000FFu);
      }
    }
  }
  // Other formats do not mix.
  ImageRef rgb(XANPixelImage::Create(3, 3, XANPixelImage::kRGB));
  ImageRef rgba(NamedPicture(3, 3));
  XANPixelGeometry::Copy(*rgba.get(), *rgb.get(), 0, 0);
  ImageRef fresh(NamedPicture(3, 3));
  EXPECT_TRUE(SamePixels(rgba.get(), fresh.get()));
}

TEST_F(GeometryTest, ARegionCopyTakesTheSamePixelsClippedToBoth) {
  ImageRef source(NamedPicture(6, 5));
  ImageRef target(XANPixelImage::Create(4, 6, XANPixelImage::kRGBA));
  XANPixelGeometry::CopyRegion(*target.get(), *source.get(), 2, -1, 9, 3);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 4; ++x) {
      // The region has the same coordinates in both pictures. Its right edge, 9, is cut to the
      // target's 4 and its lower edge, -1, to 0, which leaves 2 x 3 pixels. The others must still
      // be zero, as Create left them.
      EXPECT_EQ(PixelWord(target.get(), x, y), x >= 2 && y < 3 ? Named(x, y) : 0u);
    }
  }
}

TEST_F(GeometryTest, AFillIsClippedToThePicture) {
  ImageRef target(XANPixelImage::Create(4, 3, XANPixelImage::kRGBA));
  XANPixelGeometry::Fill(*target.get(), -5, 1, 2, 99, 0x11223344u);
  // Grid gives the top row first: rows 2 and 1 are filled in columns 0 and 1, and the untouched
  // row 0 comes last.
  EXPECT_EQ(Grid(target.get(), 0x11223344u), "##..\n##..\n....\n");
}

}  // namespace
