// The preview panel: what a user sees in its framebuffer, and the fitted copies it makes.

#include <gtest/gtest.h>

#include "platform/image/XANMMediaImageDlgFrmPreview.h"
#include "platform/image/XANPixelImage.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ToolkitFixture.h"

namespace {

using xantest::Channels;
using xantest::ChannelsAt;
using xantest::ImageRef;

// Builds small pictures with known pixels, shows them in a preview panel and checks the
// framebuffer the panel draws. Solid and SetPixel make the pictures, with row 0 at the bottom, and
// Make puts a panel of a chosen size into the host window. Small panels let a test predict exact
// pixels, while the default 120 by 120 one is used for fitting and averaging. Solid returns null
// when the picture cannot be created; otherwise the caller owns the reference, which most tests
// hand to an ImageRef.
XANPixelImage* Solid(int width, int height, Channels colour) {
  XANPixelImage* image = XANPixelImage::Create(width, height, XANPixelImage::kRGBA);
  if (!image) {
    return nullptr;
  }
  unsigned char* p = image->GetPixelsToModify();
  for (int i = 0; i < width * height; ++i) {
    for (int c = 0; c < 4; ++c) {
      p[i * 4 + c] = static_cast<unsigned char>(colour[c]);
    }
  }
  return image;
}

// Byte offset in a four-channel picture with packed rows: (1, 1) in a picture 2 wide is (1 * 2 +
// 1) * 4 = 12. The cast comes before the multiplication so that it is done in size_t rather than
// int.
std::size_t PixelOffset(const XANPixelImage* image, int x, int y) {
  return (static_cast<std::size_t>(y) * image->GetWidth() + x) * 4;
}

// Valid for RGBA pictures alone, since it writes four bytes, and x and y are not checked against
// the size.
void SetPixel(XANPixelImage* image, int x, int y, Channels colour) {
  unsigned char* p = image->GetPixelsToModify() + PixelOffset(image, x, y);
  for (int c = 0; c < 4; ++c) {
    p[c] = static_cast<unsigned char>(colour[c]);
  }
}

// Accepts either shade of the board, so a test need not work out which square a pixel falls in.
// Alpha must be 255 because the board is drawn opaque.
bool IsCheckerGrey(Channels p) {
  return p[0] == p[1] && p[1] == p[2] && p[3] == 255 && (p[0] == 204 || p[0] == 153);
}

class PreviewTest : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    host = MakeWindow("Host");
    ASSERT_NE(host, nullptr);
  }
  // The width and height given here become the framebuffer's size, and the result is null if the
  // panel cannot be allocated.
  XANMMediaImageDlgFrmPreview* Make(const XANPixelImage* image, int w = 120, int h = 120) {
    XANEventScope scope;
    return new (std::nothrow)
        XANMMediaImageDlgFrmPreview(host, "Panel", image, nullptr, w, h, 1, 0);
  }
  XANDlgDialog* host = nullptr;
};

TEST_F(PreviewTest, FitsAWidePictureCentredAndKeepsItsAspect) {
  ImageRef red(Solid(4, 2, {255, 0, 0, 255}));
  XANMMediaImageDlgFrmPreview* panel = Make(red);
  ASSERT_NE(panel, nullptr);
  const XANPixelImage* fb = panel->GetFramebuffer();
  ASSERT_NE(fb, nullptr);
  EXPECT_EQ(fb->GetWidth(), 120);
  EXPECT_EQ(fb->GetHeight(), 120);
  // 120 × 60 band in rows 30..89, checkerboard above and below.
  for (int x : {0, 60, 119}) {
    // The scale is the smaller of 120 / 4 = 30 and 120 / 2 = 60, which gives 120 by 60. The 60
    // rows left over are split evenly, so the band starts at row 30; rows 29 and 90 are the first
    // ones outside it.
    EXPECT_EQ(ChannelsAt(fb, x, 30), (Channels{255, 0, 0, 255})) << x;
    EXPECT_EQ(ChannelsAt(fb, x, 89), (Channels{255, 0, 0, 255})) << x;
    EXPECT_TRUE(IsCheckerGrey(ChannelsAt(fb, x, 29))) << x;
    EXPECT_TRUE(IsCheckerGrey(ChannelsAt(fb, x, 90))) << x;
  }
}

