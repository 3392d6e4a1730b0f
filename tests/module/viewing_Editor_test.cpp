// The navigator inside a running editor: what the user draws shows up in it.

#include <gtest/gtest.h>

#include "platform/image/XANPixelImage.h"
#include "tests/module/viewing_TestSupport.h"
#include "tests/support/EditorHost.h"
#include "viewing/XANMMediaImage2DViewer.h"
#include "viewing/XANMMediaImageDlgNavigator.h"

namespace {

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
  EXPECT_EQ(viewingtest::Pixel(fb, 100, 77), viewingtest::Rgba(255, 255, 255));

  ASSERT_TRUE(Host().ChooseTool("Line"));
  ASSERT_TRUE(Host().PressAt(2, 15));
  ASSERT_TRUE(Host().DragTo(37, 15));
  ASSERT_TRUE(Host().ReleaseAt(37, 15));
  EXPECT_EQ(viewingtest::Pixel(fb, 100, 77), viewingtest::Rgba(0, 0, 0));
  EXPECT_EQ(viewingtest::Pixel(fb, 100, 90), viewingtest::Rgba(255, 255, 255));
}

}  // namespace
