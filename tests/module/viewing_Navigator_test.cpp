// The navigator window as a user sees it: the whole picture with the visible area framed,
// pointing into it to move the main view, its zoom controls, and opening and closing it.

#include <gtest/gtest.h>

#include <string>

#include "platform/toolkit/XANDlgScrollBar.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "tests/module/viewing_TestSupport.h"

using namespace viewingtest;

namespace {

constexpr const char* kNavView = "Viewer/Navigator/Viewer";
constexpr const char* kNavZoomIn = "Viewer/Navigator/ZoomFrame/ZoomIn";
constexpr const char* kNavZoomOut = "Viewer/Navigator/ZoomFrame/ZoomOut";
constexpr const char* kNavBar = "Viewer/Navigator/ZoomFrame/ZoomScrollFrame/ZoomScrollbar";

class ViewingNavigatorTest : public ViewingFixture {
 protected:
  XANMMediaImageDlgNavigator* Open(int w, int h, int vw, int vh) {
    MakeViewer(vw, vh);
    Show(Coded(w, h));
    return Open();
  }
  XANMMediaImageDlgNavigator* Open() {
    EXPECT_TRUE(Drive().Click("Viewer/IconFrame/Navigator"));
    return Nav();
  }
  std::string NavText() const { return Nav() ? Text(Nav()->GetZoomEditor()) : "<closed>"; }
  int NavigatorButton() {
    XANDialog* b = Drive().Find("Viewer/IconFrame/Navigator");
    return b ? b->GetSensitivity() : -1;
  }
};

TEST_F(ViewingNavigatorTest, TheViewsLongerSideIs200Pixels) {
  struct Case {
    int w, h, nw, nh;
  };
  const Case cases[] = {
      {32, 16, 200, 100},
      {16, 32, 100, 200},
      {20, 20, 200, 200},
      {1200, 900, 200, 150},
      // A view 0 pixels across would show nothing and take no pointer: it keeps one pixel.
      {1, 300, 1, 200},
      {0, 10, 1, 200},
      {10, 0, 200, 1},
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h);
    XANMMediaImageDlgNavigator* nav = Open(c.w, c.h, 512, 512);
    ASSERT_NE(nav, nullptr) << label;
    EXPECT_EQ(nav->GetNW(), c.nw) << label;
    EXPECT_EQ(nav->GetNH(), c.nh) << label;
    ASSERT_NE(NavScreen(), nullptr) << label;
    EXPECT_EQ(NavScreen()->GetWidth(), c.nw) << label;
    EXPECT_EQ(NavScreen()->GetHeight(), c.nh) << label;
    EXPECT_EQ(nav->GetVisibility(), XANDialog::kShown) << label;
    EXPECT_EQ(nav->GetTitle().Std(), "Navigator") << label;
    DropViewer();
  }
}

TEST_F(ViewingNavigatorTest, AWholeIconAt32To1IsFramedEdgeToEdge) {
  XANMMediaImageDlgNavigator* nav = Open(16, 16, 512, 512);
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->GetX0(), 0.0f);
  EXPECT_EQ(nav->GetY0(), 0.0f);
  EXPECT_EQ(nav->GetX1(), 199.5f);
  EXPECT_EQ(nav->GetY1(), 199.5f);
  EXPECT_EQ(nav->GetCenterX(), -1.0f);  // no centre yet: no cross-hair in the view
  EXPECT_EQ(nav->GetCenterY(), -1.0f);
  const XANPixelImage* fb = NavScreen();
  for (int i : {0, 57, 100, 199}) {
    EXPECT_TRUE(IsOverlay(Pixel(fb, 0, i))) << i;
    EXPECT_TRUE(IsOverlay(Pixel(fb, 199, i))) << i;
    EXPECT_TRUE(IsOverlay(Pixel(fb, i, 0))) << i;
    EXPECT_TRUE(IsOverlay(Pixel(fb, i, 199))) << i;
  }
  EXPECT_EQ(Pixel(fb, 100, 100), CodeOf(8, 8));  // the picture, stretched to the view
  EXPECT_EQ(Pixel(fb, 13, 187), CodeOf(1, 14));
  EXPECT_EQ(NavText(), " 32:1");
  EXPECT_EQ(nav->GetZoomScrollbar()->GetScrollPos(), 62);
  EXPECT_EQ(NavigatorButton(), 16);
}

