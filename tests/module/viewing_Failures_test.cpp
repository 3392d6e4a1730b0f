// Objects of the image viewing that cannot be allocated: whatever is missing, the viewer and
// the navigator skip what needs it and go on answering the user.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/XANFaultInjector.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "tests/module/viewing_TestSupport.h"

using namespace viewingtest;

namespace {

// Runs one fixed session of viewer and navigator input once for each listed class, with all
// allocations of that class failing. The picture is made before the failure is switched on and
// outlives the viewer, so its reference count at the end shows whether a half-built viewer kept or
// dropped a reference.
class ViewingFailureTest : public ViewingFixture {};

TEST_F(ViewingFailureTest, EveryMissingPieceIsSkipped) {
  const char* classes[] = {"XANMMediaImage2DViewer",
                           "XANViz2DViewer",
                           "XAN2DRep",
                           "XANMMediaImageRGBAGP",
                           "XANDlgFrame",
                           "XANDlgPushButton",
                           "XANDlgEditor",
                           "XANDlgScrollBar",
                           "XANPixelImage",
                           "XANPixelBuffer",
                           "XANMMediaImageDlgNavigator",
                           "XAN2DViewer",
                           "XAN2DLineGP",
                           "XAN2DCustomRep"};
  for (const char* failing : classes) {
    ImageRef picture(Coded(300, 250));
    XANFaultInjector::FailAllAllocationsOf(failing);
    MakeViewer(100, 80);
    if (Viewer()) {
      // From here on the driver's results are not asserted, since the button, scrollbar or window
      // aimed at may be the missing piece. What counts is that the session runs to its end.
      Run([&](XANMMediaImage2DViewer& v) { v.SetImage(picture, 1); });
      Drive().Click("Viewer/IconFrame/ZoomIn");
      Drive().Key("Viewer", XANKeybdEvent::kZoomOut, 1);
      Drive().Key("Viewer", XANKeybdEvent::kRight, 2);
      Drive().ScrollTo("Viewer/ViewerHorizontalScrollbar", 20);
      Drive().Click("Viewer/IconFrame/Navigator");
      Drive().ClickAt("Viewer/Navigator/Viewer", 50, 40);
      Drive().Click("Viewer/Navigator/ZoomFrame/ZoomIn");
      Drive().ScrollTo("Viewer/Navigator/ZoomFrame/ZoomScrollFrame/ZoomScrollbar", 40);
      if (std::string(failing) == "XAN2DViewer") {
        // A navigator without its view still drives the zoom.
        ASSERT_NE(Nav(), nullptr);
        EXPECT_EQ(Nav()->GetView(), nullptr);
        // Positions from 31 up stand for position - 30, so 40 gives 10.
        EXPECT_EQ(Viewer()->GetZoomFactor(), 10);  // position 40 is 10:1
      }
      Run([&](XANMMediaImage2DViewer& v) {
        v.SetImage(picture, 0);
        v.SetZoomAt(-4, 10, 10);
      });
      // With no navigator made, its button has to stay enabled, or the user could not try again.
      if (std::string(failing) == "XANMMediaImageDlgNavigator") {
        EXPECT_EQ(Nav(), nullptr);
        EXPECT_EQ(Drive().Find("Viewer/IconFrame/Navigator")->GetSensitivity(),
                  XANDialog::kEnabled);
      }
      Drive().CloseWindow("Viewer/Navigator");
      XANFaultInjector::Reset();
      DropViewer();
    } else {
      // The viewer's own class is the one case in which there may be no viewer at all.
      EXPECT_STREQ(failing, "XANMMediaImage2DViewer");
      XANFaultInjector::Reset();
    }
    // Just the reference held by picture itself is left.
    EXPECT_EQ(picture->GetRefCount(), 1u) << failing;
  }
}

}  // namespace
