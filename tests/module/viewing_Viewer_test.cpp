// The image viewer's zoom model as a user sees it: what the framebuffer shows after a
// reframe and after each zoom step, and that a pointer position names the picture pixel that
// is shown under it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/XANDlgPushButton.h"
#include "platform/toolkit/XANDlgScrollBar.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "tests/module/viewing_TestSupport.h"

using namespace viewingtest;

namespace {

// The central check is ExpectRoundTrip, which compares the viewer's own mapping with its
// framebuffer pixel by pixel. It can be called after any zoom or move, as long as the picture came
// from Coded.
class ViewingViewerTest : public ViewingFixture {
 protected:
  // Every view pixel: where ViewToImage names a pixel of the shown area, the framebuffer shows
  // that picture pixel; elsewhere the background shows. The displayed picture never exceeds
  // the view, and the origin keeps the visible area inside the picture.
  void ExpectRoundTrip(const std::string& label) {
    XANMMediaImage2DViewer& v = *Viewer();
    const XANPixelImage* fb = Screen();
    const XANPixelImage* shown = v.GetDisplayedImage();
    ASSERT_NE(fb, nullptr) << label;
    // Nothing is shown only when the reduction leaves no whole pixel.
    if (!shown) {
      // One side reduced to zero is enough to leave nothing to show, hence the product.
      EXPECT_EQ(v.GetDisplayWidth() * v.GetDisplayHeight(), 0) << label;
    }
    const int shownW = shown ? shown->GetWidth() : 0, shownH = shown ? shown->GetHeight() : 0;
    EXPECT_LE(shownW, v.GetVW()) << label;
    EXPECT_LE(shownH, v.GetVH()) << label;
    EXPECT_GE(v.GetOriginX(), 0) << label;
    EXPECT_LE(v.GetOriginX() + v.GetVisibleWidth(), v.GetW()) << label;
    EXPECT_GE(v.GetOriginY(), 0) << label;
    EXPECT_LE(v.GetOriginY() + v.GetVisibleHeight(), v.GetH()) << label;
    int wrong = 0;
    for (int y = 0; y < v.GetVH(); ++y)
      for (int x = 0; x < v.GetVW(); ++x) {
        // ViewToImage overwrites its arguments, so it gets copies and the loop counters stay
        // intact.
        int ix = x, iy = y;
        v.ViewToImage(ix, iy);
        const unsigned int seen = Pixel(fb, x, y);
        const bool inShown = x < shownW && y < shownH;
        // Outside the shown area the pixel must be background, recognised by a blue above 60. The
        // pictures checked this way stay well below: 1200 × 900 reaches 1 + 4 + 24 = 29. A larger
        // picture could break this test of the background.
        const bool ok = inShown ? seen == CodeOf(ix, iy) : ((seen >> 16) & 0xff) > 60;
        // Every mismatch is counted but only the first three are described, so a shifted view does
        // not flood the log.
        if (!ok && ++wrong <= 3)
          ADD_FAILURE() << label << ": view (" << x << ", " << y << ") names (" << ix << ", " << iy
                        << ") but shows " << std::hex << seen;
      }
    EXPECT_EQ(wrong, 0) << label;
  }
  int Sensitivity(const char* button) {
    XANDialog* b = Drive().Find((std::string("Viewer/IconFrame/") + button).c_str());
    return b ? b->GetSensitivity() : -1;
  }
};

// A picture and view size with the reframe expected for them. A positive zoom n means n:1 and a
// negative one means 1:n; displayW and displayH are the size in view pixels.
struct ReframeCase {
  int w, h, vw, vh;
  int zoom;
  const char* text;
  int displayW, displayH;
};

TEST_F(ViewingViewerTest, ReframeFitsTheWholePicture) {
  // Magnifying takes the smaller whole ratio: for 7 × 5 in 100 × 80 that is min(100 / 7, 80 / 5) =
  // 14, shown as 98 × 70. Reducing can go a step further than fitting needs: 1200 × 900 would fit
  // 600 × 450 at 1:2, but 1:3 is expected. A 100 × 300 picture in a view 300 high stays at 1:1.
  const ReframeCase cases[] = {
      {16, 16, 512, 512, 32, " 32:1", 512, 512},
      {8, 8, 512, 512, 64, " 64:1", 512, 512},      // magnifications are not capped
      {1200, 900, 600, 450, -3, " 1:3", 400, 300},  // equal ratios, landscape: by height
      {1200, 600, 600, 600, -3, " 1:3", 400, 200},  // twice as wide: one step beyond
      {2400, 450, 600, 450, -5, " 1:5", 480, 90},
      {100, 300, 400, 300, 1, " 1:1", 100, 300},
      {300, 1000, 512, 512, -2, " 1:2", 150, 500},
      {7, 5, 100, 80, 14, " 14:1", 98, 70},
  };
  for (const ReframeCase& c : cases) {
    const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h) + " in " +
                              std::to_string(c.vw) + "x" + std::to_string(c.vh);
    ASSERT_NE(MakeViewer(c.vw, c.vh), nullptr);
    Show(Coded(c.w, c.h));
    XANMMediaImage2DViewer& v = *Viewer();
    EXPECT_EQ(v.GetZoomFactor(), c.zoom) << label;
    EXPECT_EQ(ZoomText(), c.text) << label;
    ASSERT_NE(v.GetDisplayedImage(), nullptr) << label;
    EXPECT_EQ(v.GetDisplayedImage()->GetWidth(), c.displayW) << label;
    EXPECT_EQ(v.GetDisplayedImage()->GetHeight(), c.displayH) << label;
    EXPECT_EQ(v.GetOriginX(), 0) << label;
    EXPECT_EQ(v.GetOriginY(), 0) << label;
    // The scroll boxes fill their ranges and no move button can move anything.
    int lo = -1, hi = -1;
    // Ranges and box sizes are in picture pixels whatever the zoom: 1200 here even where the
    // picture is displayed 400 wide.
    v.GetHorizontalScrollBar()->GetScrollRange(lo, hi);
    EXPECT_EQ(hi - lo, c.w) << label;
    EXPECT_EQ(v.GetHorizontalScrollBar()->GetScrollBoxSize(), c.w) << label;
    v.GetVerticalScrollBar()->GetScrollRange(lo, hi);
    EXPECT_EQ(hi - lo, c.h) << label;
    EXPECT_EQ(v.GetVerticalScrollBar()->GetScrollBoxSize(), c.h) << label;
    for (const char* b : {"MoveLeft", "MoveRight", "MoveUp", "MoveDown"})
      EXPECT_EQ(Sensitivity(b), 16) << label << " " << b;
    ExpectRoundTrip(label);
    DropViewer();
  }
}

