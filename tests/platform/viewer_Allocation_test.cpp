// Viewers whose parts cannot be allocated: every allocation of a viewer's life, made to fail
// in turn, leaves a viewer that still takes gestures, keys and draws without failing.

#include <gtest/gtest.h>

#include <string>

#include "platform/base/XANFaultInjector.h"
#include "platform/input/XANInputDriver.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "platform/viewer/XANManipulator.h"
#include "platform/viewer/XANViewer.h"
#include "tests/platform/viewer_TestSupport.h"

using namespace viewertest;

namespace {

// Only the undisturbed run has its counts compared. In runs with a failure they depend on which
// part is missing.
struct Outcome {
  int activations = 0;  // manipulator activate and edit
  int gestures = 0;     // indicator notifications
  bool drawn = false;   // the swatch is on screen
};

// Builds a viewer with a manipulated swatch, clicks it, double-clicks it, drags on the
// background, types a key and draws; then takes it all down.
Outcome Scenario() {
  Outcome out;
  XANDlgDialog* host = nullptr;
  XAN2DViewer* viewer = nullptr;
  XAN2DCustomRep* rep = nullptr;
  XANApplication::Instance().RunEvent([&] {
    host = new (std::nothrow) XANDlgDialog(XANApplication::Instance().GetRoot(), "Host", 0);
    // An early return leaves the later pointers null, and the code after the event tests them
    // before it sends any gesture.
    if (!host) return;
    host->SetVisibility(XANDialog::kShown);
    viewer = new (std::nothrow) XAN2DViewer(host, "View", 0, 20, 20);
    rep = new (std::nothrow) XAN2DCustomRep();
    if (!viewer || !rep) return;
    viewer->SetColorMap(1, 255, 0, 0);
    // The rectangle is passed on as it comes, so the run in which its allocation fails also covers
    // adding a null primitive.
    rep->AddGP(new (std::nothrow) XAN2DRectangleGP(0, 0, 10, 10, 1), Ink(1));
    viewer->AddRep(rep);
    XANManipulator* manipulator = new (std::nothrow) XANManipulator(host, "Swatch", rep);
    // The callback holds a pointer into the local result, which stays valid because the host is
    // deleted before the function returns.
    auto count = [](int* n) { return [n](XANCommand*, XANNotification*, XANClientData) { ++*n; }; };
    if (manipulator) {
      host->AddCallback(manipulator, XANManipulator::GetXANActivate(), count(&out.activations),
                        nullptr);
      host->AddCallback(manipulator, XANManipulator::GetXANEdit(), count(&out.activations),
                        nullptr);
    }
    for (const char* kind :
         {XANManipulator::GetXANActivate(), XANManipulator::GetXANBeginManipulate(),
          XANManipulator::GetXANManipulate(), XANManipulator::GetXANEndManipulate()}) {
      host->AddCallback(viewer->GetDefaultBackgroundIndicator(), kind, count(&out.gestures),
                        nullptr);
    }
  });
  if (viewer && rep) {
    XANInputDriver driver(host);
    // The point 5, 5 lies on the swatch and 15, 15 beside it, so the clicks go to the manipulator
    // and the press, drag and release to the background.
    driver.ClickAt("View", 5, 5);
    driver.DoubleClickAt("View", 5, 5);
    driver.Press("View", 15, 15);
    driver.Drag("View", 16, 15);
    driver.Release("View", 17, 15);
    driver.Key("View", XANKeybdEvent::kLeft);
    viewer->Draw();
    out.drawn = Pixel(viewer->GetMainViewer() ? viewer->GetMainViewer()->GetFramebuffer() : nullptr,
                      5, 5) == kRed;
  }
  // The host goes first, since the viewer and manipulator built under it still refer to the
  // representation. That one is ended separately, also when the viewer was never created.
  if (host) XANApplication::Instance().RunEvent([host] { delete host; });
  if (rep) rep->Destroy();
  return out;
}

// The undisturbed run counts the allocations, and the loop then repeats the same scenario once for
// each of them. This relies on the scenario allocating in the same order every time.
TEST(ViewerAllocation, EveryFailedAllocationLeavesAWorkingViewer) {
  XANFaultInjector::Reset();
  const Outcome full = Scenario();
  EXPECT_EQ(full.activations, 3);  // click, then the double click's click and edit
  EXPECT_EQ(full.gestures, 4);     // activate, begin, manipulate, end
  EXPECT_TRUE(full.drawn);
  const long allocations = XANFaultInjector::AllocationCount();
  // With a count near zero the loop would pass without having tested much.
  ASSERT_GT(allocations, 5);
  for (long n = 1; n <= allocations; ++n) {
    XANFaultInjector::Reset();
    XANFaultInjector::FailNthAllocation(n);
    Scenario();
    // Exactly one failure proves that the chosen allocation was reached. Beyond that, the check is
    // that the scenario runs to its end.
    EXPECT_EQ(XANFaultInjector::FailureCount(), 1) << "allocation " << n;
  }
  XANFaultInjector::Reset();
}

TEST(ViewerAllocation, AViewerWithoutFramebufferOrInnerViewerStillTakesGestures) {
  for (const char* what : {"XANPixelBuffer", "XANViz2DViewer", "XANDlgBlackBox", "XANIndicator"}) {
    XANFaultInjector::Reset();
    XANFaultInjector::FailNextAllocationOf(what);
    XANDlgDialog* host = nullptr;
    XAN2DViewer* viewer = nullptr;
    XANApplication::Instance().RunEvent([&] {
      // Plain new is enough here because the failure is tied to a class name other than the
      // host's.
      host = new XANDlgDialog(XANApplication::Instance().GetRoot(), "Host", 0);
      host->SetVisibility(XANDialog::kShown);
      viewer = new XAN2DViewer(host, "View", 0, 20, 20);
    });
    // Without this check, a class that is never allocated would let the case pass with nothing
    // missing.
    EXPECT_EQ(XANFaultInjector::LastFailure(), what);
    XANInputDriver driver(host);
    EXPECT_TRUE(driver.ClickAt("View", 5, 5)) << what;
    EXPECT_TRUE(driver.Key("View", XANKeybdEvent::kUp)) << what;
    viewer->Draw();
    if (viewer->GetMainViewer()) {
      // The framebuffer is missing exactly when its own allocation was the one that failed.
      EXPECT_EQ(viewer->GetMainViewer()->GetFramebuffer() == nullptr,
                std::string(what) == "XANPixelBuffer");
    }
    XANApplication::Instance().RunEvent([host] { delete host; });
  }
  // Clears the injector so that no failure stays armed for later tests.
  XANFaultInjector::Reset();
}

}  // namespace
