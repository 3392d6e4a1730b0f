// The drawing tools as a user with a mouse meets them: press, drag and release in the viewer at
// 1:1, magnified and reduced, checked in the working picture and in what the viewer shows.

#include <gtest/gtest.h>

#include <string>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "panels/XANMMediaImageDlgFrmToolBar.h"
#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANPixelImage.h"
#include "platform/viewer/XANManipulator.h"
#include "tests/support/EditorHost.h"
#include "tests/support/ZoomedEditorTest.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {

constexpr unsigned int kWhite = Rgba(255, 255, 255);
constexpr unsigned int kBlack = Rgba(0, 0, 0);
constexpr unsigned int kGrey = Rgba(127, 127, 127);  // the default secondary colour
constexpr int kWidth = 40;
constexpr int kHeight = 30;

// Runs each test at 1:1, magnified 3:1 and reduced 1:2. Points are even, so that a reduced
// view can show and reach them.
class ToolsTest : public ZoomedEditorTest {
 protected:
  void SetUp() override {
    ZoomedEditorTest::SetUp();
    original_ = MakeFilledPicture(kWidth, kHeight, XANPixelImage::kRGBA, kWhite);
    ASSERT_NE(original_, nullptr);
    ASSERT_NE(Host().Launch(*original_), nullptr);
    ASSERT_NE(Host().Viewer(), nullptr);
    Host().SetZoom(GetParam());
    ASSERT_EQ(Host().Viewer()->GetZoomFactor(), GetParam());
    ASSERT_EQ(Host().Viewer()->GetOriginX(), 0);
    ASSERT_EQ(Host().Viewer()->GetOriginY(), 0);
  }
  void Gesture(int x0, int y0, int x1, int y1) {
    ASSERT_TRUE(Host().PressAt(x0, y0));
    ASSERT_TRUE(Host().ReleaseAt(x1, y1));
  }
  bool Marked() { return Host().Title().back() == '*'; }
};

TEST_P(ToolsTest, BrushPrintsAtThePressAndStrokesContinuously) {
  ASSERT_TRUE(Choose("Brush"));
  ASSERT_TRUE(Choose("Point2"));
  ASSERT_TRUE(Host().PressAt(10, 10));
  EXPECT_TRUE(Marked());  // at the press already
  ASSERT_TRUE(Host().ReleaseAt(10, 10));
  Expected().Brush(10, 10, kBlack, XANMMIPoint2);
  EXPECT_TRUE(SamePixels(Working(), expected_));
  EXPECT_EQ(CountPixels(Working(), kBlack), 5);
  EXPECT_EQ(Shown(10, 10), kBlack);

  // One long jump per drag event still leaves no gap.
  ASSERT_TRUE(Choose("Point1"));
  ASSERT_TRUE(Host().PressAt(2, 20));
  ASSERT_TRUE(Host().DragTo(30, 20));
  ASSERT_TRUE(Host().ReleaseAt(30, 26));
  for (int x = 2; x <= 30; ++x) EXPECT_EQ(PixelAt(Working(), x, 20), kBlack) << x;
  for (int y = 20; y <= 26; ++y) EXPECT_EQ(PixelAt(Working(), 30, y), kBlack) << y;
  EXPECT_EQ(CountPixels(Working(), kBlack), 5 + 29 + 6);
  EXPECT_EQ(Shown(16, 20), kBlack);
  EXPECT_EQ(Shown(30, 26), kBlack);
}

TEST_P(ToolsTest, AeroSpraysAtPressAndDragsOnly) {
  ASSERT_TRUE(Choose("Aero"));
  ASSERT_TRUE(Host().PressAt(10, 10));
  ASSERT_TRUE(Host().DragTo(16, 12));
  ASSERT_TRUE(Host().DragTo(22, 14));
  ASSERT_TRUE(Host().DragTo(28, 16));
  ASSERT_TRUE(Host().ReleaseAt(34, 18));
  XANMMIHelperRGBA expected = Expected();
  expected.Brush(10, 10, kBlack, XANMMIAirbrush);
  expected.Brush(16, 12, kBlack, XANMMIAirbrush);
  expected.Brush(22, 14, kBlack, XANMMIAirbrush);
  expected.Brush(28, 16, kBlack, XANMMIAirbrush);
  EXPECT_TRUE(SamePixels(Working(), expected_));
  EXPECT_GT(CountPixels(Working(), kBlack), 0);
  EXPECT_TRUE(Marked());
}

