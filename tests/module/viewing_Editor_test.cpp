// The viewer inside a running editor: what the user draws shows up in the navigator, pans
// never draw whatever the tool, and the status line under the editor follows the pointer.

#include <gtest/gtest.h>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgLabel.h"
#include "platform/viewer/XAN2DIndication.h"
#include "tests/module/viewing_TestSupport.h"
#include "tests/support/EditorHost.h"
#include "viewing/XANMMediaImage2DViewer.h"
#include "viewing/XANMMediaImageDlgNavigator.h"

namespace {

// Drives a whole editor through its test host and checks what reaches the parts around the
// drawing: the navigator's picture, the viewer's origin and the status label. A picture has to be
// launched first, because the tests then reach the viewer and the working picture through the
// host. Input goes in either as picture pixels (PressAt, DragTo, ReleaseAt) or as view positions
// through the driver, and a view distance has to be divided by the zoom.
class ViewingEditorTest : public EditorHostTest {};

TEST_F(ViewingEditorTest, DrawingInTheEditorUpdatesTheNavigatorsPicture) {
  ImageRef white(MakeFilledPicture(40, 30, XANPixelImage::kRGBA, Rgba(255, 255, 255)));
  ASSERT_NE(white, nullptr);
  ASSERT_NE(Host().Launch(*white), nullptr);
  ASSERT_TRUE(Host().Driver().Click("Editor/Frame/Viewer/IconFrame/Navigator"));
  XANMMediaImageDlgNavigator* nav = Host().Viewer()->GetNavigator();
  ASSERT_NE(nav, nullptr);
  ASSERT_EQ(nav->GetNW(), 200);
  ASSERT_EQ(nav->GetNH(), 150);
  const XANPixelImage* fb = viewingtest::FramebufferOf(nav->GetView());
  // 40 × 30 stretched to 200 × 150 gives 5 navigator pixels a picture pixel, so (100, 77) is
  // column 100 / 5 = 20, row 77 / 5 = 15, on the line drawn below. It has to be white first, or
  // black afterwards would prove nothing.
  EXPECT_EQ(viewingtest::Pixel(fb, 100, 77), viewingtest::Rgba(255, 255, 255));

  ASSERT_TRUE(Host().ChooseTool("Line"));
  ASSERT_TRUE(Host().PressAt(2, 15));
  ASSERT_TRUE(Host().DragTo(37, 15));
  ASSERT_TRUE(Host().ReleaseAt(37, 15));
  EXPECT_EQ(viewingtest::Pixel(fb, 100, 77), viewingtest::Rgba(0, 0, 0));
  // 90 / 5 is row 18, three rows off the line, so the picture was not simply blackened as a whole.
  EXPECT_EQ(viewingtest::Pixel(fb, 100, 90), viewingtest::Rgba(255, 255, 255));
}

TEST_F(ViewingEditorTest, PansMoveTheViewAndNeverDraw) {
  XANPixelImage* white = MakeFilledPicture(400, 300, XANPixelImage::kRGBA, Rgba(255, 255, 255));
  ASSERT_NE(white, nullptr);
  ASSERT_NE(Host().Launch(*white), nullptr);
  white->Release();
  Host().SetZoom(4);
  XANInputDriver& d = Host().Driver();
  const char* viewer = "Editor/Frame/Viewer";
  for (const char* tool : {"Brush", "Line", "Fill", "Rect"}) {
    ASSERT_TRUE(Host().ChooseTool(tool)) << tool;
    const int ox = Host().Viewer()->GetOriginX();
    ASSERT_TRUE(d.Press(viewer, 200.5, 200.5, XANMouseButton::Middle)) << tool;
    ASSERT_TRUE(d.Drag(viewer, 100.5, 200.5)) << tool;
    ASSERT_TRUE(d.Release(viewer, 100.5, 200.5)) << tool;
    // At 4:1 the 100 view pixels dragged left are 100 / 4 = 25 picture pixels.
    EXPECT_EQ(Host().Viewer()->GetOriginX(), ox + 25) << tool;
    ASSERT_TRUE(d.Key(viewer, ' ')) << tool;
    ASSERT_TRUE(d.Press(viewer, 100.5, 200.5)) << tool;
    ASSERT_TRUE(d.Drag(viewer, 200.5, 200.5)) << tool;
    ASSERT_TRUE(d.Release(viewer, 200.5, 200.5)) << tool;
    ASSERT_TRUE(d.KeyRelease(viewer, ' ')) << tool;
    // The drag with the space bar held goes back the same 100 view pixels, so the next tool starts
    // from the same origin.
    EXPECT_EQ(Host().Viewer()->GetOriginX(), ox) << tool;
    EXPECT_EQ(CountPixels(Host().WorkingPicture(), Rgba(255, 255, 255)), 400 * 300) << tool;
  }
  // The space bar let go, the same drag draws again.
  ASSERT_TRUE(Host().ChooseTool("Brush"));
  ASSERT_TRUE(Host().PressAt(30, 30));
  ASSERT_TRUE(Host().DragTo(40, 30));
  ASSERT_TRUE(Host().ReleaseAt(40, 30));
  // Shows that the white counts above could have failed: with no pan active the brush does change
  // the working picture.
  EXPECT_LT(CountPixels(Host().WorkingPicture(), Rgba(255, 255, 255)), 400 * 300);
}

TEST_F(ViewingEditorTest, TheStatusLineUnderTheEditorFollowsThePointer) {
  XANPixelImage* white = MakeFilledPicture(40, 30, XANPixelImage::kRGBA, Rgba(255, 255, 255));
  ASSERT_NE(white, nullptr);
  ASSERT_NE(Host().Launch(*white), nullptr);
  white->Release();
  XANDlgLabel* status = Host().Driver().FindAs<XANDlgLabel>("Editor/Frame/StatusLine");
  ASSERT_NE(status, nullptr);
  ASSERT_EQ(Host().Frame()->GetStatusLine(), status);
  EXPECT_EQ(status->GetTitle().Std(), "");
  // The status line runs along the bottom, under both columns.
  ASSERT_TRUE(Host().Driver().Hover("Editor/Frame/Viewer", 15 * 3 + 1, 15 * 2 + 1));
  // At 15:1 view (46, 31) is picture pixel (46 / 15, 31 / 15) = (3, 2), and row 2 from the bottom
  // of 30 reads as 30 - 1 - 2 = 27 from the top.
  EXPECT_EQ(status->GetTitle().Std(), "3, 27   #FFFFFFFF   15:1   40 \u00d7 30");
  ASSERT_TRUE(Host().Driver().Leave("Editor/Frame/Viewer"));
  EXPECT_EQ(status->GetTitle().Std(), "");
}

}  // namespace