TEST_F(ViewingViewerTest, AnIconAt32To1ShowsEachPixelAsA32By32BlockWithRowZeroAtTheBottom) {
  MakeViewer(512, 512);
  Show(Coded(16, 16));
  const XANPixelImage* fb = Screen();
  // A step of 31 against blocks of 32 hits every block at a shifting offset: 0, then 31 in block
  // 0, 62 in block 1, up to 496 in block 15. The last row, 511, is not reached and is checked
  // separately below.
  for (int y = 0; y < 512; y += 31)
    for (int x = 0; x < 512; x += 31)
      ASSERT_EQ(Pixel(fb, x, y), CodeOf(x / 32, y / 32)) << x << "," << y;
  EXPECT_EQ(Pixel(fb, 0, 0), CodeOf(0, 0));
  EXPECT_EQ(Pixel(fb, 0, 511), CodeOf(0, 15));
}

// Every zoom factor of the steps, about several points, on pictures that are and are not
// multiples of the factors.
TEST_F(ViewingViewerTest, ThePixelUnderThePointerIsThePixelShownThere) {
  std::vector<int> zooms;
  // The factors run from -32 to -2 and from 1 to 32; -1 and 0 are left out because they are not
  // steps of their own.
  for (int z = -32; z <= -2; ++z) zooms.push_back(z);
  for (int z = 1; z <= 32; ++z) zooms.push_back(z);
  struct Size {
    int w, h;
  };
  // 7 × 5 is smaller than the view and also covers reductions that leave no whole pixel, as 5 / 6
  // = 0 rows at 1:6. ExpectRoundTrip then expects no displayed picture and background everywhere.
  for (Size s : {Size{300, 250}, Size{301, 251}, Size{7, 5}}) {
    MakeViewer(100, 80);
    Show(Coded(s.w, s.h));
    struct Point {
      int x, y;
    };
    // The corner points force the origin to be clamped: centring 100 columns on x = 0 would start
    // at -50. The last point lies off centre in both directions.
    for (Point c :
         {Point{0, 0}, Point{s.w / 2, s.h / 2}, Point{s.w - 1, s.h - 1}, Point{s.w / 4, s.h - 3}})
      for (int z : zooms) {
        Run([&](XANMMediaImage2DViewer& v) { v.SetZoomAt(z, c.x, c.y); });
        ExpectRoundTrip(std::to_string(s.w) + "x" + std::to_string(s.h) + " z " +
                        std::to_string(z) + " about " + std::to_string(c.x) + "," +
                        std::to_string(c.y));
      }
    DropViewer();
  }
}

