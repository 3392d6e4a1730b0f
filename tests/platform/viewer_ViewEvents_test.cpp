// The events that move a viewer's view rather than make a gesture, through the input driver:
// a new drawing-area size, the wheel, pans, the pointer's hover and leaving; and the
// renderer's checkerboard and pixel grid under and over pixel pictures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/XANInputDriver.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "platform/viewer/XAN2DIndication.h"
#include "platform/viewer/XANManipulator.h"
#include "platform/viewer/XANRender.h"
#include "platform/viewer/XANViewer.h"
#include "tests/platform/viewer_TestSupport.h"

using namespace viewertest;

namespace {

// A viewer that writes down what reaches its view hooks.
class ViewEventsViewer : public XAN2DViewer {
 public:
  using XAN2DViewer::XAN2DViewer;
  // Logs the wheel without calling the base class. Positions are cut to whole numbers (10.5
  // becomes 10), while the steps go through std::to_string as doubles and so carry six decimals:
  // 1.5 becomes 1.500000.
  void InterpretWheel(double px, double py, double dx, double dy, int unit,
                      unsigned modifiers) override {
    log.push_back("wheel " + std::to_string(static_cast<int>(px)) + " " +
                  std::to_string(static_cast<int>(py)) + " " + std::to_string(dx) + " " +
                  std::to_string(dy) + " unit " + std::to_string(unit) + " mod " +
                  std::to_string(modifiers));
  }
  // The one hook that goes on to the base class, so the viewer's own answer to a new size still
  // runs after the entry is logged.
  void ViewResized(int width, int height) override {
    log.push_back("resized " + std::to_string(width) + "x" + std::to_string(height));
    XAN2DViewer::ViewResized(width, height);
  }
  void InterpretPan(double dx, double dy) override {
    log.push_back("pan " + std::to_string(static_cast<int>(dx)) + " " +
                  std::to_string(static_cast<int>(dy)));
  }
  void InterpretPointer(double px, double py, bool inside) override {
    log.push_back(inside ? "pointer " + std::to_string(static_cast<int>(px)) + " " +
                               std::to_string(static_cast<int>(py))
                         : std::string("left"));
  }
  // Hands over the entries and leaves the log empty, so a call sees just what happened since the
  // one before. The tests use it to split a run into stages.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    return out;
  }
  std::vector<std::string> log;
};

class ViewerViewEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    XANEventScope scope;
    host_ = new XANDlgDialog(XANApplication::Instance().GetRoot(), "Host", 0x2000000);
    host_->SetVisibility(2);
    viewer_ = new ViewEventsViewer(host_, "View", 0, 40, 30);
    for (const char* kind :
         {XANManipulator::GetXANActivate(), XANManipulator::GetXANBeginManipulate(),
          XANManipulator::GetXANManipulate(), XANManipulator::GetXANEndManipulate()}) {
      // Background gestures go into the same log as the view hooks, so one list shows whether a
      // press became a gesture or a pan, and in which order.
      host_->AddCallback(
          viewer_->GetDefaultBackgroundIndicator(), kind,
          [this](XANCommand*, XANNotification* n, XANClientData) {
            viewer_->log.push_back(std::string("indicator ") + n->GetKind());
          },
          nullptr);
    }
  }
  void TearDown() override {
    XANApplication::Instance().RunEvent([this] { delete host_; });
  }
  XANDlgDialog* host_ = nullptr;
  ViewEventsViewer* viewer_ = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(ViewerViewEvents, ANewSizeResizesTheFramebufferAndKeepsOneUnitAPixel) {
  XANInputDriver d(host_);
  ASSERT_TRUE(d.ResizeView("View", 70, 50));
  EXPECT_EQ(viewer_->Take(), Log({"resized 70x50"}));
  ASSERT_NE(viewer_->GetMainViewer()->GetFramebuffer(), nullptr);
  EXPECT_EQ(viewer_->GetMainViewer()->GetFramebuffer()->GetWidth(), 70);
  EXPECT_EQ(viewer_->GetMainViewer()->GetFramebuffer()->GetHeight(), 50);
  double x = 0, y = 0;
  // The point lies beyond the old 40 by 30 area. Stretching the old view over the new width would
  // have given x = 65.5 * 40 / 70, about 37.4; getting 65.5 back shows that the view grew instead.
  viewer_->GetMainViewer()->PixelToModel(65.5, 45.5, x, y);
  EXPECT_DOUBLE_EQ(x, 65.5);
  EXPECT_DOUBLE_EQ(y, 45.5);
  // The same size again is no event for the view.
  ASSERT_TRUE(d.ResizeView("View/BlackBox", 70, 50));
  EXPECT_TRUE(viewer_->Take().empty());
}

