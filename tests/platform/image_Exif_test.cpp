// Photos open upright: a JPEG's Exif orientation turns its pixels as it is read. The files are
// written at test time by an independent writer (Pillow, tests/platform/exif_jpegs.py), each
// the stored pixels of one upright 32 x 16 picture whose quadrants are red, green, blue and
// white, with the orientation that turns them back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/image/XANPixelImage.h"
#include "tests/support/ToolkitFixture.h"

namespace {

constexpr int kWidth = 32, kHeight = 16;

struct Rgb {
  int r, g, b;
};

// The pixel at (x, y) from the top-left corner (row 0 of a picture is its bottom row).
Rgb At(const XANPixelImage* picture, int x, int y) {
  const unsigned char* p =
      picture->GetPixelsToRead() + 4 * ((picture->GetHeight() - 1 - y) * picture->GetWidth() + x);
  return {p[0], p[1], p[2]};
}

void ExpectNear(Rgb got, Rgb want, const std::string& where) {
  EXPECT_NEAR(got.r, want.r, 40) << where;
  EXPECT_NEAR(got.g, want.g, 40) << where;
  EXPECT_NEAR(got.b, want.b, 40) << where;
}

}  // namespace

TEST(ExifTest, EveryOrientationReadsUpright) {
  XANTempDir folder;
  // Debian's interpreter, which has Pillow (python3-pil), before any other on the path.
  const std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
  const std::string command =
      python + " " XAN_SOURCE_DIR "/tests/platform/exif_jpegs.py '" + folder.Path() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command << " (needs python3-pil)";
  // 9 is no orientation: the pixels stay as stored, which is upright for that file.
  for (int orientation = 1; orientation <= 9; ++orientation) {
    SCOPED_TRACE("orientation " + std::to_string(orientation));
    const std::string path = folder.Path() + "/orientation-" + std::to_string(orientation) + ".jpg";
    XANPixelImage* picture = XANPixelImage::CreateFromFile(path.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), kWidth);
    EXPECT_EQ(picture->GetHeight(), kHeight);
    if (picture->GetWidth() == kWidth && picture->GetHeight() == kHeight) {
      const int left = kWidth / 4, right = 3 * kWidth / 4, top = kHeight / 4,
                bottom = 3 * kHeight / 4;
      ExpectNear(At(picture, left, top), {255, 0, 0}, "top left");
      ExpectNear(At(picture, right, top), {0, 255, 0}, "top right");
      ExpectNear(At(picture, left, bottom), {0, 0, 255}, "bottom left");
      ExpectNear(At(picture, right, bottom), {255, 255, 255}, "bottom right");
    }
    picture->Release();
  }
}