// One click from a given factor. Rows where from equals to are the ends of the range.
struct StepCase {
  int from;
  const char* button;
  int to;
  const char* text;
};

TEST_F(ViewingViewerTest, ZoomStepsSkipMinusOneAndStopAtTheirEnds) {
  const StepCase cases[] = {
      {-2, "ZoomIn", 1, " 1:1"},      {1, "ZoomOut", -2, " 1:2"}, {32, "ZoomIn", 32, " 32:1"},
      {-32, "ZoomOut", -32, " 1:32"}, {7, "ZoomIn", 8, " 8:1"},   {-7, "ZoomOut", -8, " 1:8"},
      {-4, "ZoomIn", -3, " 1:3"},     {2, "ZoomOut", 1, " 1:1"},
  };
  MakeViewer(100, 80);
  Show(Coded(300, 250));
  for (const StepCase& c : cases) {
    // Sets the starting factor directly, so no row relies on the one before it.
    Run([&](XANMMediaImage2DViewer& v) { v.SetZoomAt(c.from, 150, 125); });
    const int ox = Viewer()->GetOriginX(), oy = Viewer()->GetOriginY();
    ASSERT_TRUE(Drive().Click((std::string("Viewer/IconFrame/") + c.button).c_str()));
    EXPECT_EQ(Viewer()->GetZoomFactor(), c.to) << c.from << " " << c.button;
    EXPECT_EQ(ZoomText(), c.text) << c.from << " " << c.button;
    // At an end the click is still accepted, but it must not shift the view either.
    if (c.from == c.to) {
      EXPECT_EQ(Viewer()->GetOriginX(), ox);
      EXPECT_EQ(Viewer()->GetOriginY(), oy);
    }
  }
}

TEST_F(ViewingViewerTest, ZoomingKeepsTheCentreOfTheVisibleArea) {
  MakeViewer(100, 80);
  Show(Coded(300, 250));
  // The 100 × 80 view starts at (150 - 50, 90 - 40) = (100, 50). At 2:1 it covers 50 × 40 pixels,
  // so keeping the centre (150, 90) moves the origin to (150 - 25, 90 - 20) = (125, 70).
  Run([](XANMMediaImage2DViewer& v) { v.SetZoomAt(1, 150, 90); });
  EXPECT_EQ(Viewer()->GetOriginX(), 100);
  EXPECT_EQ(Viewer()->GetOriginY(), 50);
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomIn"));
  EXPECT_EQ(Viewer()->GetVisibleWidth(), 50);
  EXPECT_EQ(Viewer()->GetOriginX(), 125);
  EXPECT_EQ(Viewer()->GetOriginY(), 70);
  // SetZoomAt clamps and takes 0 as 1.
  Run([](XANMMediaImage2DViewer& v) { v.SetZoomAt(40, 0, 0); });
  EXPECT_EQ(Viewer()->GetZoomFactor(), 32);
  Run([](XANMMediaImage2DViewer& v) { v.SetZoomAt(-99, 0, 0); });
  EXPECT_EQ(Viewer()->GetZoomFactor(), -32);
  Run([](XANMMediaImage2DViewer& v) { v.SetZoomAt(0, 0, 0); });
  EXPECT_EQ(Viewer()->GetZoomFactor(), 1);
}