TEST_F(ViewerViewEvents, ASizeThatCannotBeHadChangesNothing) {
  XANInputDriver d(host_);
  const std::size_t budget = XANPixelImage::GetMemoryBudget();
  // Room for 16384 bytes: the present 40 x 30 RGBA framebuffer takes 4800, but 100 x 100 would
  // need 40000. The budget outlives this test, so it is put back before the first ASSERT, which
  // could leave early.
  XANPixelImage::SetMemoryBudget(64 * 64 * 4);
  const bool resized = d.ResizeView("View", 100, 100);
  XANPixelImage::SetMemoryBudget(budget);
  ASSERT_TRUE(resized);  // the event happened; the framebuffer could not follow
  // The hook is not called for a size the viewer did not get.
  EXPECT_TRUE(viewer_->Take().empty());
  EXPECT_EQ(viewer_->GetMainViewer()->GetFramebuffer()->GetWidth(), 40);
  EXPECT_EQ(viewer_->GetMainViewer()->GetFramebuffer()->GetHeight(), 30);
  EXPECT_EQ(viewer_->GetWidth(), 40);
}

TEST_F(ViewerViewEvents, WheelsReachTheViewerWithTheirUnitAndModifiers) {
  XANInputDriver d(host_);
  ASSERT_TRUE(d.Wheel("View", 10.5, 5.5, 0, 1.5, XANModCtrl));
  ASSERT_TRUE(d.WheelPixels("View", 3.5, 4.5, -12, 0, XANModShift));
  EXPECT_EQ(viewer_->Take(), Log({"wheel 10 5 0.000000 1.500000 unit 0 mod 2",
                                  "wheel 3 4 -12.000000 0.000000 unit 1 mod 1"}));
}

TEST_F(ViewerViewEvents, PansAreOnlyForViewersThatAskForThem) {
  XANInputDriver d(host_);
  // Off: a middle-button drag is a gesture of the background.
  ASSERT_TRUE(d.Press("View", 10.5, 10.5, XANMouseButton::Middle));
  ASSERT_TRUE(d.Release("View", 10.5, 10.5));
  EXPECT_EQ(viewer_->Take(), Log({"indicator XANActivate", "indicator XANBeginManipulate",
                                  "indicator XANEndManipulate"}));
  viewer_->SetPanGestures(1);
  ASSERT_TRUE(d.Press("View", 10.5, 10.5, XANMouseButton::Middle));
  // A pan reports the step since the last position, not the position itself: 14.5 - 10.5 = 4 and
  // 8.5 - 10.5 = -2.
  ASSERT_TRUE(d.Drag("View", 14.5, 8.5));
  ASSERT_TRUE(d.Drag("View", 14.5, 8.5));  // no move, no pan
  ASSERT_TRUE(d.Release("View", 14.5, 8.5));
  // The space bar: down, a left drag pans; up, it is a gesture again.
  ASSERT_TRUE(d.Key("View", ' '));
  // Key leaves the space bar down until KeyRelease, so this left press starts a pan, of 0.5 - 1.5
  // = -1 and 3.5 - 1.5 = 2.
  ASSERT_TRUE(d.Press("View", 1.5, 1.5));
  ASSERT_TRUE(d.Drag("View", 0.5, 3.5));
  ASSERT_TRUE(d.Release("View", 0.5, 3.5));
  ASSERT_TRUE(d.KeyRelease("View", ' '));
  EXPECT_FALSE(viewer_->IsSpaceHeld());
  ASSERT_TRUE(d.Press("View", 1.5, 1.5));
  ASSERT_TRUE(d.Release("View", 1.5, 1.5));
  // Neither pan left an indicator entry, so a panning drag begins no gesture; the three entries at
  // the end come from the left click made after the space bar went up.
  EXPECT_EQ(viewer_->Take(), Log({"pan 4 -2", "pan -1 2", "indicator XANActivate",
                                  "indicator XANBeginManipulate", "indicator XANEndManipulate"}));
}

