// Shape previews put back only what the previous preview drew: after every drag of a gesture
// the view shows exactly the working picture with the one current shape on it, whether the
// shapes run off the picture's edges, shrink, jump or cross, at every zoom. A commit or a
// command between gestures makes the next gesture start from the changed picture, and an open
// navigator keeps the working picture while a shape is dragged and shows it exactly once the
// shape lands.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANApplication.h"
#include "tests/support/EditorHost.h"
#include "viewing/XANMMediaImage2DViewer.h"
#include "viewing/XANMMediaImageDlgNavigator.h"

namespace {

constexpr unsigned int kBlack = Rgba(0, 0, 0);
constexpr unsigned int kGrey = Rgba(127, 127, 127);  // the default secondary colour
constexpr int kWidth = 40;
constexpr int kHeight = 30;

struct Shape {
  const char* tool;
  const char* option;  // a brush for Line, a fill mode for Rect and Ellipse
  int brush;
};

class PreviewStepsTest : public EditorHostTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    EditorHostTest::SetUp();
    // No two neighbours alike, so a pixel put back from the wrong place shows.
    original_ = MakeFilledPicture(kWidth, kHeight, XANPixelImage::kRGBA, 0);
    ASSERT_NE(original_, nullptr);
    XANMMIHelperRGBA helper(original_);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) helper.Plot(x, y, Rgba(x * 6, y * 8, (x * y) % 251));
    ASSERT_NE(Host().Launch(*original_), nullptr);
    Host().SetZoom(GetParam());
  }
  void TearDown() override {
    if (original_) original_->Release();
    EditorHostTest::TearDown();
  }

  // The working picture with the shape from (ax, ay) to (cx, cy) drawn as the editor draws it.
  XANPixelImage* Expected(const Shape& s, int ax, int ay, int cx, int cy) {
    XANPixelImage* e = Host().WorkingPicture()->Duplicate();
    XANMMIHelperRGBA h(e);
    const std::string tool = s.tool, option = s.option;
    const int filled = option == "Frame" ? 0 : 1;
    const unsigned int inside = option == "Both" ? kGrey : kBlack;
    if (tool == "Line") {
      h.Line(ax, ay, cx, cy, kBlack, s.brush);
    } else if (tool == "Rect") {
      XANMMIRectangle2DP r;
      r.x0 = ax, r.y0 = ay, r.x1 = cx, r.y1 = cy;
      if (option == "Both") {
        r.color = kGrey, r.filled = 1;
        h.Draw(r);
      }
      r.color = kBlack, r.filled = option == "Solid";
      h.Draw(r);
    } else {
      const int mx = (ax + cx) / 2, my = (ay + cy) / 2;
      const int rx = std::abs(ax - cx) / 2, ry = std::abs(ay - cy) / 2;
      if (option == "Both") h.Ellipse(mx, my, rx, ry, inside, filled);
      h.Ellipse(mx, my, rx, ry, kBlack, option == "Solid");
    }
    return e;
  }

  // Every picture pixel the view shows (a reduced view shows every |z|-th) as expected.
  void ExpectShown(const XANPixelImage* expected) {
    const int step = GetParam() < 0 ? -GetParam() : 1;
    for (int y = 0; y < kHeight / step * step; y += step)
      for (int x = 0; x < kWidth / step * step; x += step) {
        double vx, vy;
        Host().ViewOf(x, y, vx, vy);
        ASSERT_EQ(PixelAt(Host().ViewerFramebuffer(), static_cast<int>(vx), static_cast<int>(vy)),
                  PixelAt(expected, x, y))
            << "picture pixel " << x << "," << y;
      }
  }

  // A magnified view shows a scratch copy of the picture with the shape on it; a reduced one
  // has the shape drawn straight on the view's pixels (ExpectShown checks those).
  void ExpectScratch(const XANPixelImage* expected) {
    if (GetParam() > 0) {
      EXPECT_TRUE(SamePixels(Host().Frame()->GetPreviewImage(), expected));
    }
  }

  XANPixelImage* original_ = nullptr;
};