// For a picture smaller than the view the unset centre maps to pixel (0, 0), which stays
// inside the visible area while it covers the bottom-left corner.
TEST_F(ViewingNavigatorTest, ZoomButtonsZoomAboutTheCornerUntilTheUserPointsIntoTheView) {
  XANMMediaImageDlgNavigator* nav = Open(100, 80, 50, 40);
  ASSERT_NE(nav, nullptr);
  ASSERT_EQ(Viewer()->GetZoomFactor(), -3);
  for (int expected : {-2, 1, 2}) {
    ASSERT_TRUE(Drive().Click(kNavZoomIn));
    EXPECT_EQ(Viewer()->GetZoomFactor(), expected);
    EXPECT_EQ(Viewer()->GetOriginX(), 0);
    EXPECT_EQ(Viewer()->GetOriginY(), 0);
    EXPECT_EQ(nav->GetCenterX(), -1.0f);
    EXPECT_EQ(NavText(),
              expected < 0 ? " 1:2" : std::string(" ").append(std::to_string(expected)) + ":1");
  }
  ASSERT_TRUE(Drive().ClickAt(kNavView, 100.5, 80.5));
  EXPECT_EQ(nav->GetCenterX(), 100.5f);
  EXPECT_EQ(Viewer()->GetOriginX(), 50 - 12);
  EXPECT_EQ(Viewer()->GetOriginY(), 40 - 10);
  ASSERT_TRUE(Drive().Click(kNavZoomIn));
  EXPECT_EQ(Viewer()->GetZoomFactor(), 3);
  EXPECT_EQ(Viewer()->GetOriginX(), 50 - 16 / 2);
  EXPECT_EQ(Viewer()->GetOriginY(), 40 - 13 / 2);
  ASSERT_TRUE(Drive().Click(kNavZoomOut));
  EXPECT_EQ(Viewer()->GetZoomFactor(), 2);
  EXPECT_EQ(Viewer()->GetOriginX(), 50 - 12);
}

TEST_F(ViewingNavigatorTest, PressingAndDraggingRecentreTheViewerUnderThePointer) {
  MakeViewer(600, 450);
  Show(Coded(1200, 900));
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomReal"));
  XANMMediaImageDlgNavigator* nav = Open();
  ASSERT_NE(nav, nullptr);
  ASSERT_EQ(nav->GetRectWidth(), 100.0f);
  ASSERT_EQ(nav->GetRectHeight(), 75.0f);

  ASSERT_TRUE(Drive().Press(kNavView, 100.5, 75.5));
  // Navigator (100.5, 75.5) is picture (603, 453): the viewer shows the region around it.
  EXPECT_EQ(Viewer()->GetOriginX(), 603 - 300);
  EXPECT_EQ(Viewer()->GetOriginY(), 453 - 225);
  EXPECT_EQ(Pixel(Screen(), 300, 225), CodeOf(603, 453));
  EXPECT_EQ(Pixel(Screen(), 0, 0), CodeOf(303, 228));
  // The rectangle stays exactly under the pointer (the viewer's echo is held back).
  EXPECT_EQ(nav->GetX0(), 50.5f);
  EXPECT_EQ(nav->GetY0(), 38.0f);
  EXPECT_EQ(nav->GetX1(), 150.5f);
  EXPECT_EQ(nav->GetY1(), 113.0f);
  const XANPixelImage* fb = NavScreen();
  EXPECT_TRUE(IsOverlay(Pixel(fb, 50, 60)));   // left edge
  EXPECT_TRUE(IsOverlay(Pixel(fb, 100, 10)));  // vertical cross-hair
  EXPECT_TRUE(IsOverlay(Pixel(fb, 10, 75)));   // horizontal cross-hair
  EXPECT_FALSE(IsOverlay(Pixel(fb, 30, 20)));

  ASSERT_TRUE(Drive().Drag(kNavView, 250, 75.5));  // past the right edge
  EXPECT_EQ(nav->GetCenterX(), 199.5f);
  EXPECT_EQ(nav->GetX1(), 199.5f);
  EXPECT_EQ(nav->GetX0(), 99.5f);
  EXPECT_EQ(Viewer()->GetOriginX(), 600);
  EXPECT_EQ(Pixel(Screen(), 599, 0), CodeOf(1199, 228));
  EXPECT_TRUE(IsOverlay(Pixel(NavScreen(), 199, 60)));
  ASSERT_TRUE(Drive().Release(kNavView, 250, 75.5));
  EXPECT_FALSE(nav->IsSuppressing());
}