TEST_F(ViewerViewEvents, HoversAndLeavingReachThePointerHook) {
  XANInputDriver d(host_);
  ASSERT_TRUE(d.Hover("View", 7.5, 8.5));
  ASSERT_TRUE(d.Press("View", 7.5, 8.5));
  ASSERT_TRUE(d.Hover("View", 9.5, 8.5));  // during a gesture: no hover
  ASSERT_TRUE(d.Release("View", 7.5, 8.5));
  ASSERT_TRUE(d.Leave("View"));
  EXPECT_EQ(viewer_->Take(),
            Log({"pointer 7 8", "indicator XANActivate", "indicator XANBeginManipulate",
                 "indicator XANEndManipulate", "left"}));
}

// A 16 × 8 framebuffer with a 16 × 8 picture drawn at the origin.
struct Drawn {
  // Draws once with the given checkerboard cell and grid period, in pixels, where 0 turns either
  // off. The viewport is as large as the target, so picture pixel (x, y) lands on target pixel (x,
  // y).
  explicit Drawn(unsigned int rgba, int checker, int grid) {
    target = XANPixelImage::Create(16, 8, XANPixelImage::kRGBA);
    picture = XANPixelImage::Create(16, 8, XANPixelImage::kRGBA);
    unsigned char* p = picture->GetPixelsToModify();
    for (int i = 0; i < 16 * 8; ++i, p += 4)
      for (int b = 0; b < 4; ++b) p[b] = (rgba >> (8 * b)) & 0xff;
    unsigned char* t = target->GetPixelsToModify();
    for (int i = 0; i < 16 * 8 * 4; ++i) t[i] = i % 4 == 3 ? 255 : 10;  // a dark background
    const float map[256][4] = {};
    XANRender renderer(target, XANViewpoint(), XANViewport(16, 8), map);
    renderer.SetCheckerboard(checker);
    renderer.SetPixelGrid(grid);
    renderer.DrawPixelImage(XAN2DPoint(0, 0), picture);
  }
  ~Drawn() {
    target->Release();
    picture->Release();
  }
  XANPixelImage* target = nullptr;
  XANPixelImage* picture = nullptr;
};

TEST(ViewerBackdrop, ACheckerboardShowsUnderTransparencyAndNotUnderOpaquePixels) {
  const unsigned int light = Rgba(204, 204, 204), dark = Rgba(153, 153, 153);
  {
    // Cells are 4 pixels wide and start light at the corner: x / 4 + y / 4 is even for a light
    // cell and odd for a dark one. (4, 4) gives 2, light; (3, 7) gives 0 + 1, dark. The red under
    // alpha 0 would show if transparency were ignored.
    Drawn clear(Rgba(255, 0, 0, 0), 4, 0);
    EXPECT_EQ(Pixel(clear.target, 0, 0), light);
    EXPECT_EQ(Pixel(clear.target, 4, 0), dark);
    EXPECT_EQ(Pixel(clear.target, 4, 4), light);
    EXPECT_EQ(Pixel(clear.target, 3, 7), dark);
  }
  {
    Drawn opaque(kBlue, 4, 0);
    EXPECT_EQ(Pixel(opaque.target, 4, 0), kBlue);
  }
  {
    // Without a checkerboard a clear pixel leaves what lay beneath.
    Drawn plain(Rgba(255, 0, 0, 0), 0, 0);
    EXPECT_EQ(Pixel(plain.target, 4, 0), Rgba(10, 10, 10));
  }
}

TEST(ViewerBackdrop, AGridInksEveryPeriodthRowAndColumnInAContrastingColour) {
  Drawn white(kWhite, 0, 4);
  Drawn black(kBlack, 0, 4);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool line = x % 4 == 0 || y % 4 == 0;
      // Checks both ways at once: a pixel on a line must differ from the fill, and one off the
      // lines must still equal it.
      EXPECT_EQ(Pixel(white.target, x, y) == kWhite, !line) << x << "," << y;
      EXPECT_EQ(Pixel(black.target, x, y) == kBlack, !line) << x << "," << y;
    }
  }
  // (4, 1) is on a column line only. White goes down and black goes up by the same 102 levels: 255
  // - 102 = 153 and 0 + 102 = 102.
  EXPECT_EQ(Pixel(white.target, 4, 1), Rgba(153, 153, 153));  // a light pixel darkened
  EXPECT_EQ(Pixel(black.target, 4, 1), Rgba(102, 102, 102));  // a dark one lightened
}

}  // namespace
