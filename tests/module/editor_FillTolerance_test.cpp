// The Fill tool's tolerance and its fill of every similar pixel, as a user sets the slider and
// clicks through the driver, on a gradient where the tolerance decides how much one click takes.

#include <gtest/gtest.h>

#include <string>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "panels/XANMMediaImageDlgFrmToolBar.h"
#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANPixelImage.h"
#include "tests/support/EditorHost.h"

namespace {

constexpr unsigned int kWhite = Rgba(255, 255, 255);
constexpr unsigned int kBlack = Rgba(0, 0, 0);
constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr XANMouseButton kLeft = XANMouseButton::Left;

// A gradient where the red channel grows by 4 a column (green 255, so no pixel is black), in
// two runs of 20 columns; the fill's tolerance decides how much of it one click takes.
class FillToleranceTest : public EditorHostTest {
 protected:
  void SetUp() override {
    EditorHostTest::SetUp();
    gradient_ = MakeFilledPicture(kWidth, kHeight, XANPixelImage::kRGBA, kWhite);
    ASSERT_NE(gradient_, nullptr);
    XANMMIHelperRGBA helper(gradient_);
    for (int x = 0; x < kWidth; ++x) {
      helper.Line(x, 0, x, kHeight - 1, Rgba(4 * (x % 20), 255, 0), XANMMIPoint1);
    }
  }
  void TearDown() override {
    if (gradient_) gradient_->Release();
    EditorHostTest::TearDown();
  }
  // Fills with that tolerance at (x, 10), Shift held or not, on a fresh copy; the filled
  // columns, as a text of 0s and 1s.
  std::string FillAt(int tolerance, int x, unsigned modifiers = 0) {
    XANApplication::Instance().RunEvent([&] { Host().Frame()->InstallImage(gradient_); });
    EXPECT_TRUE(Host().ChooseTool("EditMode/Fill"));
    if (tolerance >= 0) {
      EXPECT_TRUE(Host().Driver().SetSliderValue(
          "Editor/Frame/ToolBar/SubTool/Tolerance/ToleranceSlider", tolerance));
    }
    EXPECT_TRUE(Host().ClickAt(x, 10, kLeft, modifiers));
    std::string columns;
    for (int c = 0; c < kWidth; ++c) {
      const int filled = PixelAt(Host().WorkingPicture(), c, 0) == kBlack ? 1 : 0;
      // A column is filled whole or not at all.
      EXPECT_EQ(PixelAt(Host().WorkingPicture(), c, kHeight - 1) == kBlack, filled == 1) << c;
      columns += static_cast<char>('0' + filled);
    }
    return columns;
  }

  XANPixelImage* gradient_ = nullptr;
};

TEST_F(FillToleranceTest, ZeroTenAndTheFullRangeTakeThreeDifferentRegions) {
  ASSERT_NE(Host().Launch(*gradient_), nullptr);
  // The default is the exact colour: one column.
  EXPECT_EQ(FillAt(-1, 15), "0000000000000001000000000000000000000000");
  EXPECT_EQ(FillAt(0, 15), "0000000000000001000000000000000000000000");
  // Within 10 of red 60: reds 52 to 68.
  EXPECT_EQ(FillAt(10, 15), "0000000000000111110000000000000000000000");
  EXPECT_EQ(FillAt(255, 15), "1111111111111111111111111111111111111111");
  EXPECT_EQ(Host().Frame()->GetToolBar()->CurrentTolerance, 255);
}

TEST_F(FillToleranceTest, ShiftClickFillsEverySimilarPixelOfThePicture) {
  ASSERT_NE(Host().Launch(*gradient_), nullptr);
  EXPECT_EQ(FillAt(0, 5, XANModShift), "0000010000000000000000000100000000000000");
  EXPECT_EQ(FillAt(10, 5, XANModShift), "0001111100000000000000011111000000000000");
  EXPECT_EQ(FillAt(10, 5), "0001111100000000000000000000000000000000");
  // Only the Fill tool shows the tolerance.
  XANDialog* slider =
      Host().Driver().Find("Editor/Frame/ToolBar/SubTool/Tolerance/ToleranceSlider");
  ASSERT_NE(slider, nullptr);
  EXPECT_TRUE(slider->IsReachable());
  ASSERT_TRUE(Host().ChooseTool("EditMode/Brush"));
  EXPECT_FALSE(slider->IsReachable());
}

}  // namespace