TEST_P(ToolsTest, FillHappensAtTheReleaseInThePrimaryColour) {
  // A wall at x = 20 splits the picture; the primary colour becomes the palette's green.
  XANApplication::Instance().RunEvent([&] {
    XANPixelImage* copy = original_->Duplicate();
    XANMMIHelperRGBA(copy).Line(20, 0, 20, kHeight - 1, kBlack, XANMMIPoint1);
    Host().Frame()->InstallImage(copy);
    copy->Release();
  });
  Host().SetZoom(GetParam());
  const unsigned int green = Rgba(0, 255, 0);
  ASSERT_TRUE(Host().Driver().ClickAt("Editor/Frame/Palette/ColorViewer", 92, 32));  // swatch 4
  ASSERT_TRUE(Choose("Fill"));

  ASSERT_TRUE(Host().PressAt(4, 4));
  ASSERT_TRUE(Host().DragTo(6, 6));
  EXPECT_EQ(CountPixels(Working(), green), 0);
  EXPECT_FALSE(Marked());
  ASSERT_TRUE(Host().ReleaseAt(30, 4));
  EXPECT_EQ(CountPixels(Working(), green), (kWidth - 21) * kHeight);
  EXPECT_EQ(PixelAt(Working(), 4, 4), kWhite);
  EXPECT_EQ(PixelAt(Working(), 39, 29), green);
  EXPECT_EQ(Shown(30, 4), green);
  EXPECT_EQ(Shown(4, 4), kWhite);
  EXPECT_TRUE(Marked());
}

TEST_P(ToolsTest, LinePreviewsOnlyInTheViewUntilTheRelease) {
  ASSERT_TRUE(Choose("Line"));
  ASSERT_TRUE(Choose("Point1"));
  ASSERT_TRUE(Host().PressAt(4, 4));
  EXPECT_EQ(Shown(4, 4), kBlack);  // the start dot, on the scratch copy
  ASSERT_TRUE(Host().DragTo(10, 8));
  ASSERT_TRUE(Host().DragTo(20, 12));
  EXPECT_TRUE(SamePixels(Working(), original_));
  EXPECT_FALSE(Marked());
  EXPECT_EQ(Shown(20, 12), kBlack);
  EXPECT_EQ(Shown(10, 8), kWhite);  // the earlier preview is gone

  ASSERT_TRUE(Host().ReleaseAt(24, 4));
  Expected().Line(4, 4, 24, 4, kBlack, XANMMIPoint1);
  EXPECT_TRUE(SamePixels(Working(), expected_));
  EXPECT_EQ(Shown(14, 4), kBlack);
  EXPECT_EQ(Shown(20, 12), kWhite);
  EXPECT_TRUE(Marked());
}

TEST_P(ToolsTest, MultiLineChainsUntilAToolIsChosen) {
  ASSERT_TRUE(Choose("MultiLine"));
  ASSERT_TRUE(Choose("Point1"));
  Gesture(4, 4, 20, 4);                 // P1 - P2
  ASSERT_TRUE(Host().PressAt(20, 16));  // P3 only previews P2 - P3
  EXPECT_EQ(Shown(20, 10), kBlack);
  EXPECT_EQ(PixelAt(Working(), 20, 10), kWhite);
  ASSERT_TRUE(Host().ReleaseAt(4, 16));  // P4: commits P2 - P4
  XANMMIHelperRGBA expected = Expected();
  expected.Line(4, 4, 20, 4, kBlack, XANMMIPoint1);
  expected.Line(20, 4, 4, 16, kBlack, XANMMIPoint1);
  EXPECT_TRUE(SamePixels(Working(), expected_));

  // A tool choice in between starts a new chain at the next press.
  ASSERT_TRUE(Choose("Line"));
  ASSERT_TRUE(Choose("MultiLine"));
  Gesture(30, 20, 30, 28);
  expected.Line(30, 20, 30, 28, kBlack, XANMMIPoint1);
  EXPECT_TRUE(SamePixels(Working(), expected_));
}

