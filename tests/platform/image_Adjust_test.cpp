// Colour adjustment: neutral settings, the formulas at chosen points and at their extremes,
// the channel mask, formats and progress.

#include <gtest/gtest.h>

#include <vector>

#include "platform/image/XANMMediaImageProcessor.h"
#include "platform/image/XANPixelImage.h"
#include "tests/platform/image_TestPictures.h"

namespace {

// One row holding every value 0..255 in each channel (alpha counting down).
XANPixelImage* Ramp(int format = XANPixelImage::kRGBA) {
  XANPixelImage* image = XANPixelImage::Create(256, 1, format);
  const int bpp = image->GetbytesPerPixel();
  unsigned char* p = image->GetPixelsToModify();
  // The column index is also the value stored there, so one row holds all 256 inputs. Only a
  // fourth byte counts down, so a format with fewer bytes per pixel gets the plain ramp in each of
  // them.
  for (int v = 0; v < 256; ++v)
    for (int c = 0; c < bpp; ++c) p[v * bpp + c] = static_cast<unsigned char>(c == 3 ? 255 - v : v);
  return image;
}

std::vector<unsigned char> Bytes(const XANPixelImage* image) {
  return std::vector<unsigned char>(image->GetPixelsToRead(),
                                    image->GetPixelsToRead() + image->GetByteCount());
}

// For a Ramp, v names both the column and the value the pixel started with: after an adjustment,
// At(image, 200, 0) is what 200 became in channel 0.
unsigned char At(const XANPixelImage* image, int v, int channel) {
  return image->GetPixelsToRead()[v * image->GetbytesPerPixel() + channel];
}

TEST(AdjustColorTest, NeutralSettingsLeaveEveryPixelExactly) {
  for (int format : {1, 2, 3}) {
    ImageRef image(CountingPicture(37, 70, format));
    // AdjustColor writes into the image itself, so the comparison needs a copy taken beforehand.
    const std::vector<unsigned char> before = Bytes(image.get());
    EXPECT_EQ(XANMMediaImageProcessor::AdjustColor(image.get(), 0, 0, 1, 31, nullptr), 0);
    EXPECT_EQ(Bytes(image.get()), before) << "format " << format;
  }
}

// Each row: settings, then the expected value for some inputs.
TEST(AdjustColorTest, FormulasAtChosenPointsAndExtremes) {
  // Brightness adds b · 255: 0 + 25.5 rounds to 26, while 250 + 25.5 is held at 255. Contrast
  // turns about the middle, 127.5: the 180 for c = -0.5 fits a slope of tan(π/8) ≈ 0.414, as 127.5
  // + 127.5 · 0.414 ≈ 180.3. Gamma 2 is a square root: 255 · √(64/255) ≈ 127.7, so 128. The last
  // row fixes the order: brightness first lowers 255 to 204, which gamma 0 sends to 0; gamma first
  // would leave 204.
  const struct {
    float b, c, g;
    int in, out;
  } cases[] = {
      {0.1f, 0, 1, 0, 26},   {0.1f, 0, 1, 250, 255}, {-0.1f, 0, 1, 20, 0},    {1, 0, 1, 0, 255},
      {-1, 0, 1, 255, 0},    {0, 1, 1, 127, 0},      {0, 1, 1, 128, 255},     {0, -1, 1, 0, 128},
      {0, -1, 1, 255, 128},  {0, 0.5f, 1, 191, 255}, {0, -0.5f, 1, 255, 180}, {0, 0, 2, 64, 128},
      {0, 0, 0.5f, 128, 64}, {0, 0, 0, 254, 0},      {0, 0, 0, 255, 255},     {0, 0, 3, 0, 0},
      {0, 0, 9, 255, 255},   {-0.2f, 0, 0, 255, 0},
  };
  for (const auto& c : cases) {
    ImageRef image(Ramp());
    ASSERT_EQ(XANMMediaImageProcessor::AdjustColor(image.get(), c.b, c.c, c.g, 31, nullptr), 0);
    for (int ch = 0; ch < 3; ++ch)
      EXPECT_EQ(At(image.get(), c.in, ch), c.out)
          << "b " << c.b << " c " << c.c << " g " << c.g << " v " << c.in;
    EXPECT_EQ(At(image.get(), c.in, 3), 255 - c.in) << "alpha is never adjusted";
  }
}

TEST(AdjustColorTest, OnlyTheMaskedChannelsChange) {
  // Bits 1, 2 and 4 select channels 0, 1 and 2, so 5 is the first and third. Mask 24 has none of
  // these bits and must change nothing.
  const struct {
    int mask;
    bool r, g, b;
  } cases[] = {
      {1, true, false, false}, {2, false, true, false},   {4, false, false, true},
      {5, true, false, true},  {24, false, false, false}, {31, true, true, true},
  };
  for (const auto& c : cases) {
    ImageRef image(Ramp());
    // Brightness 1 lifts any value to 255, so an input of 10 shows clearly whether its channel was
    // touched.
    XANMMediaImageProcessor::AdjustColor(image.get(), 1, 0, 1, c.mask, nullptr);
    EXPECT_EQ(At(image.get(), 10, 0), c.r ? 255 : 10) << "mask " << c.mask;
    EXPECT_EQ(At(image.get(), 10, 1), c.g ? 255 : 10) << "mask " << c.mask;
    EXPECT_EQ(At(image.get(), 10, 2), c.b ? 255 : 10) << "mask " << c.mask;
    EXPECT_EQ(At(image.get(), 10, 3), 245);
  }
  ImageRef grey(Ramp(XANPixelImage::kGrey));
  XANMMediaImageProcessor::AdjustColor(grey.get(), -1, 0, 1, 1, nullptr);
  EXPECT_EQ(At(grey.get(), 200, 0), 0);
}

TEST(AdjustColorTest, RefusesFormatFourAndNull) {
  ImageRef ga(CountingPicture(4, 4, XANPixelImage::kGreyAlpha));
  const std::vector<unsigned char> before = Bytes(ga.get());
  EXPECT_EQ(XANMMediaImageProcessor::AdjustColor(ga.get(), 1, 0, 1, 31, nullptr), -1);
  EXPECT_EQ(Bytes(ga.get()), before);
  EXPECT_EQ(XANMMediaImageProcessor::AdjustColor(nullptr, 1, 0, 1, 31, nullptr), -1);
}

struct Progress {
  std::vector<float> calls;
  // The call count never equals -1, so by default Report returns 0 each time and the run goes to
  // its end.
  int stopAfter = -1;
  static int Report(float fraction, void* data) {
    auto* self = static_cast<Progress*>(data);
    self->calls.push_back(fraction);
    return static_cast<int>(self->calls.size()) == self->stopAfter;
  }
};

TEST(AdjustColorTest, ProgressIsReportedEvery64RowsAndCanStop) {
  ImageRef image(XANPixelImage::Create(2, 150, 3));
  Progress all;
  XANMMediaImageProcessor::AdjustColor(image.get(), 1, 0, 1, 31, &Progress::Report, 1, &all);
  // With 150 rows the calls come after rows 64 and 128 and once more at the end.
  EXPECT_EQ(all.calls, (std::vector<float>{64 / 150.f, 128 / 150.f, 1.f}));

  ImageRef stopped(XANPixelImage::Create(2, 150, 3));
  Progress once;
  once.stopAfter = 1;
  XANMMediaImageProcessor::AdjustColor(stopped.get(), 1, 0, 1, 31, &Progress::Report, 1, &once);
  EXPECT_EQ(once.calls.size(), 1u);
  // A row is 2 pixels of 4 bytes, so these offsets are the first bytes of rows 63 and 64, either
  // side of the stop. The 0 expected in row 64 relies on Create giving zeroed pixels.
  EXPECT_EQ(stopped->GetPixelsToRead()[63 * 8], 255) << "rows done stay adjusted";
  EXPECT_EQ(stopped->GetPixelsToRead()[64 * 8], 0) << "the rest is left";
}

}  // namespace
