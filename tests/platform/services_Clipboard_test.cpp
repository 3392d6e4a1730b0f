// The clipboard service: the in-process face keeps a copy of its own, a failed copy leaves
// what it held, and an installed face takes the place of the in-process one.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANPixelGeometry.h"
#include "platform/input/XANInputDriver.h"
#include "platform/services/XANMemoryClipboard.h"
#include "tests/platform/image_TestPictures.h"

namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { XANMemoryClipboard::Instance().Clear(); }
  void TearDown() override {
    XANClipboard::Install(nullptr);
    XANMemoryClipboard::Instance().Clear();
    XANFaultInjector::Reset();
  }
};

TEST_F(ClipboardTest, TheInProcessClipboardHoldsACopyOfItsOwnInRgba) {
  XANInputDriver driver;
  EXPECT_EQ(driver.ReadClipboardImage(), nullptr);
  ImageRef rgb(XANPixelImage::Create(2, 1, XANPixelImage::kRGB));
  unsigned char* p = rgb->GetPixelsToModify();
  const unsigned char bytes[] = {1, 2, 3, 4, 5, 6};
  std::memcpy(p, bytes, sizeof bytes);
  ASSERT_TRUE(driver.PutClipboardImage(*rgb.get()));
  // Changing the picture put there or one read from there changes nothing there.
  p[0] = 99;
  ImageRef first(driver.ReadClipboardImage());
  ASSERT_TRUE(first);
  XANPixelGeometry::Fill(*first.get(), 0, 0, 2, 1, 0u);
  ImageRef second(driver.ReadClipboardImage());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetFormat(), XANPixelImage::kRGBA);
  EXPECT_EQ(PixelWord(second.get(), 0, 0), 0xFF030201u);
  EXPECT_EQ(PixelWord(second.get(), 1, 0), 0xFF060504u);
}

TEST_F(ClipboardTest, ACopyThatCannotBeMadeLeavesWhatWasThere) {
  XANInputDriver driver;
  ImageRef a(XANPixelImage::Create(3, 3, XANPixelImage::kRGBA));
  XANPixelGeometry::Fill(*a.get(), 0, 0, 3, 3, 0xFF00FF00u);
  ASSERT_TRUE(driver.PutClipboardImage(*a.get()));
  ImageRef b(XANPixelImage::Create(5, 5, XANPixelImage::kRGBA));
  XANFaultInjector::FailNthAllocation(1);
  EXPECT_FALSE(driver.PutClipboardImage(*b.get()));
  XANFaultInjector::Reset();
  ImageRef held(driver.ReadClipboardImage());
  ASSERT_TRUE(held);
  EXPECT_EQ(held->GetWidth(), 3);
  EXPECT_EQ(PixelWord(held.get(), 2, 2), 0xFF00FF00u);
}

// A face of the desktop's own, as the front end installs.
class OtherClipboard : public XANClipboard {
 public:
  XANPixelImage* GetImage() override { return XANPixelImage::Create(7, 1, XANPixelImage::kRGBA); }
  bool SetImage(const XANPixelImage&) override { return ++puts > 0; }
  int puts = 0;
};

TEST_F(ClipboardTest, AnInstalledFaceIsTheOneInUseUntilItIsRemoved) {
  OtherClipboard other;
  XANClipboard::Install(&other);
  XANInputDriver driver;
  ImageRef a(XANPixelImage::Create(1, 1, XANPixelImage::kRGBA));
  EXPECT_TRUE(driver.PutClipboardImage(*a.get()));
  EXPECT_EQ(other.puts, 1);
  ImageRef read(driver.ReadClipboardImage());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetWidth(), 7);
  XANClipboard::Install(nullptr);
  EXPECT_EQ(driver.ReadClipboardImage(), nullptr);
}

}  // namespace