TEST_P(ToolsTest, MultiLineNextSegmentFollowsThePointerBetweenClicks) {
  ASSERT_TRUE(Choose("MultiLine"));
  ASSERT_TRUE(Choose("Point1"));
  ASSERT_TRUE(Host().HoverAt(20, 20));  // no chain yet: nothing follows
  EXPECT_EQ(Shown(20, 20), kWhite);
  Gesture(4, 4, 20, 4);
  ASSERT_TRUE(Host().HoverAt(20, 16));
  EXPECT_EQ(Shown(20, 10), kBlack);
  ASSERT_TRUE(Host().HoverAt(30, 4));
  EXPECT_EQ(Shown(20, 10), kWhite);  // the earlier hover preview is gone
  EXPECT_EQ(Shown(26, 4), kBlack);
  XANMMIHelperRGBA expected = Expected();
  expected.Line(4, 4, 20, 4, kBlack, XANMMIPoint1);
  EXPECT_TRUE(SamePixels(Working(), expected_));  // hovers commit nothing
  // Once another tool is chosen the pointer draws nothing more and the last preview goes.
  ASSERT_TRUE(Choose("Line"));
  ASSERT_TRUE(Choose("MultiLine"));
  ASSERT_TRUE(Host().HoverAt(20, 16));
  EXPECT_EQ(Shown(20, 10), kWhite);
  EXPECT_EQ(Shown(26, 4), kWhite);
}

struct ShapeCase {
  const char* tool;
  const char* fill;
  unsigned int interior;
};

TEST_P(ToolsTest, RectAndEllipseInEveryFillMode) {
  const ShapeCase cases[] = {{"Rect", "Frame", kWhite},    {"Rect", "Solid", kBlack},
                             {"Rect", "Both", kGrey},      {"Ellipse", "Frame", kWhite},
                             {"Ellipse", "Solid", kBlack}, {"Ellipse", "Both", kGrey}};
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.fill);
    // Start each case on the launched picture again.
    XANApplication::Instance().RunEvent([&] { Host().Frame()->InstallImage(original_); });
    Host().SetZoom(GetParam());
    ASSERT_TRUE(Choose(c.tool));
    ASSERT_TRUE(Choose(c.fill));
    const bool rect = std::string(c.tool) == "Rect";
    // Dragged from the top right to the bottom left: corners in any order.
    ASSERT_TRUE(Host().PressAt(24, 20));
    EXPECT_EQ(Shown(24, 20), kBlack);  // the anchor pixel, previewed only
    ASSERT_TRUE(Host().DragTo(10, 10));
    ASSERT_TRUE(Host().DragTo(4, 4));
    EXPECT_EQ(PixelAt(Working(), 24, 20), kWhite);
    EXPECT_EQ(Shown(14, 12), c.interior);
    ASSERT_TRUE(Host().ReleaseAt(4, 4));

    XANMMIHelperRGBA expected = Expected();
    const int filled = std::string(c.fill) == "Frame" ? 0 : 1;
    const unsigned int inside = std::string(c.fill) == "Both" ? kGrey : kBlack;
    if (rect) {
      XANMMIRectangle2DP r;
      r.x0 = 24, r.y0 = 20, r.x1 = 4, r.y1 = 4;
      r.color = inside, r.filled = filled;
      expected.Draw(r);
      r.color = kBlack, r.filled = 0;
      expected.Draw(r);
    } else {
      expected.Ellipse(14, 12, 10, 8, inside, filled);
      expected.Ellipse(14, 12, 10, 8, kBlack, 0);
    }
    EXPECT_TRUE(SamePixels(Working(), expected_));
    EXPECT_EQ(PixelAt(Working(), 14, 12), c.interior);
    EXPECT_EQ(Shown(14, 12), c.interior);
    EXPECT_EQ(PixelAt(Working(), rect ? 4 : 14, 4), kBlack);  // on the outline
    EXPECT_TRUE(Marked());
  }
}

