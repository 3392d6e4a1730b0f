// What the image viewer shows besides the picture: the pixel grid from 8:1 up, transparent
// pixels over a checkerboard (in the viewer and the navigator), and the status line that
// follows the pointer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/toolkit/XANDlgLabel.h"
#include "platform/viewer/XAN2DIndication.h"
#include "tests/module/viewing_TestSupport.h"

using namespace viewingtest;

namespace {

int Red(unsigned int c) { return c & 0xff; }
int Green(unsigned int c) { return (c >> 8) & 0xff; }
int Alpha(unsigned int c) { return c >> 24; }
int Luma(unsigned int c) { return (Red(c) * 3 + Green(c) * 6 + ((c >> 16) & 0xff)) / 10; }
unsigned int Grey(int v) { return Rgba(v, v, v); }

class ViewingGridTest : public ViewingFixture {
 protected:
  // The framebuffer's pixels, to compare one view with another.
  std::string Snapshot() const {
    const XANPixelImage* fb = Screen();
    if (!fb) return {};
    return std::string(reinterpret_cast<const char*>(fb->GetPixelsToRead()),
                       static_cast<std::size_t>(fb->GetWidth()) * fb->GetHeight() * 4);
  }
};

TEST_F(ViewingGridTest, GridLinesAreOneScreenPixelBetweenPicturePixelsFrom8To1) {
  for (int z : {8, 32}) {
    const std::string label = "zoom " + std::to_string(z);
    MakeViewer(600, 450);
    Show(Coded(300, 200));
    Run([&](XANMMediaImage2DViewer& v) { v.SetZoomAt(z, 77, 55); });
    const std::string off = Snapshot();
    ASSERT_TRUE(Drive().Click("Viewer/IconFrame/Grid")) << label;
    EXPECT_TRUE(Viewer()->IsGridShown()) << label;
    const int ox = Viewer()->GetOriginX(), oy = Viewer()->GetOriginY();
    int lines = 0;
    for (int vy = 0; vy < 450; vy += 7) {
      for (int vx = 0; vx < 600; ++vx) {
        const unsigned int picture = CodeOf(ox + vx / z, oy + vy / z);
        const unsigned int shown = Pixel(Screen(), vx, vy);
        if (vx % z == 0 || vy % z == 0) {
          // The line stands out from the pixel it crosses, light or dark.
          ASSERT_GE(std::abs(Luma(shown) - Luma(picture)), 40)
              << label << " at " << vx << "," << vy;
          ASSERT_EQ(Alpha(shown), 255) << label;
          ++lines;
        } else {
          ASSERT_EQ(shown, picture) << label << " at " << vx << "," << vy;
        }
      }
    }
    EXPECT_GT(lines, 0) << label;
    // Ctrl+' takes it away again: the view is exactly what it was without it.
    ASSERT_TRUE(Drive().Key("Viewer", XANMMediaImage2DViewer::kGridKey, 1)) << label;
    EXPECT_FALSE(Viewer()->IsGridShown()) << label;
    EXPECT_TRUE(Snapshot() == off) << label;
    DropViewer();
  }
}

TEST_F(ViewingGridTest, BelowEightToOneTheGridChangesNothing) {
  MakeViewer(600, 450);
  Show(Coded(300, 200));
  Run([&](XANMMediaImage2DViewer& v) { v.SetZoomAt(7, 150, 100); });
  const std::string off = Snapshot();
  ASSERT_TRUE(Drive().Key("Viewer", XANMMediaImage2DViewer::kGridKey, 1));
  ASSERT_TRUE(Viewer()->IsGridShown());
  EXPECT_TRUE(Snapshot() == off);
  // A zoom step to 8:1 shows it at once.
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/ZoomIn"));
  EXPECT_NE(Pixel(Screen(), 8, 3), CodeOf(Viewer()->GetOriginX() + 1, Viewer()->GetOriginY()));
  EXPECT_EQ(Pixel(Screen(), 9, 3), CodeOf(Viewer()->GetOriginX() + 1, Viewer()->GetOriginY()));
}

TEST_F(ViewingGridTest, TransparentPixelsShowOverACheckerboardOfEightScreenPixels) {
  struct Case {
    int alpha;
    int zoom;
  };
  for (Case c : {Case{0, 1}, Case{0, 8}, Case{128, 1}, Case{128, 8}}) {
    const std::string label =
        "alpha " + std::to_string(c.alpha) + " zoom " + std::to_string(c.zoom);
    MakeViewer(600, 450);
    Show(Filled(40, 30, Rgba(255, 0, 0, c.alpha)));
    Run([&](XANMMediaImage2DViewer& v) { v.SetZoomAt(c.zoom, 0, 0); });
    const int dw = Viewer()->GetDisplayWidth(), dh = Viewer()->GetDisplayHeight();
    for (int vy = 0; vy < dh; vy += 3) {
      for (int vx = 0; vx < dw; vx += 3) {
        const bool light = (vx / 8 + vy / 8) % 2 == 0;
        const unsigned int shown = Pixel(Screen(), vx, vy);
        if (c.alpha == 0) {
          ASSERT_EQ(shown, Grey(light ? 204 : 153)) << label << " at " << vx << "," << vy;
        } else {
          // Half red over the square's grey.
          const int grey = light ? 204 : 153;
          ASSERT_NEAR(Red(shown), 128 + grey / 2.0, 2) << label << " at " << vx << "," << vy;
          ASSERT_NEAR(Green(shown), grey / 2.0, 2) << label;
          ASSERT_EQ(Alpha(shown), 255) << label;
        }
      }
    }
    // Beyond the picture the background stays.
    const unsigned int outside = Pixel(Screen(), dw + 5, 10);
    EXPECT_EQ(Red(outside), Green(outside)) << label;
    EXPECT_LT(Red(outside), 153) << label;
    DropViewer();
  }
}

TEST_F(ViewingGridTest, TheNavigatorShowsTransparencyTheSameWay) {
  MakeViewer(600, 450);
  Show(Filled(40, 30, Rgba(0, 0, 255, 0)));
  ASSERT_TRUE(Drive().Click("Viewer/IconFrame/Navigator"));
  ASSERT_NE(NavScreen(), nullptr);
  // Away from the overlay's lines.
  EXPECT_EQ(Pixel(NavScreen(), 3, 3), Grey(204));
  EXPECT_EQ(Pixel(NavScreen(), 11, 3), Grey(153));
  EXPECT_EQ(Pixel(NavScreen(), 11, 11), Grey(204));
}

class ViewingStatusTest : public ViewingFixture {
 protected:
  XANDlgLabel* MakeStatus() {
    InEvent([&] { status_ = new (std::nothrow) XANDlgLabel(Host(), "StatusLine"); });
    Run([&](XANMMediaImage2DViewer& v) { v.SetStatusLine(status_); });
    return status_;
  }
  std::string Status() const { return status_ ? status_->GetTitle().Std() : "<none>"; }