TEST_F(PreviewTest, EnlargesInBlocksAndShowsTheBottomRowAtTheBottom) {
  // 2 × 2: bottom row red, blue; top row green, white.
  ImageRef image(Solid(2, 2, {0, 0, 0, 255}));
  SetPixel(image, 0, 0, {255, 0, 0, 255});
  SetPixel(image, 1, 0, {0, 0, 255, 255});
  SetPixel(image, 0, 1, {0, 255, 0, 255});
  SetPixel(image, 1, 1, {255, 255, 255, 255});
  XANMMediaImageDlgFrmPreview* panel = Make(image, 4, 4);
  ASSERT_NE(panel, nullptr);
  const XANPixelImage* fb = panel->GetFramebuffer();
  // At scale 2 a source pixel becomes a 2 by 2 block. The exact colours rule out smoothing between
  // blocks, and the first row listed is y = 0, the bottom one.
  const Channels expected[4][4] = {
      // [y][x]
      {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {{0, 255, 0, 255}, {0, 255, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
      {{0, 255, 0, 255}, {0, 255, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(ChannelsAt(fb, x, y), expected[y][x]) << x << "," << y;
    }
  }
}

TEST_F(PreviewTest, ReducesByAveragingSoFineDetailStaysVisible) {
  // One-pixel black and white stripes would vanish or dominate under nearest neighbour.
  ImageRef stripes(Solid(240, 240, {0, 0, 0, 255}));
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 240; x += 2) {
      SetPixel(stripes, x, y, {255, 255, 255, 255});
    }
  }
  XANMMediaImageDlgFrmPreview* panel = Make(stripes);
  ASSERT_NE(panel, nullptr);
  const Channels mid = ChannelsAt(panel->GetFramebuffer(), 60, 60);
  // Going from 240 to 120, a panel pixel covers 2 by 2 source pixels, two white and two black: 510
  // / 4 = 127.5. Picking a single source pixel would give 0 or 255.
  EXPECT_NEAR(mid[0], 128, 2);
  EXPECT_EQ(mid[0], mid[1]);
}

TEST_F(PreviewTest, TransparencyShowsTheCheckerboardAndHalfAlphaBlends) {
  ImageRef image(Solid(2, 1, {0, 0, 0, 0}));
  SetPixel(image, 1, 0, {255, 0, 0, 128});
  XANMMediaImageDlgFrmPreview* panel = Make(image, 2, 1);
  ASSERT_NE(panel, nullptr);
  const XANPixelImage* fb = panel->GetFramebuffer();
  EXPECT_TRUE(IsCheckerGrey(ChannelsAt(fb, 0, 0)));
  const Channels half = ChannelsAt(fb, 1, 0);
  // Red 255 at alpha 128 over the light grey 204 gives 128 + 101.6 = 229.6, and green keeps just
  // the board's share of 101.6. The tolerance of 1 leaves the rounding open.
  EXPECT_NEAR(half[0], (255.0 * 128 + 204.0 * 127) / 255, 1);
  EXPECT_NEAR(half[1], 204.0 * 127 / 255, 1);
  EXPECT_EQ(half[3], 255);
}

TEST_F(PreviewTest, RefreshRedrawsAndKeepsNoReferenceToThePicture) {
  XANMMediaImageDlgFrmPreview* panel = Make(nullptr, 8, 8);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(IsCheckerGrey(ChannelsAt(panel->GetFramebuffer(), 4, 4)));

  XANPixelImage* blue = Solid(8, 8, {0, 0, 255, 255});
  {
    XANEventScope scope;
    panel->Refresh(blue);
  }
  // A count of 1 straight after Refresh shows that the panel kept no reference, so the Release
  // that follows frees the picture and the blue read afterwards must come from the panel's own
  // pixels.
  EXPECT_EQ(blue->GetRefCount(), 1u);
  blue->Release();  // the panel drew it at once: nothing dangles (asan)
  EXPECT_EQ(ChannelsAt(panel->GetFramebuffer(), 4, 4), (Channels{0, 0, 255, 255}));

  {
    XANEventScope scope;
    // A null picture has to wipe the earlier one, not leave it standing.
    panel->Refresh(static_cast<const XANPixelImage*>(nullptr));
  }
  EXPECT_TRUE(IsCheckerGrey(ChannelsAt(panel->GetFramebuffer(), 4, 4)));
}

TEST_F(PreviewTest, CreateAdjustedImageFitsThePanelInRgba) {
  XANMMediaImageDlgFrmPreview* panel = Make(nullptr);
  ASSERT_NE(panel, nullptr);
  struct Case {
    int w, h, format, fw, fh;
  };
  // The smaller of the two ratios sets the scale: 30 by 20 gives 120 / 30 = 4 and so 120 by 80.
  // For 1 by 1000 the scale is 0.12, and the width of 0.12 is raised to 1.
  const Case cases[] = {
      {4, 2, XANPixelImage::kRGBA, 120, 60},       // enlarged
      {480, 240, XANPixelImage::kRGBA, 120, 60},   // reduced
      {120, 120, XANPixelImage::kRGBA, 120, 120},  // as it is
      {1, 1000, XANPixelImage::kRGBA, 1, 120},     // never thinner than a pixel
      {30, 20, XANPixelImage::kRGB, 120, 80},       {30, 20, XANPixelImage::kGrey, 120, 80},
      {30, 20, XANPixelImage::kGreyAlpha, 120, 80},
  };
  for (const Case& c : cases) {
    ImageRef source(XANPixelImage::Create(c.w, c.h, c.format));
    ASSERT_NE(source, nullptr);
    ImageRef fitted(panel->CreateAdjustedImage(source));
    ASSERT_NE(fitted, nullptr) << c.w << "x" << c.h;
    // Even a picture that already fits comes back as a new object, so the caller can release the
    // result without affecting the source.
    EXPECT_NE(fitted, source);
    EXPECT_EQ(fitted->GetFormat(), XANPixelImage::kRGBA);
    EXPECT_EQ(fitted->GetWidth(), c.fw) << c.w << "x" << c.h;
    EXPECT_EQ(fitted->GetHeight(), c.fh) << c.w << "x" << c.h;
    EXPECT_EQ(source->GetRefCount(), 1u);
  }
  EXPECT_EQ(panel->CreateAdjustedImage(nullptr), nullptr);
}

TEST_F(PreviewTest, GreyPictureIsShownInItsGreys) {
  ImageRef grey(XANPixelImage::Create(1, 1, XANPixelImage::kGrey));
  ASSERT_NE(grey, nullptr);
  // A grey picture has one byte a pixel, so index 0 is the whole picture. The value is expected in
  // red, green and blue alike, with alpha 255.
  grey->GetPixelsToModify()[0] = 77;
  XANMMediaImageDlgFrmPreview* panel = Make(grey, 2, 2);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(ChannelsAt(panel->GetFramebuffer(), 1, 1), (Channels{77, 77, 77, 255}));
}

}  // namespace