TEST_P(ToolsTest, PickTakesTheColourIntoTheSelectedDrawingColour) {
  XANApplication::Instance().RunEvent([&] {
    XANPixelImage* copy = original_->Duplicate();
    XANMMIHelperRGBA(copy).Plot(6, 6, Rgba(10, 200, 30, 77));
    Host().Frame()->InstallImage(copy);
    copy->Release();
  });
  Host().SetZoom(GetParam());
  XANMMediaImageDlgFrmDrawingColors* colors = Host().Frame()->GetDrawingColors();
  ASSERT_NE(colors, nullptr);
  const std::string title = Host().Title();
  ASSERT_TRUE(Choose("Pick"));

  // The secondary colour is selected: it changes, the primary stays black.
  ASSERT_TRUE(Host().Driver().ClickAt("Editor/Frame/DrawingColors/ColorViewer", 56, 20));
  Gesture(6, 6, 6, 6);
  int r = -1, g = -1, b = -1;
  colors->GetSecondaryColor(r, g, b);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 200);
  EXPECT_EQ(b, 30);
  colors->GetPrimaryColor(r, g, b);
  EXPECT_EQ(r + g + b, 0);
  EXPECT_EQ(Host().Title(), title);
  EXPECT_EQ(PixelAt(Working(), 6, 6), Rgba(10, 200, 30, 77));

  // Beyond the right edge, or at a negative x, nothing is picked.
  ASSERT_TRUE(Host().PressAt(kWidth, 0));
  XANIndicator* indicator = Host().Frame()->GetIndicator();
  ASSERT_NE(indicator, nullptr);
  XANApplication::Instance().RunEvent(
      [&] { indicator->Raise(XANManipulator::GetXANBeginManipulate(), -100.5, 2.5, nullptr); });
  colors->GetSecondaryColor(r, g, b);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 200);
  EXPECT_EQ(b, 30);
}

TEST_P(ToolsTest, TextChangesNothing) {
  XANApplication::Instance().RunEvent(
      [&] { Host().Frame()->GetToolBar()->SetEditMode(EditMode::Text); });
  ASSERT_EQ(Host().Frame()->GetActiveMode(), EditMode::Text);
  const std::string title = Host().Title();
  ASSERT_TRUE(Host().PressAt(4, 4));
  ASSERT_TRUE(Host().DragTo(12, 8));
  ASSERT_TRUE(Host().ReleaseAt(20, 10));
  EXPECT_TRUE(SamePixels(Working(), original_));
  EXPECT_EQ(Host().Frame()->GetPreviewImage(), nullptr);
  EXPECT_EQ(Shown(12, 8), kWhite);
  EXPECT_EQ(Host().Title(), title);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ToolsTest, ::testing::Values(1, 3, -2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param > 0 ? "Magnified" + std::to_string(info.param)
                                                 : "Reduced" + std::to_string(-info.param);
                         });

// The ellipse's integer halves: a drag from (0, 0) to (5, 3) is centred on (2, 1) with
// half-sizes 2 and 1, so its rightmost pixel is x = 4, not 5.
TEST_F(EditorHostTest, EllipseHalvesTruncate) {
  ImageRef white(MakeFilledPicture(8, 6, XANPixelImage::kRGBA, kWhite));
  ASSERT_NE(Host().Launch(*white), nullptr);
  Host().SetZoom(4);
  ASSERT_TRUE(Host().ChooseTool("Ellipse"));
  ASSERT_TRUE(Host().PressAt(0, 0));
  ASSERT_TRUE(Host().ReleaseAt(5, 3));
  XANPixelImage* expected = white->Duplicate();
  XANMMIHelperRGBA(expected).Ellipse(2, 1, 2, 1, kBlack, 0);
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), expected));
  EXPECT_EQ(PixelAt(Host().WorkingPicture(), 4, 1), kBlack);
  EXPECT_EQ(PixelAt(Host().WorkingPicture(), 5, 1), kWhite);
  expected->Release();
}

}  // namespace