 private:
  XANDlgLabel* status_ = nullptr;
};

TEST_F(ViewingStatusTest, TheStatusLineNamesThePixelUnderThePointer) {
  MakeViewer(600, 450);
  Show(Coded(100, 80));
  Run([&](XANMMediaImage2DViewer& v) { v.SetZoomAt(4, 0, 0); });
  ASSERT_NE(MakeStatus(), nullptr);
  EXPECT_EQ(Status(), "");
  // View (41, 21) at 4:1 is picture pixel (10, 5): row 74 counted from the top.
  ASSERT_TRUE(Drive().Hover("Viewer", 41.5, 21.5));
  EXPECT_EQ(Status(), "10, 74   #0A0501FF   4:1   100 \u00d7 80");
  // Off the picture (right of its 400 view pixels) and out of the view: empty.
  ASSERT_TRUE(Drive().Hover("Viewer", 450.5, 21.5));
  EXPECT_EQ(Status(), "");
  ASSERT_TRUE(Drive().Hover("Viewer", 0.5, 0.5));
  EXPECT_EQ(Status(), "0, 79   #000001FF   4:1   100 \u00d7 80");
  ASSERT_TRUE(Drive().Leave("Viewer"));
  EXPECT_EQ(Status(), "");
}

TEST_F(ViewingStatusTest, TheStatusLineFollowsZoomAndPicture) {
  MakeViewer(600, 450);
  Show(Coded(300, 200));
  Run([&](XANMMediaImage2DViewer& v) { v.SetZoomAt(4, 150, 100); });  // origin (75, 44)
  ASSERT_NE(MakeStatus(), nullptr);
  ASSERT_TRUE(Drive().Hover("Viewer", 41.5, 21.5));
  EXPECT_EQ(Status(), "85, 150   #553101FF   4:1   300 \u00d7 200");
  // A zoom about the pointer keeps its pixel and shows the new factor at once.
  ASSERT_TRUE(Drive().Wheel("Viewer", 41.5, 21.5, 0, -1, XANModCtrl));
  EXPECT_EQ(Status(), "85, 150   #553101FF   3:1   300 \u00d7 200");
  // A changed picture reads at once, its alpha too.
  Show(Filled(300, 200, Rgba(1, 2, 3, 0)), 0);
  EXPECT_EQ(Status(), "85, 150   #01020300   3:1   300 \u00d7 200");
}

}  // namespace