TEST_F(ViewingNavigatorTest, TheZoomBarMapsPositionsToFactors) {
  XANMMediaImageDlgNavigator* nav = Open(1200, 900, 600, 450);
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->GetZoomScrollbar()->GetScrollPos(), 29);  // 1:3
  struct Step {
    int position, zoom;
    const char* text;
  };
  for (Step s : {Step{30, -2, " 1:2"}, Step{31, 1, " 1:1"}, Step{0, -32, " 1:32"},
                 Step{62, 32, " 32:1"}, Step{63, 32, " 32:1"}}) {
    ASSERT_TRUE(Drive().ScrollTo(kNavBar, s.position)) << s.position;
    EXPECT_EQ(Viewer()->GetZoomFactor(), s.zoom) << s.position;
    EXPECT_EQ(ZoomText(), s.text) << s.position;
    EXPECT_EQ(NavText(), s.text) << s.position;
  }
  // Position 63 (beyond the user's reach) means 33, which the viewer clamps to 32.
  EXPECT_EQ(XANMMediaImageDlgNavigator::ScrollPosToZoom(63), 33);
  struct Map {
    int zoom, position;
  };
  for (Map m :
       {Map{-32, 0}, Map{-2, 30}, Map{-1, 31}, Map{1, 31}, Map{32, 62}, Map{64, 63}, Map{-67, 0}})
    EXPECT_EQ(XANMMediaImageDlgNavigator::ZoomToScrollPos(m.zoom), m.position) << m.zoom;
}

TEST_F(ViewingNavigatorTest, TheViewersChangesMoveTheRectangleAndTheText) {
  MakeViewer(600, 450);
  ImageRef picture(Filled(1200, 900, Rgba(0, 0, 255)));
  Run([&](XANMMediaImage2DViewer& v) { v.SetImage(picture, 1); });
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomReal"));
  XANMMediaImageDlgNavigator* nav = Open();
  ASSERT_NE(nav, nullptr);
  // The test, the viewer and the viewer's window at 1:1: the navigator keeps none of its own.
  EXPECT_EQ(picture->GetRefCount(), 3u);
  EXPECT_EQ(nav->GetX0(), 0.0f);

  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/MoveRight"));
  EXPECT_EQ(nav->GetX0(), 25.0f);
  EXPECT_TRUE(IsOverlay(Pixel(NavScreen(), 25, 40)));
  ASSERT_TRUE(Drive().ScrollTo("Viewer/ViewerHorizontalScrollbar", 300));
  EXPECT_EQ(nav->GetX0(), 50.0f);
  ASSERT_TRUE(Drive().Key("Viewer", XANKeybdEvent::kUp, 1));
  EXPECT_EQ(nav->GetY1(), 149.5f);
  EXPECT_EQ(nav->GetY0(), 74.5f);
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomOut"));
  EXPECT_EQ(NavText(), " 1:2");
  EXPECT_EQ(nav->GetZoomScrollbar()->GetScrollPos(), 30);
  EXPECT_EQ(nav->GetRectWidth(), 200.0f);

  // Drawing changes the picture and tells the viewer: the navigator shows the new pixels.
  EXPECT_EQ(Pixel(NavScreen(), 180, 140), Rgba(0, 0, 255));
  unsigned char* p = picture->GetPixelsToModify();
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 1200 * 900; ++i, p += 4) p[0] = 255, p[2] = 0;
  Run([&](XANMMediaImage2DViewer& v) { v.SetImage(picture, 0); });
  EXPECT_EQ(Pixel(NavScreen(), 180, 140), Rgba(255, 0, 0));
}

