// Moving the image viewer's view with its buttons, scroll bars and keys, as a user does, and
// the layout and texts of its controls.

#include <gtest/gtest.h>

#include <string>

#include "platform/toolkit/XANDlgPushButton.h"
#include "platform/toolkit/XANDlgScrollBar.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "tests/module/viewing_TestSupport.h"

using namespace viewingtest;

namespace {

// These tests pair the origin the viewer reports with what its framebuffer holds, so a move that
// changes the numbers without a matching redraw fails. They show pictures made by Coded, where the
// colour of one pixel tells its x and y.
class ViewingInputTest : public ViewingFixture {
 protected:
  // The picture pixel the view's bottom-left corner shows is the one at the origin.
  void ExpectCornerShowsOrigin(const std::string& label) {
    // ViewToImage works in place: x and y go in as view coordinates and come back as picture
    // coordinates. Only X is compared with the origin directly; Y is covered by the colour,
    // because CodeOf depends on both.
    int x = 0, y = 0;
    Viewer()->ViewToImage(x, y);
    EXPECT_EQ(x, Viewer()->GetOriginX()) << label;
    EXPECT_EQ(Pixel(Screen(), 0, 0), CodeOf(x, y)) << label;
  }
  // The tests expect 8 for a button that takes clicks and 16 for a disabled one. A control that is
  // not found gives -1, which matches neither, so a wrong name fails the check.
  int Sensitivity(const char* button) {
    XANDialog* b = Drive().Find((std::string("Viewer/IconFrame/") + button).c_str());
    return b ? b->GetSensitivity() : -1;
  }
};

// One click: a w × h picture in a vw × vh view, the point it is centred on, the button, and the
// origin expected afterwards.
struct MoveCase {
  int w, h, vw, vh;
  int cx, cy;  // 1:1 about this picture point
  const char* button;
  int ox, oy;  // origin afterwards
};

TEST_F(ViewingInputTest, MoveButtonsStepAnEighthOfThePictureWithinItsBounds) {
  // At 1:1 a 100 × 80 view centred on (320, 160) starts at (320 - 50, 160 - 40) = (270, 120). The
  // steps are 640 / 8 = 80 across and 320 / 8 = 40 up or down, so MoveLeft gives X 190 and MoveUp
  // gives Y 160. Centred on (560, 260) the view starts at (510, 220), and 510 + 80 is cut to 640 -
  // 100 = 540. For the picture 7 wide, 7 / 8 is 0 in integers, so X stays 1 although 2 is within
  // bounds.
  const MoveCase cases[] = {
      {640, 320, 100, 80, 320, 160, "MoveLeft", 190, 120},
      {640, 320, 100, 80, 320, 160, "MoveRight", 350, 120},
      {640, 320, 100, 80, 320, 160, "MoveUp", 270, 160},
      {640, 320, 100, 80, 320, 160, "MoveDown", 270, 80},
      {640, 320, 100, 80, 560, 260, "MoveRight", 540, 220},  // stops at W - visible width
      {640, 320, 100, 80, 560, 260, "MoveUp", 510, 240},     // and at H - visible height
      {640, 320, 100, 80, 60, 50, "MoveLeft", 0, 10},        // and at 0
      {640, 320, 100, 80, 60, 50, "MoveDown", 10, 0},
      {7, 40, 5, 5, 3, 20, "MoveRight", 1, 18},  // narrower than 8: no step
      {7, 40, 5, 5, 3, 20, "MoveLeft", 1, 18},
  };
  for (const MoveCase& c : cases) {
    const std::string label = std::to_string(c.w) + " " + c.button;
    MakeViewer(c.vw, c.vh);
    Show(Coded(c.w, c.h));
    Run([&](XANMMediaImage2DViewer& v) { v.SetZoomAt(1, c.cx, c.cy); });
    // Read after SetZoomAt, so that only drawing caused by the click counts. The rows with a
    // 7-wide picture need this: their origin stays put, yet a redraw is expected.
    const int draws = Viewer()->GetMainViewer()->GetDrawCount();
    // The click must be accepted, so each row starts short of the edge its button leads to; at the
    // edge itself the button would be disabled.
    ASSERT_TRUE(Drive().Click((std::string("Viewer/IconFrame/") + c.button).c_str())) << label;
    EXPECT_EQ(Viewer()->GetOriginX(), c.ox) << label;
    EXPECT_EQ(Viewer()->GetOriginY(), c.oy) << label;
    EXPECT_GT(Viewer()->GetMainViewer()->GetDrawCount(), draws) << label;  // refreshed anyway
    ExpectCornerShowsOrigin(label);
    // MakeViewer just overwrites the fixture's pointer. Without this the old window would stay in
    // the host beside a second one also named "Viewer", the name the control paths start with.
    DropViewer();
  }
}

TEST_F(ViewingInputTest, MoveButtonsAreDisabledAtTheEdgesTheyWouldPassAndOnlyThere) {
  MakeViewer(100, 80);
  Show(Coded(640, 320));
  // Real size starts at origin (0, 0), which is the left and the bottom edge at once, so exactly
  // MoveLeft and MoveDown have nowhere to go.
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomReal"));
  EXPECT_EQ(Sensitivity("MoveLeft"), 16);
  EXPECT_EQ(Sensitivity("MoveDown"), 16);
  EXPECT_EQ(Sensitivity("MoveRight"), 8);
  EXPECT_EQ(Sensitivity("MoveUp"), 8);
  EXPECT_FALSE(Drive().Click("Viewer/IconFrame/MoveLeft"));
  // Modifier 1 sends an arrow key straight to the edge: X becomes 640 - 100 = 540 and Y 320 - 80 =
  // 240. That is the opposite corner, so both pairs of buttons must swap state.
  Drive().Key("Viewer", XANKeybdEvent::kRight, 1);
  Drive().Key("Viewer", XANKeybdEvent::kUp, 1);
  EXPECT_EQ(Sensitivity("MoveLeft"), 8);
  EXPECT_EQ(Sensitivity("MoveDown"), 8);
  EXPECT_EQ(Sensitivity("MoveRight"), 16);
  EXPECT_EQ(Sensitivity("MoveUp"), 16);
  // The zoom buttons are never disabled.
  for (const char* b : {"ZoomBest", "ZoomReal", "ZoomIn", "ZoomOut", "Navigator"})
    EXPECT_EQ(Sensitivity(b), 8) << b;
}

TEST_F(ViewingInputTest, TheVerticalBarIsInvertedAndBothBarsMoveTheView) {
  MakeViewer(600, 450);
  Show(Coded(1200, 900));
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomReal"));
  XANDlgScrollBar* vbar = Viewer()->GetVerticalScrollBar();
  XANDlgScrollBar* hbar = Viewer()->GetHorizontalScrollBar();
  // Picture rows count from the bottom but the bar counts from the top, so its position is height
  // - origin Y - visible height: 900 - 0 - 450 = 450. By the same rule position 100 below gives
  // origin Y 900 - 100 - 450 = 350.
  EXPECT_EQ(vbar->GetScrollPos(), 450);  // the bottom rows are shown
  EXPECT_EQ(vbar->GetScrollBoxSize(), 450);
  EXPECT_EQ(hbar->GetScrollPos(), 0);

  ASSERT_TRUE(Drive().ScrollTo("Viewer/ViewerVerticalScrollbar", 0));
  EXPECT_EQ(Viewer()->GetOriginY(), 450);
  EXPECT_EQ(Pixel(Screen(), 0, 449), CodeOf(0, 899));  // the top row at the top
  ASSERT_TRUE(Drive().ScrollTo("Viewer/ViewerVerticalScrollbar", 100));
  EXPECT_EQ(Viewer()->GetOriginY(), 350);
  ASSERT_TRUE(Drive().ScrollTo("Viewer/ViewerHorizontalScrollbar", 250));
  EXPECT_EQ(Viewer()->GetOriginX(), 250);
  ExpectCornerShowsOrigin("scrolled");
  // The opposite corner of the view checks the extent as well: 250 + 599 = 849 and 350 + 449 =
  // 799.
  EXPECT_EQ(Pixel(Screen(), 599, 449), CodeOf(849, 799));
}

// A button moves the view behind the bar's back; bringing the bar back to where it was
// scrolled last must show that place again (and drawing must land where the user sees).
TEST_F(ViewingInputTest, ScrollingBackAfterAButtonMoveShowsThePlaceScrolledTo) {
  MakeViewer(600, 450);
  Show(Coded(1200, 900));
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomReal"));
  ASSERT_TRUE(Drive().ScrollTo("Viewer/ViewerHorizontalScrollbar", 250));
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/MoveRight"));
  EXPECT_EQ(Viewer()->GetOriginX(), 400);
  // The button moved X by 1200 / 8 = 150, from 250 to 400. The bar is now sent to the same value
  // as last time, so a handler that skipped values equal to the last scrolled one would leave X at
  // 400.
  ASSERT_TRUE(Drive().ScrollTo("Viewer/ViewerHorizontalScrollbar", 250));
  EXPECT_EQ(Viewer()->GetOriginX(), 250);
  ExpectCornerShowsOrigin("back at 250");
}

// A key with its modifier and repeat flag, then the zoom factor and origin expected after it.
struct KeyCase {
  unsigned long key, modifier;
  bool autoRepeat;
  int zoom, ox, oy;
};

// A 640 × 640 picture in a 100 × 100 view at 1:1, origin (320, 320): the fine step is 10,
// the coarse one 80.
TEST_F(ViewingInputTest, EveryKeyTemplateHasItsOwnEffect) {
  using K = XANKeybdEvent;
  // Zooming keeps the centre (370, 370): at 2:1 the view covers 50 pixels, so the origin is 370 -
  // 25 = 345; at 1:2 it covers 200, giving 270. With modifier 1 the zoom keys reframe (-7) or go
  // to real size. Arrows step 640 / 64 = 10 plain and 640 / 8 = 80 with modifier 2, and modifier 1
  // goes to the edge. Auto-repeat works for the plain step but is ignored for the coarse one.
  const KeyCase cases[] = {
      {K::kZoomIn, 0, false, 2, 345, 345},   {K::kZoomIn, 0, true, 2, 345, 345},
      {K::kZoomOut, 0, false, -2, 270, 270}, {K::kZoomIn, 1, false, -7, 0, 0},
      {K::kZoomOut, 1, false, 1, 0, 0},      {K::kLeft, 0, false, 1, 310, 320},
      {K::kRight, 0, true, 1, 330, 320},     {K::kUp, 0, false, 1, 320, 330},
      {K::kDown, 0, false, 1, 320, 310},     {K::kLeft, 2, false, 1, 240, 320},
      {K::kRight, 2, false, 1, 400, 320},    {K::kUp, 2, false, 1, 320, 400},
      {K::kDown, 2, false, 1, 320, 240},     {K::kLeft, 2, true, 1, 320, 320},
      {K::kUp, 2, true, 1, 320, 320},        {K::kLeft, 1, false, 1, 0, 320},
      {K::kRight, 1, false, 1, 540, 320},    {K::kUp, 1, false, 1, 320, 540},
      {K::kDown, 1, false, 1, 320, 0},       {'a', 0, false, 1, 320, 320},
  };
  MakeViewer(100, 100);
  Show(Coded(640, 640));
  for (const KeyCase& c : cases) {
    const std::string label = std::to_string(c.key) + " mod " + std::to_string(c.modifier) +
                              (c.autoRepeat ? " repeat" : "");
    // Puts zoom and origin back before each key, so the rows do not depend on their order.
    Run([](XANMMediaImage2DViewer& v) { v.SetZoomAt(1, 370, 370); });
    ASSERT_EQ(Viewer()->GetOriginX(), 320);
    ASSERT_TRUE(Drive().Key("Viewer", c.key, c.modifier, c.autoRepeat)) << label;
    EXPECT_EQ(Viewer()->GetZoomFactor(), c.zoom) << label;
    EXPECT_EQ(Viewer()->GetOriginX(), c.ox) << label;
    EXPECT_EQ(Viewer()->GetOriginY(), c.oy) << label;
    ExpectCornerShowsOrigin(label);
  }
}

TEST_F(ViewingInputTest, FineKeysDoNotMovePicturesNarrowerThan64) {
  // The fine step is the side / 64 in integers: 0 for 63 and 1 for 64. Both pictures are larger
  // than the 20 × 20 view, so it is the step and not the bounds that holds the smaller one still.
  for (int w : {63, 64}) {
    MakeViewer(20, 20);
    Show(Coded(w, w));
    ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomReal"));
    ASSERT_TRUE(Drive().Key("Viewer", XANKeybdEvent::kRight));
    ASSERT_TRUE(Drive().Key("Viewer", XANKeybdEvent::kUp));
    EXPECT_EQ(Viewer()->GetOriginX(), w / 64) << w;
    EXPECT_EQ(Viewer()->GetOriginY(), w / 64) << w;
    DropViewer();
  }
}

TEST_F(ViewingInputTest, AKeyWithoutANotificationIsIgnored) {
  MakeViewer(100, 100);
  Show(Coded(640, 640));
  Run([](XANMMediaImage2DViewer& v) {
    v.SetZoomAt(1, 370, 370);
    // The event goes straight to the handler with null for the two arguments after it, which the
    // input driver is not involved in. If it were acted on as a left key, X would leave 320.
    XANKeybdEvent left(XANKeybdEvent::kLeft, 1, 1, 3);
    v.InterpretKeybdEvent("XANKeybdEvent", &left, nullptr, nullptr, 0);
  });
  EXPECT_EQ(Viewer()->GetOriginX(), 320);
}

TEST_F(ViewingInputTest, ControlsSitInOneRowAboveTheDrawingAreaWithTheirTexts) {
  MakeViewer(100, 80);
  XANDialog* frame = Drive().Find("Viewer/IconFrame");
  ASSERT_NE(frame, nullptr);
  const char* order[] = {"ZoomBest", "ZoomReal",  "ZoomOut", "ZoomEditor", "ZoomIn",
                         "MoveLeft", "MoveRight", "MoveUp",  "MoveDown",   "Navigator"};
  // Column numbers start at 1, so the place in the order array plus one is the expected column.
  for (int n = 0; n < 10; ++n) {
    XANDialog* control = Drive().Find((std::string("Viewer/IconFrame/") + order[n]).c_str());
    ASSERT_NE(control, nullptr) << order[n];
    int line = 0, kind = 0;
    ASSERT_TRUE(frame->GetColumn(control, line, kind)) << order[n];
    EXPECT_EQ(line, n + 1) << order[n];
    ASSERT_TRUE(frame->GetRow(control, line, kind)) << order[n];
    EXPECT_EQ(line, 1) << order[n];
  }
  int iconRow = 0, areaRow = 0, barRow = 0, kind = 0;
  ASSERT_TRUE(Viewer()->GetRow(frame, iconRow, kind));
  ASSERT_TRUE(Viewer()->GetRow(Viewer()->GetBlackBox(), areaRow, kind));
  ASSERT_TRUE(Viewer()->GetRow(Viewer()->GetHorizontalScrollBar(), barRow, kind));
  EXPECT_LT(iconRow, areaRow);
  EXPECT_LT(areaRow, barRow);
  int areaColumn = 0, vbarColumn = 0;
  ASSERT_TRUE(Viewer()->GetColumn(Viewer()->GetBlackBox(), areaColumn, kind));
  ASSERT_TRUE(Viewer()->GetColumn(Viewer()->GetVerticalScrollBar(), vbarColumn, kind));
  EXPECT_LT(areaColumn, vbarColumn);

  const struct {
    const char* id;
    const char* title;
    const char* icon;
  } texts[] = {
      {"ZoomBest", "Reframe", "I_Reframe"},    {"ZoomReal", "1:1", "I_Vision"},
      {"ZoomOut", "Zoom out", "I_ZoomOut"},    {"ZoomIn", "Zoom in", "I_ZoomIn"},
      {"MoveLeft", "Move left", "I_MoveLeft"}, {"MoveRight", "Move right", "I_MoveRight"},
      {"MoveUp", "Move up", "I_MoveUp"},       {"MoveDown", "Move down", "I_MoveDown"},
      {"Navigator", "Navigator", "I_Compass"},
  };
  // ZoomEditor is absent from this table because its text is the current zoom factor, not a fixed
  // title.
  for (const auto& t : texts) {
    XANDialog* b = Drive().Find((std::string("Viewer/IconFrame/") + t.id).c_str());
    ASSERT_NE(b, nullptr) << t.id;
    EXPECT_EQ(b->GetTitle().Std(), t.title);
    EXPECT_EQ(b->GetIconName().Std(), t.icon);
    EXPECT_FALSE(b->GetHelp().IsEmpty()) << t.id;
  }
  EXPECT_STREQ(Viewer()->GetResourceFilename(0), "XANMMediaImage2DViewer");
  // The drawing surface is one row taller than the view.
  EXPECT_EQ(Viewer()->GetMainViewer()->GetWidth(), 100);
  EXPECT_EQ(Viewer()->GetMainViewer()->GetHeight(), 81);
}

TEST_F(ViewingInputTest, ScrollBarsFollowTheViewerStyle) {
  struct Case {
    unsigned long style;
    bool h, v, icons;
  };
  // Style 0x2 alone brings the icons and 0xA brings the icons and both bars, while 0x200 and 0x400
  // each bring a single bar and no icons.
  for (Case c : {Case{0xA, true, true, true}, Case{0x200, true, false, false},
                 Case{0x400, false, true, false}, Case{0x2, false, false, true}}) {
    MakeViewer(50, 40, c.style);
    EXPECT_EQ(Viewer()->GetHorizontalScrollBar() != nullptr, c.h) << c.style;
    EXPECT_EQ(Viewer()->GetVerticalScrollBar() != nullptr, c.v) << c.style;
    EXPECT_EQ(Viewer()->GetIconFrameCount() > 0, c.icons) << c.style;
    // Showing a picture and zooming must also work when a bar or the icon row, with its zoom
    // editor, does not exist. Nothing is asserted here; the steps only have to run through.
    Show(Coded(200, 200));
    Drive().Key("Viewer", XANKeybdEvent::kZoomIn);
    DropViewer();
  }
}

}  // namespace
