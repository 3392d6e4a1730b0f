// Moving the image viewer's view as in a desktop editor, through the input driver: the wheel
// (plain, Shift, Ctrl, touchpad pixels), pans with the middle button or the space bar, and a
// drawing area that changes size with the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/viewer/XAN2DIndication.h"
#include "tests/module/viewing_TestSupport.h"
#include "viewing/XANMMediaImageZoomMapping.h"

using namespace viewingtest;

namespace {

class ViewingWheelTest : public ViewingFixture {
 protected:
  // A coded picture in a 600 × 450 view at zoom z about picture point (cx, cy).
  void ShowAt(int w, int h, int z, int cx, int cy) {
    MakeViewer(600, 450);
    Show(Coded(w, h));
    Run([&](XANMMediaImage2DViewer& v) { v.SetZoomAt(z, cx, cy); });
  }
  // The origin lies within the picture after every move.
  void ExpectOriginValid(const std::string& label) {
    const XANMMediaImage2DViewer& v = *Viewer();
    EXPECT_GE(v.GetOriginX(), 0) << label;
    EXPECT_GE(v.GetOriginY(), 0) << label;
    EXPECT_LE(v.GetOriginX() + v.GetVisibleWidth(), v.GetW()) << label;
    EXPECT_LE(v.GetOriginY() + v.GetVisibleHeight(), v.GetH()) << label;
  }
  void PictureUnder(int vx, int vy, int& x, int& y) const {
    Viewer()->GetMapping().ViewToPicture(vx, vy, x, y);
  }
};

// Every factor a zoom step reaches, from 1:32 to 32:1.
std::vector<int> AllZooms() {
  std::vector<int> zooms;
  for (int z = -32; z <= 32; ++z)
    if (z != 0 && z != -1) zooms.push_back(z);
  return zooms;
}

TEST_F(ViewingWheelTest, CtrlWheelKeepsThePixelUnderThePointerAtEveryZoom) {
  struct Origin {
    int cx, cy;  // zoom about this picture point first
  };
  const Origin origins[] = {{1000, 750}, {40, 30}, {1980, 1480}, {600, 1200}};
  const int pointers[][2] = {{300, 225}, {17, 433}, {589, 3}};
  int exact = 0;
  ShowAt(2000, 1500, 1, 0, 0);
  for (int z : AllZooms()) {
    for (const Origin& o : origins) {
      for (int notch : {1, -1}) {
        for (const auto& p : pointers) {
          const std::string label = "zoom " + std::to_string(z) + " about " + std::to_string(o.cx) +
                                    "," + std::to_string(o.cy) + " notch " + std::to_string(notch) +
                                    " at " + std::to_string(p[0]) + "," + std::to_string(p[1]);
          Run([&](XANMMediaImage2DViewer& v) { v.SetZoomAt(z, o.cx, o.cy); });
          int x = 0, y = 0;
          PictureUnder(p[0], p[1], x, y);
          ASSERT_TRUE(Drive().Wheel("Viewer", p[0] + 0.5, p[1] + 0.5, 0, notch, XANModCtrl));
          const int expected = notch > 0 ? (z == -2 ? 1 : (z == 32 ? 32 : z + 1))
                                         : (z == 1 ? -2 : (z == -32 ? -32 : z - 1));
          ASSERT_EQ(Viewer()->GetZoomFactor(), expected) << label;
          ExpectOriginValid(label);
          int ax = 0, ay = 0;
          PictureUnder(p[0], p[1], ax, ay);
          const XANMMediaImage2DViewer& v = *Viewer();
          // The same pixel stays under the pointer, unless the picture's edge held the origin.
          const bool clampedX = v.GetOriginX() == 0 || v.GetOriginX() + v.GetVisibleWidth() == 2000;
          const bool clampedY =
              v.GetOriginY() == 0 || v.GetOriginY() + v.GetVisibleHeight() == 1500;
          if (!clampedX) {
            EXPECT_EQ(ax, x) << label;
          }
          if (!clampedY) {
            EXPECT_EQ(ay, y) << label;
          }
          if (!clampedX && !clampedY && expected != z) {
            // What the user sees there is that pixel.
            EXPECT_EQ(Pixel(Screen(), p[0], p[1]), CodeOf(x, y)) << label;
            ++exact;
          }
        }
      }
    }
  }
  EXPECT_GT(exact, 300);  // most cases are away from the edges
}

TEST_F(ViewingWheelTest, CtrlWheelOnASmallPictureShowsItWhole) {
  ShowAt(40, 30, 2, 20, 15);
  ASSERT_TRUE(Drive().Wheel("Viewer", 30.5, 20.5, 0, 1, XANModCtrl));
  EXPECT_EQ(Viewer()->GetZoomFactor(), 3);
  EXPECT_EQ(Viewer()->GetOriginX(), 0);
  EXPECT_EQ(Viewer()->GetDisplayWidth(), 120);
  // Fractions of a notch add up; a touchpad's pixels never zoom.
  ASSERT_TRUE(Drive().Wheel("Viewer", 30.5, 20.5, 0, 0.5, XANModCtrl));
  EXPECT_EQ(Viewer()->GetZoomFactor(), 3);
  ASSERT_TRUE(Drive().Wheel("Viewer", 30.5, 20.5, 0, 0.5, XANModCtrl));
  EXPECT_EQ(Viewer()->GetZoomFactor(), 4);
  ASSERT_TRUE(Drive().WheelPixels("Viewer", 30.5, 20.5, 0, 120, XANModCtrl));
  EXPECT_EQ(Viewer()->GetZoomFactor(), 4);
}

TEST_F(ViewingWheelTest, WheelScrollsAnEighthOfTheViewAndStopsAtTheEdges) {
  ShowAt(2000, 1500, 2, 1000, 750);  // 300 × 225 picture pixels in view
  const int ox = Viewer()->GetOriginX(), oy = Viewer()->GetOriginY();
  ASSERT_TRUE(Drive().Wheel("Viewer", 10.5, 10.5, 0, 1));  // away from the user: up
  EXPECT_EQ(Viewer()->GetOriginY(), oy + 225 / 8);
  EXPECT_EQ(Viewer()->GetOriginX(), ox);
  EXPECT_EQ(Pixel(Screen(), 0, 0), CodeOf(ox, oy + 28));
  ASSERT_TRUE(Drive().Wheel("Viewer", 10.5, 10.5, 0, -2));
  EXPECT_EQ(Viewer()->GetOriginY(), oy - 28);  // 28.125 a notch, the fractions kept
  // Shift: the wheel turned toward the user moves the view right.
  ASSERT_TRUE(Drive().Wheel("Viewer", 10.5, 10.5, 0, -1, XANModShift));
  EXPECT_EQ(Viewer()->GetOriginX(), ox + 300 / 8);
  ASSERT_TRUE(Drive().Wheel("Viewer", 10.5, 10.5, 1, 0));  // a tilt to the left
  EXPECT_EQ(Viewer()->GetOriginX(), ox);
  // Far past every edge: the origin stops at them, and turning back moves at once.
  ASSERT_TRUE(Drive().Wheel("Viewer", 10.5, 10.5, 0, 1000));
  EXPECT_EQ(Viewer()->GetOriginY(), 1500 - 225);
  ASSERT_TRUE(Drive().Wheel("Viewer", 10.5, 10.5, 0, -1000, XANModShift));
  EXPECT_EQ(Viewer()->GetOriginX(), 2000 - 300);
  ExpectOriginValid("edges");
  ASSERT_TRUE(Drive().Wheel("Viewer", 10.5, 10.5, 0, -1));
  EXPECT_EQ(Viewer()->GetOriginY(), 1500 - 225 - 28);
  // At an edge a further turn redraws nothing.
  ASSERT_TRUE(Drive().Wheel("Viewer", 10.5, 10.5, 0, -1000, XANModShift));
  const int draws = Viewer()->GetMainViewer()->GetDrawCount();
  ASSERT_TRUE(Drive().Wheel("Viewer", 10.5, 10.5, 0, -1, XANModShift));
  EXPECT_EQ(Viewer()->GetMainViewer()->GetDrawCount(), draws);
}

TEST_F(ViewingWheelTest, TouchpadPixelsScrollSmoothlyAtTheZoom) {
  ShowAt(2000, 1500, 4, 1000, 750);
  const int ox = Viewer()->GetOriginX(), oy = Viewer()->GetOriginY();
  // At 4:1 a picture pixel is 4 view pixels: a 1-pixel move waits for the other three.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Drive().WheelPixels("Viewer", 5.5, 5.5, 0, 1));
  EXPECT_EQ(Viewer()->GetOriginY(), oy);
  ASSERT_TRUE(Drive().WheelPixels("Viewer", 5.5, 5.5, 0, 1));
  EXPECT_EQ(Viewer()->GetOriginY(), oy + 1);
  // Content follows the fingers: to the right shows what is left of the view.
  ASSERT_TRUE(Drive().WheelPixels("Viewer", 5.5, 5.5, 40, 0));
  EXPECT_EQ(Viewer()->GetOriginX(), ox - 10);
  // At 1:4 a view pixel is 4 picture pixels.
  DropViewer();
  ShowAt(4000, 3000, -4, 2000, 1500);
  const int ry = Viewer()->GetOriginY();
  ASSERT_TRUE(Drive().WheelPixels("Viewer", 5.5, 5.5, 0, -3));
  EXPECT_EQ(Viewer()->GetOriginY(), ry - 12);
}

TEST_F(ViewingWheelTest, MiddleDragAndSpaceDragMoveTheViewWithThePointer) {
  ShowAt(2000, 1500, 4, 1000, 750);
  const int ox = Viewer()->GetOriginX(), oy = Viewer()->GetOriginY();
  ASSERT_TRUE(Drive().Press("Viewer", 300.5, 200.5, XANMouseButton::Middle));
  EXPECT_TRUE(Viewer()->IsPanning());
  ASSERT_TRUE(Drive().Drag("Viewer", 340.5, 180.5));  // 40 right, 20 down: 10 and 5 pixels
  EXPECT_EQ(Viewer()->GetOriginX(), ox - 10);
  EXPECT_EQ(Viewer()->GetOriginY(), oy + 5);
  ASSERT_TRUE(Drive().Drag("Viewer", 342.5, 180.5));  // half a pixel: kept for later
  ASSERT_TRUE(Drive().Drag("Viewer", 344.5, 180.5));
  EXPECT_EQ(Viewer()->GetOriginX(), ox - 11);
  ASSERT_TRUE(Drive().Release("Viewer", 344.5, 180.5));
  EXPECT_FALSE(Viewer()->IsPanning());
  EXPECT_EQ(Pixel(Screen(), 0, 0), CodeOf(ox - 11, oy + 5));

  // The space bar held turns a left drag into a pan; let go, it is a gesture again.
  ASSERT_TRUE(Drive().Key("Viewer", ' '));
  ASSERT_TRUE(Drive().Press("Viewer", 100.5, 100.5));
  EXPECT_TRUE(Viewer()->IsPanning());
  ASSERT_TRUE(Drive().Drag("Viewer", 60.5, 100.5));
  EXPECT_EQ(Viewer()->GetOriginX(), ox - 1);
  ASSERT_TRUE(Drive().Release("Viewer", 60.5, 100.5));
  ASSERT_TRUE(Drive().KeyRelease("Viewer", ' '));
  ASSERT_TRUE(Drive().Press("Viewer", 100.5, 100.5));
  EXPECT_FALSE(Viewer()->IsPanning());
  ASSERT_TRUE(Drive().Release("Viewer", 100.5, 100.5));

  // Dragged far past the picture's corner, the view stops there.
  ASSERT_TRUE(Drive().Press("Viewer", 10.5, 10.5, XANMouseButton::Middle));
  ASSERT_TRUE(Drive().Drag("Viewer", 100000.5, -100000.5));
  ASSERT_TRUE(Drive().Release("Viewer", 100000.5, -100000.5));
  EXPECT_EQ(Viewer()->GetOriginX(), 0);
  EXPECT_EQ(Viewer()->GetOriginY(), 1500 - Viewer()->GetVisibleHeight());
  ExpectOriginValid("pan past the corner");
}

TEST_F(ViewingWheelTest, ANewViewSizeKeepsZoomAndOriginWithinThePicture) {
  struct Case {
    int w, h, z, cx, cy;  // picture, zoom about a point
    int vw, vh;           // the new drawing area
    int ox, oy;           // origin afterwards
  };
  const Case cases[] = {
      // Larger: the origin stays where it can; at the far edge it moves back.
      {2000, 1500, 1, 1000, 750, 800, 551, 700, 525},
      {2000, 1500, 1, 1990, 1490, 1800, 1001, 200, 500},
      // Smaller: the origin stays.
      {2000, 1500, 2, 1000, 750, 200, 101, 850, 638},
      // The whole picture fits now: origin 0.
      {800, 600, 1, 400, 300, 1800, 1001, 0, 0},
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.w) + " zoom " + std::to_string(c.z) + " to " +
                              std::to_string(c.vw) + "x" + std::to_string(c.vh);
    ShowAt(c.w, c.h, c.z, c.cx, c.cy);
    ASSERT_TRUE(Drive().ResizeView("Viewer", c.vw, c.vh)) << label;
    EXPECT_EQ(Viewer()->GetZoomFactor(), c.z) << label;
    EXPECT_EQ(Viewer()->GetVW(), c.vw) << label;
    EXPECT_EQ(Viewer()->GetVH(), c.vh - 1) << label;
    EXPECT_EQ(Viewer()->GetOriginX(), c.ox) << label;
    EXPECT_EQ(Viewer()->GetOriginY(), c.oy) << label;
    ExpectOriginValid(label);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->GetWidth(), c.vw) << label;
    EXPECT_EQ(Screen()->GetHeight(), c.vh) << label;
    // Redrawn: the far corner of the view shows its picture pixel.
    const XANMMediaImageZoomMapping m = Viewer()->GetMapping();
    const int vx = std::min(c.vw, Viewer()->GetDisplayWidth()) - 1;
    const int vy = std::min(c.vh - 1, Viewer()->GetDisplayHeight()) - 1;
    int x = 0, y = 0;
    m.ViewToPicture(vx, vy, x, y);
    EXPECT_EQ(Pixel(Screen(), vx, vy), CodeOf(x, y)) << label;
    DropViewer();
  }
}

TEST_F(ViewingWheelTest, ReframeAfterAResizeFitsTheNewView) {
  ShowAt(1200, 900, 1, 600, 450);
  ASSERT_TRUE(Drive().ResizeView("Viewer", 1200, 901));
  ASSERT_TRUE(Drive().Key("Viewer", 0x400000, 1));  // Ctrl+'+'
  EXPECT_EQ(Viewer()->GetZoomFactor(), 1);
  EXPECT_EQ(ZoomText(), " 1:1");
  ASSERT_TRUE(Drive().ResizeView("Viewer", 300, 226));
  ASSERT_TRUE(Drive().Key("Viewer", 0x400000, 1));
  EXPECT_EQ(ZoomText(), " 1:5");
  // A negative size counts as none; the view comes back whole.
  ASSERT_TRUE(Drive().ResizeView("Viewer", -5, -5));
  EXPECT_EQ(Screen()->GetWidth(), 0);
  ASSERT_TRUE(Drive().ResizeView("Viewer", 300, 226));
  EXPECT_EQ(Viewer()->GetVW(), 300);
  EXPECT_EQ(Pixel(Screen(), 0, 0), CodeOf(0, 0));
}

}  // namespace