TEST_F(ViewingNavigatorTest, ClosingReenablesTheButtonAndOnlyOneNavigatorIsEverOpen) {
  XANMMediaImageDlgNavigator* first = Open(300, 200, 100, 80);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(Drive().Click("Viewer/IconFrame/Navigator"));  // disabled while open
  EXPECT_EQ(Nav(), first);

  ASSERT_TRUE(Drive().CloseWindow("Viewer/Navigator"));
  EXPECT_EQ(Nav(), nullptr);
  EXPECT_FALSE(XANCommand::IsAlive(first));
  EXPECT_EQ(NavigatorButton(), 8);
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomIn"));  // nothing left to update

  XANMMediaImageDlgNavigator* second = Open();
  ASSERT_NE(second, nullptr);
  int navigators = 0;
  for (int i = 0; i < Viewer()->GetChildCount(); ++i)
    if (Viewer()->GetChild(i)->GetName() == "Navigator") ++navigators;
  EXPECT_EQ(navigators, 1);
  EXPECT_EQ(NavigatorButton(), 16);

  ASSERT_TRUE(Drive().PressOK("Viewer/Navigator"));
  EXPECT_EQ(Nav(), nullptr);
  EXPECT_EQ(NavigatorButton(), 8);
  ASSERT_NE(Open(), nullptr);
  DropViewer();  // an open navigator goes with its viewer
}

// Pictures the view size is not made for: nothing divides by zero or draws outside, and the
// navigator still answers the pointer and its zoom controls.
TEST_F(ViewingNavigatorTest, DegeneratePicturesLeaveTheNavigatorUsable) {
  struct Case {
    int w, h;
  };
  for (Case c : {Case{1, 300}, Case{0, 10}, Case{10, 0}, Case{0, 0}}) {
    const std::string label = std::to_string(c.w) + "x" + std::to_string(c.h);
    XANMMediaImageDlgNavigator* nav = Open(c.w, c.h, 100, 100);
    ASSERT_NE(nav, nullptr) << label;
    ASSERT_TRUE(Drive().Click(kNavZoomIn)) << label;
    ASSERT_TRUE(Drive().Click(kNavZoomOut)) << label;
    ASSERT_TRUE(Drive().ScrollTo(kNavBar, 40)) << label;
    ASSERT_TRUE(Drive().Press(kNavView, 0.5, 0.5)) << label;
    ASSERT_TRUE(Drive().Drag(kNavView, -30, 400)) << label;
    ASSERT_TRUE(Drive().Release(kNavView, -30, 400)) << label;
    ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomBest")) << label;
    EXPECT_EQ(Nav(), nav) << label;
    DropViewer();
  }
  // The thin one is shown squeezed into its one column and moves the view along it.
  XANMMediaImageDlgNavigator* nav = Open(1, 300, 100, 100);
  ASSERT_NE(nav, nullptr);
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomReal"));
  ASSERT_NE(nav->GetDisplayedImage(), nullptr);
  EXPECT_EQ(nav->GetDisplayedImage()->GetWidth(), 1);
  EXPECT_EQ(nav->GetDisplayedImage()->GetHeight(), 200);
  ASSERT_TRUE(Drive().ClickAt(kNavView, 0.5, 150));
  EXPECT_EQ(Viewer()->GetOriginY(), 225 - 50);
  EXPECT_EQ(Pixel(Screen(), 0, 0), CodeOf(0, 175));
}

}  // namespace
