// Colour adjustment: neutral settings, the formulas at chosen points and at their extremes,
// the channel mask, formats and progress; the one-pass form from one picture into another.

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <thread>
#include <vector>

#include "platform/image/XANByteLookup.h"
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

// The row lookup, by the vector units (where the processor has them) and a pixel at a time,
// against the table itself: every format and channel choice, rows from none to 140 pixels
// (the 32- and 64-byte blocks, three blocks of 3-byte pixels and the bytes after them),
// rows that start off any alignment, in place and from another row; random bytes, so every
// byte value meets every position.
TEST(AdjustColorTest, TheRowLookupGivesTheTablesValueInEveryUnit) {
  std::mt19937 random(7);
  unsigned char table[256];
  for (unsigned char& v : table) v = static_cast<unsigned char>(random());
  std::vector<unsigned char> source(140 * 4 + 1);
  for (unsigned char& v : source) v = static_cast<unsigned char>(random());
  for (int bpp : {1, 3, 4}) {
    for (int mask = 0; mask < 8; ++mask) {
      const bool adjusted[3] = {(mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0};
      for (auto unit :
           {XANByteLookup::kBestUnit, XANByteLookup::kNarrowUnit, XANByteLookup::kOnePixel}) {
        const XANByteLookup lookup(table, bpp, adjusted, unit);
        for (std::size_t pixels = 0; pixels <= 140; ++pixels) {
          const std::size_t count = pixels * bpp, skew = pixels % 2;
          const unsigned char* from = source.data() + skew;
          std::vector<unsigned char> expected(from, from + count);
          for (std::size_t i = 0; i < count; ++i) {
            const std::size_t c = i % bpp;
            if (c < 3 && adjusted[c]) expected[i] = table[from[i]];
          }
          SCOPED_TRACE(::testing::Message()
                       << bpp << " bytes a pixel, mask " << mask << ", " << pixels << " pixels, "
                       << lookup.VectorBytes() << " bytes a step");
          std::vector<unsigned char> to(count + 1, 0x5A);
          lookup.Row(from, to.data() + 1 - skew, count);
          EXPECT_EQ(
              std::vector<unsigned char>(to.begin() + 1 - skew, to.begin() + 1 - skew + count),
              expected);
          EXPECT_EQ(to[skew == 0 ? 0 : count], 0x5A) << "a byte outside the row was written";
          std::vector<unsigned char> inPlace(source.begin(), source.begin() + skew + count);
          lookup.Row(inPlace.data() + skew, inPlace.data() + skew, count);
          EXPECT_EQ(std::vector<unsigned char>(inPlace.begin() + skew, inPlace.end()), expected);
        }
      }
    }
  }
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

// What each channel's value v becomes, read off a ramp adjusted in place (whose formulas are
// checked above): [channel][v], alpha never changed.
struct Tables {
  unsigned char value[4][256];
  Tables(float b, float c, float g, int mask) {
    ImageRef ramp(Ramp());
    XANMMediaImageProcessor::AdjustColor(ramp.get(), b, c, g, mask, nullptr);
    for (int v = 0; v < 256; ++v) {
      for (int ch = 0; ch < 3; ++ch) value[ch][v] = At(ramp.get(), v, ch);
      value[3][v] = static_cast<unsigned char>(v);
    }
  }
  std::vector<unsigned char> Of(const std::vector<unsigned char>& bytes, int bpp) const {
    std::vector<unsigned char> out(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = value[i % bpp][bytes[i]];
    return out;
  }
};

// Both forms against the ramp's tables, byte for byte: every format and mask, sizes down to
// 1 × 1 and odd widths (an RGBA row is done two pixels at a time), neutral and extreme
// settings. The one-pass form leaves its source as it was.
TEST(AdjustColorTest, BothFormsGiveEveryPixelTheTablesValue) {
  const struct { int w, h; } sizes[] = {{1, 1}, {3, 5}, {37, 70}, {256, 2}};
  const struct {
    float b, c, g;
  } settings[] = {{0.2f, 0.3f, 1.4f}, {0, 0, 1}, {-1, 0.5f, 0}, {0.1f, -0.7f, 2.5f}};
  for (int format : {1, 2, 3}) {
    for (const auto& size : sizes) {
      ImageRef from(CountingPicture(size.w, size.h, format));
      const std::vector<unsigned char> original = Bytes(from.get());
      for (int mask : {1, 2, 4, 5, 24, 31}) {
        for (const auto& s : settings) {
          SCOPED_TRACE(::testing::Message()
                       << "format " << format << ", " << size.w << " x " << size.h << ", mask "
                       << mask << ", b " << s.b << " c " << s.c << " g " << s.g);
          const std::vector<unsigned char> expected =
              Tables(s.b, s.c, s.g, mask).Of(original, from->GetbytesPerPixel());
          ImageRef inPlace(from->Duplicate());
          ASSERT_EQ(
              XANMMediaImageProcessor::AdjustColor(inPlace.get(), s.b, s.c, s.g, mask, nullptr), 0);
          EXPECT_EQ(Bytes(inPlace.get()), expected);
          ImageRef to(XANPixelImage::Create(size.w, size.h, format));
          ASSERT_EQ(
              XANMMediaImageProcessor::AdjustColor(*from, to.get(), s.b, s.c, s.g, mask, nullptr),
              0);
          EXPECT_EQ(Bytes(to.get()), expected);
          EXPECT_EQ(Bytes(from.get()), original);
        }
      }
    }
  }
}

TEST(AdjustColorTest, OnePassFormRefusesAMismatchedTargetAndLeavesIt) {
  ImageRef from(CountingPicture(5, 4, XANPixelImage::kRGBA));
  const struct { int w, h, format; } targets[] = {{5, 3, 3}, {4, 4, 3}, {5, 4, 2}};
  for (const auto& t : targets) {
    ImageRef to(CountingPicture(t.w, t.h, t.format, 3));
    const std::vector<unsigned char> before = Bytes(to.get());
    EXPECT_EQ(XANMMediaImageProcessor::AdjustColor(*from, to.get(), 1, 0, 1, 31, nullptr), -1);
    EXPECT_EQ(Bytes(to.get()), before) << t.w << " x " << t.h << " format " << t.format;
  }
  ImageRef ga(CountingPicture(4, 4, XANPixelImage::kGreyAlpha));
  ImageRef gaTo(CountingPicture(4, 4, XANPixelImage::kGreyAlpha, 3));
  EXPECT_EQ(XANMMediaImageProcessor::AdjustColor(*ga, gaTo.get(), 1, 0, 1, 31, nullptr), -1);
  EXPECT_EQ(XANMMediaImageProcessor::AdjustColor(*from, nullptr, 1, 0, 1, 31, nullptr), -1);
}

// A stop leaves the target as a copy of the source adjusted in place and stopped at the same
// report: the rows not reached are the source's. The source may be the target itself.
TEST(AdjustColorTest, OnePassFormStopsAsTheInPlaceFormDoes) {
  ImageRef from(CountingPicture(3, 150, XANPixelImage::kRGBA));
  for (int stopAfter : {1, 2, 3}) {
    ImageRef expected(from->Duplicate());
    Progress inPlace;
    inPlace.stopAfter = stopAfter;
    XANMMediaImageProcessor::AdjustColor(expected.get(), 0.3f, 0.2f, 1.5f, 31, &Progress::Report, 1,
                                         &inPlace);
    ImageRef to(CountingPicture(3, 150, XANPixelImage::kRGBA, 5));
    Progress onePass;
    onePass.stopAfter = stopAfter;
    XANMMediaImageProcessor::AdjustColor(*from, to.get(), 0.3f, 0.2f, 1.5f, 31, &Progress::Report,
                                         1, &onePass);
    EXPECT_EQ(onePass.calls, inPlace.calls);
    EXPECT_EQ(Bytes(to.get()), Bytes(expected.get())) << "stop after " << stopAfter;
  }
  ImageRef self(from->Duplicate());
  ImageRef expected(from->Duplicate());
  XANMMediaImageProcessor::AdjustColor(expected.get(), 0.3f, 0, 1, 5, nullptr);
  EXPECT_EQ(XANMMediaImageProcessor::AdjustColor(*self, self.get(), 0.3f, 0, 1, 5, nullptr), 0);
  EXPECT_EQ(Bytes(self.get()), Bytes(expected.get()));
}

// A picture large enough to be shared among threads, of a height that leaves a short last
// band: each form against the same adjustment done by the calling thread alone (in place with
// progress, which cannot be shared), with progress heard in order on the calling thread and a
// stop leaving exactly the rows a lone pass would.
TEST(AdjustColorTest, ALargePictureSharedAmongThreadsGivesTheSameBytes) {
  constexpr int kWidth = 1031, kHeight = 517;
  // Shared however busy the machine running the tests is.
  struct Idle {
    Idle() { XANMMediaImageProcessor::AssumeIdleProcessors(8); }
    ~Idle() { XANMMediaImageProcessor::AssumeIdleProcessors(-1); }
    Idle(const Idle&) = delete;
    Idle& operator=(const Idle&) = delete;
  } idle;
  for (int format : {1, 3}) {
    SCOPED_TRACE(::testing::Message() << "format " << format);
    ImageRef from(CountingPicture(kWidth, kHeight, format));
    const std::vector<unsigned char> original = Bytes(from.get());
    ImageRef alone(from->Duplicate());
    Progress lone;
    XANMMediaImageProcessor::AdjustColor(alone.get(), 0.2f, 0.3f, 1.4f, 31, &Progress::Report, 1,
                                         &lone);
    ASSERT_EQ(lone.calls.size(), 9u);
    ASSERT_NE(Bytes(alone.get()), original);

    ImageRef inPlace(from->Duplicate());
    XANMMediaImageProcessor::AdjustColor(inPlace.get(), 0.2f, 0.3f, 1.4f, 31, nullptr);
    EXPECT_EQ(Bytes(inPlace.get()), Bytes(alone.get()));

    ImageRef to(XANPixelImage::Create(kWidth, kHeight, format));
    XANMMediaImageProcessor::AdjustColor(*from, to.get(), 0.2f, 0.3f, 1.4f, 31, nullptr);
    EXPECT_EQ(Bytes(to.get()), Bytes(alone.get()));

    struct Heard : Progress {
      std::thread::id caller = std::this_thread::get_id();
      bool elsewhere = false;
      static int Report(float fraction, void* data) {
        auto* self = static_cast<Heard*>(data);
        self->elsewhere = self->elsewhere || std::this_thread::get_id() != self->caller;
        return Progress::Report(fraction, data);
      }
    };
    for (int stopAfter : {-1, 1, 4}) {
      ImageRef expected(from->Duplicate());
      Progress single;
      single.stopAfter = stopAfter;
      XANMMediaImageProcessor::AdjustColor(expected.get(), 0.2f, 0.3f, 1.4f, 31, &Progress::Report,
                                           1, &single);
      ImageRef shared(XANPixelImage::Create(kWidth, kHeight, format));
      Heard heard;
      heard.stopAfter = stopAfter;
      XANMMediaImageProcessor::AdjustColor(*from, shared.get(), 0.2f, 0.3f, 1.4f, 31,
                                           &Heard::Report, 1, &heard);
      EXPECT_EQ(heard.calls, single.calls) << "stop after " << stopAfter;
      EXPECT_FALSE(heard.elsewhere);
      EXPECT_EQ(Bytes(shared.get()), Bytes(expected.get())) << "stop after " << stopAfter;
    }
    EXPECT_EQ(Bytes(from.get()), original);
  }
}

}  // namespace