TEST_P(PreviewStepsTest, EveryDragShowsThePictureWithOnlyTheCurrentShape) {
  const Shape shapes[] = {{"Line", "Point1", XANMMIPoint1},
                          {"Line", "Line6", XANMMILine6},
                          {"Line", "Square3", XANMMISquare3},
                          {"Rect", "Frame", 0},
                          {"Rect", "Solid", 0},
                          {"Rect", "Both", 0},
                          {"Ellipse", "Frame", 0},
                          {"Ellipse", "Both", 0}};
  // From the anchor: long and steep, past the right and top edges, back to a corner, shrunk
  // to nothing, flat, and across the whole picture.
  const int z = GetParam() < 0 ? -GetParam() : 1;
  const int anchor[2] = {8 / z * z, 6 / z * z};
  const int drags[][2] = {{30, 24}, {44, 8}, {38, 34}, {0, 0}, {8, 6}, {36, 6}, {8, 28}, {38, 28}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::string(s.tool) + " " + s.option);
    ASSERT_TRUE(Host().ChooseTool(s.tool));
    ASSERT_TRUE(Host().ChooseTool(s.option));
    ASSERT_TRUE(Host().PressAt(anchor[0], anchor[1]));
    int last[2] = {anchor[0], anchor[1]};
    for (const auto& d : drags) {
      const int x = d[0] / z * z, y = d[1] / z * z;
      ASSERT_TRUE(Host().DragTo(x, y));
      XANPixelImage* expected = Expected(s, anchor[0], anchor[1], x, y);
      ExpectScratch(expected);
      ExpectShown(expected);
      expected->Release();
      last[0] = x, last[1] = y;
    }
    // The commit lands on the working picture; the next gesture starts from it.
    XANPixelImage* committed = Expected(s, anchor[0], anchor[1], last[0], last[1]);
    ASSERT_TRUE(Host().ReleaseAt(last[0], last[1]));
    EXPECT_TRUE(SamePixels(Host().WorkingPicture(), committed));
    committed->Release();
  }
}

// A command between two gestures changes the working picture in place: the scratch copy kept
// from the first gesture must not be reused as it was.
TEST_P(PreviewStepsTest, AChangeBetweenGesturesIsNotUndoneByTheNextPreview) {
  ASSERT_TRUE(Host().ChooseTool("Line"));
  ASSERT_TRUE(Host().ChooseTool("Point1"));
  ASSERT_TRUE(Host().PressAt(2, 2));
  ASSERT_TRUE(Host().DragTo(20, 20));
  ASSERT_TRUE(Host().ReleaseAt(20, 20));
  XANApplication::Instance().QueueAnswer(3);  // yes, clear the picture
  ASSERT_TRUE(Host().Command("Clear"));
  ASSERT_TRUE(Host().PressAt(6, 0));
  ASSERT_TRUE(Host().DragTo(12, 0));
  const Shape line = {"Line", "Point1", XANMMIPoint1};
  XANPixelImage* expected = Expected(line, 6, 0, 12, 0);
  ExpectScratch(expected);
  ExpectShown(expected);
  expected->Release();
  ASSERT_TRUE(Host().ReleaseAt(12, 0));
}

// With the navigator open, a shape being dragged is provisional: the navigator goes on showing
// the working picture, untouched, and at the release it shows exactly a fresh resample of the
// picture with the shape. The picture's sides are no
// multiple of the navigator's, so the partial pixels count.
using PreviewStepsNavigatorTest = EditorHostTest;

TEST_F(PreviewStepsNavigatorTest, TheNavigatorShowsEachShapeExactlyWhenItLands) {
  XANPixelImage* picture = MakeFilledPicture(430, 310, XANPixelImage::kRGBA, 0);
  ASSERT_NE(picture, nullptr);
  XANMMIHelperRGBA helper(picture);
  for (int y = 0; y < 310; ++y)
    for (int x = 0; x < 430; ++x) helper.Plot(x, y, Rgba(x % 256, y % 256, (x ^ y) & 255));
  ASSERT_NE(Host().Launch(*picture), nullptr);
  picture->Release();
  Host().SetZoom(1);
  ASSERT_TRUE(Host().Driver().Click("Editor/Frame/Viewer/IconFrame/Navigator"));
  XANMMediaImageDlgNavigator* nav = Host().Viewer()->GetNavigator();
  ASSERT_NE(nav, nullptr);
  auto expectExact = [&](const XANPixelImage* shown, const char* when) {
    XANPixelImage* fresh = shown->CreateZoomedImage(nav->GetNW(), nav->GetNH(), 1);
    EXPECT_TRUE(SamePixels(nav->GetDisplayedImage(), fresh)) << when;
    fresh->Release();
  };
  for (const char* tool : {"Line", "Rect"}) {
    SCOPED_TRACE(tool);
    ASSERT_TRUE(Host().ChooseTool(tool));
    ASSERT_TRUE(Host().PressAt(20, 20));
    for (const auto& d : {std::pair{400, 300}, {30, 290}, {21, 21}, {420, 25}, {200, 150}}) {
      ASSERT_TRUE(Host().DragTo(d.first, d.second));
      expectExact(Host().WorkingPicture(), "dragging");
    }
    ASSERT_TRUE(Host().ReleaseAt(200, 150));
    expectExact(Host().WorkingPicture(), "released");
  }
}

INSTANTIATE_TEST_SUITE_P(Zooms, PreviewStepsTest, ::testing::Values(1, 2, 3, -2, -3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param > 0 ? "Magnified" + std::to_string(info.param)
                                                 : "Reduced" + std::to_string(-info.param);
                         });

}  // namespace