// 3:1 in a 100 × 80 view: the last column and row of the view show a third of the next
// block, but the visible area the bars, the moves and the navigator count is the whole
// blocks only (33 × 26). At the far edges nothing is stretched: the rest is background.
TEST_F(ViewingViewerTest, AnUnevenMagnificationShowsAPartBlockAndCountsWholeBlocks) {
  MakeViewer(100, 80);
  Show(Coded(300, 250));
  Run([](XANMMediaImage2DViewer& v) { v.SetZoomAt(3, 150, 125); });
  XANMMediaImage2DViewer& v = *Viewer();
  EXPECT_EQ(v.GetVisibleWidth(), 33);
  EXPECT_EQ(v.GetVisibleHeight(), 26);
  EXPECT_EQ(v.GetDisplayWidth(), 100);
  EXPECT_EQ(v.GetDisplayHeight(), 80);
  // Centring uses half the whole blocks in integers, 33 / 2 = 16 and 26 / 2 = 13, which gives the
  // origin (134, 112).
  EXPECT_EQ(v.GetOriginX(), 150 - 16);
  EXPECT_EQ(v.GetOriginY(), 125 - 13);
  EXPECT_EQ(v.GetHorizontalScrollBar()->GetScrollBoxSize(), 33);
  EXPECT_EQ(v.GetVerticalScrollBar()->GetScrollBoxSize(), 26);
  EXPECT_EQ(v.GetVerticalScrollBar()->GetScrollPos(), 250 - 112 - 26);
  // View pixel 3 is the first of the second block, 3 / 3 = 1, so it shows (134 + 1, 112 + 1).
  // Pixel (99, 79) falls in block (33, 26), the part block just past the counted area.
  EXPECT_EQ(Pixel(Screen(), 3, 3), CodeOf(135, 113));
  EXPECT_EQ(Pixel(Screen(), 99, 79), CodeOf(134 + 33, 112 + 26));
  ExpectRoundTrip("3:1 inside");

  ASSERT_TRUE(Drive().Key("Viewer", XANKeybdEvent::kRight, 1));
  ASSERT_TRUE(Drive().Key("Viewer", XANKeybdEvent::kUp, 1));
  EXPECT_EQ(v.GetOriginX(), 300 - 33);
  EXPECT_EQ(v.GetOriginY(), 250 - 26);
  // With the origin at (267, 224), view pixel (98, 77) is in block (32, 25) and shows the last
  // picture pixel, (299, 249). View column 99 would need picture column 300, so it has to be
  // background.
  EXPECT_EQ(Pixel(Screen(), 98, 77), CodeOf(299, 249));
  EXPECT_EQ(Sensitivity("MoveRight"), 16);
  EXPECT_EQ(Sensitivity("MoveUp"), 16);
  ExpectRoundTrip("3:1 at the top right");

  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/Navigator"));
  ASSERT_NE(Nav(), nullptr);
  EXPECT_EQ(Nav()->GetRectWidth(), 22.0f);   // 200 × 33 / 300
  // The exact value is 17.26, so the navigator's rectangle is expected in whole pixels.
  EXPECT_EQ(Nav()->GetRectHeight(), 17.0f);  // 166 × 26 / 250
}

// The stop applies at 32 itself and not beyond it. Reframing 8 × 8 in 512 × 512 gives 512 / 8 =
// 64, and ZoomIn must go on to 65 instead of staying or falling back to 32.
TEST_F(ViewingViewerTest, AFactorAbove32LeftByReframeStillGrows) {
  MakeViewer(512, 512);
  Show(Coded(8, 8));
  ASSERT_EQ(Viewer()->GetZoomFactor(), 64);
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomIn"));
  EXPECT_EQ(Viewer()->GetZoomFactor(), 65);
  ExpectRoundTrip("65:1");
}

TEST_F(ViewingViewerTest, RealSizeShowsTheBottomLeftCornerOfABigPicture) {
  MakeViewer(600, 450);
  Show(Coded(1200, 900));
  ASSERT_EQ(Viewer()->GetZoomFactor(), -3);
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomReal"));
  EXPECT_EQ(Viewer()->GetZoomFactor(), 1);
  EXPECT_EQ(ZoomText(), " 1:1");
  EXPECT_EQ(Pixel(Screen(), 0, 0), CodeOf(0, 0));
  EXPECT_EQ(Pixel(Screen(), 599, 449), CodeOf(599, 449));
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomBest"));
  EXPECT_EQ(Viewer()->GetZoomFactor(), -3);
  // At 1:3 each view pixel shows the first picture pixel of its group unblended: 399 × 3 = 1197
  // and 299 × 3 = 897.
  EXPECT_EQ(Pixel(Screen(), 399, 299), CodeOf(1197, 897));
}

TEST_F(ViewingViewerTest, ASourceReleasedByItsOwnerStaysShownUntilReplaced) {
  MakeViewer(100, 80);
  XANPixelImage* first = Coded(300, 250);
  ImageRef second(Coded(40, 30));
  Run([&](XANMMediaImage2DViewer& v) { v.SetImage(first, 1); });
  // One reference belongs to the test and one to the viewer. Setting the same picture again must
  // not add a third, or it would outlive its replacement.
  EXPECT_EQ(first->GetRefCount(), 2u);
  Run([&](XANMMediaImage2DViewer& v) { v.SetImage(first, 0); });
  EXPECT_EQ(first->GetRefCount(), 2u);
  // The owner lets go (a scratch copy that failed): the viewer still refreshes from it.
  first->Release();
  EXPECT_EQ(first->GetRefCount(), 1u);
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomIn"));
  ExpectRoundTrip("after the owner released it");

  // Only the viewer holds the picture now, and replacing it drops that reference. The test takes
  // its own again so that the count can still be read afterwards.
  first->AddRef();
  Run([&](XANMMediaImage2DViewer& v) { v.SetImage(second, 1); });
  EXPECT_EQ(first->GetRefCount(), 1u);
  EXPECT_EQ(second->GetRefCount(), 2u);
  first->Release();
  // Destroying the viewer's window must give up its reference to the second picture, leaving the
  // one held by ImageRef.
  DestroyAllWindows();
  EXPECT_EQ(second->GetRefCount(), 1u);
}

// A picture or a view with a zero side: no reframe, nothing divides by zero, every control
// and key still answers.
TEST_F(ViewingViewerTest, ZeroSidesDivideNothingByZero) {
  struct Case {
    int w, h, vw, vh;
  };
  // The cases cover a picture without width, without height and without both, then a normal
  // picture in a view that is empty or has no height.
  for (Case c : {Case{0, 10, 100, 80}, Case{10, 0, 100, 80}, Case{0, 0, 100, 80},
                 Case{10, 10, 0, 0}, Case{10, 10, 100, 0}}) {
    const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h) + " in " +
                              std::to_string(c.vw) + "x" + std::to_string(c.vh);
    MakeViewer(c.vw, c.vh);
    Show(Coded(c.w, c.h));
    // Factor 0 means that no reframe has set a zoom, although Show asked for one.
    EXPECT_EQ(Viewer()->GetZoomFactor(), 0) << label;
    EXPECT_EQ(Viewer()->GetDisplayedImage(), nullptr) << label;
    int x = 5, y = 7;
    Run([&](XANMMediaImage2DViewer& v) { v.ViewToImage(x, y); });
    EXPECT_EQ(x, Viewer()->GetOriginX()) << label;
    ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomOut"));
    // Zooming out from 0 is how -1 comes up; its text must read the same as real size.
    EXPECT_EQ(Viewer()->GetZoomFactor(), -1) << label;
    EXPECT_EQ(ZoomText(), " 1:1") << label;
    ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomBest"));
    ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomIn"));
    ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomIn"));
    // From here on the results are ignored, because a button may be disabled in this state. What
    // counts is that each call returns.
    Drive().Click("Viewer/IconFrame/ZoomReal");
    for (const char* b : {"MoveLeft", "MoveRight", "MoveUp", "MoveDown"})
      Drive().Click((std::string("Viewer/IconFrame/") + b).c_str());
    for (unsigned long key : {XANKeybdEvent::kLeft, XANKeybdEvent::kUp, XANKeybdEvent::kZoomIn})
      for (unsigned long mod : {0ul, 1ul, 2ul}) Drive().Key("Viewer", key, mod);
    Drive().ScrollTo("Viewer/ViewerHorizontalScrollbar", 3);
    Drive().ScrollTo("Viewer/ViewerVerticalScrollbar", 3);
    // SetZoomAt with 0 and ApplyZoomAt are called directly, since the controls above do not pass
    // these values.
    Run([&](XANMMediaImage2DViewer& v) {
      v.SetZoomAt(0, 1, 1);
      v.ApplyZoomAt(4, 4);
      x = 3;
      y = 3;
      v.ViewToImage(x, y);
    });
    EXPECT_GE(Viewer()->GetOriginX(), 0) << label;
    DropViewer();
  }
}

}  // namespace
