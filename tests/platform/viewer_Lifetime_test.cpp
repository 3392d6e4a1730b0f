// Representations, manipulators and viewers destroyed while in use (during a callback, between
// press and release, while drawing): nothing destroyed is ever drawn, picked or called again.
// These tests mean most under the address sanitizer.

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/XANInputDriver.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "platform/viewer/XANManipulator.h"
#include "platform/viewer/XANRender.h"
#include "platform/viewer/XANViewer.h"
#include "tests/platform/viewer_TestSupport.h"

using namespace viewertest;

namespace {

// A host window with a 40 × 30 viewer (one unit one pixel, black) and one red swatch
// (2, 2)-(10, 10) whose rep has a manipulator.
class ViewerLifetime : public ::testing::Test {
 protected:
  // The host is the parent of both the viewer and the manipulator, while swatch_ belongs to the
  // fixture. The swatch covers pixels 2 to 9 on both axes, so (5, 5) hits it and (30, 20) falls on
  // the background.
  void SetUp() override {
    XANEventScope scope;
    host_ = new XANDlgDialog(XANApplication::Instance().GetRoot(), "Host", 0x2000000);
    host_->SetVisibility(XANDialog::kShown);
    viewer_ = new XAN2DViewer(host_, "View", 0, 40, 30);
    viewer_->SetBackgroundColor(0, 0, 0);
    viewer_->SetColorMap(1, 255, 0, 0);
    viewer_->SetColorMap(2, 0, 255, 0);
    swatch_ = new XAN2DCustomRep(new XAN2DRectangleGP(2, 2, 10, 10, 1), Ink(1));
    viewer_->AddRep(swatch_);
    manipulator_ = new XANManipulator(host_, "Swatch", swatch_);
  }
  // A test may already have destroyed the host or the swatch, hence the two guards. The swatch
  // goes last, so where a test leaves it alone it also outlives the host.
  void TearDown() override {
    if (XANCommand::IsAlive(host_)) XANApplication::Instance().RunEvent([this] { delete host_; });
    if (swatch_) swatch_->Destroy();
  }
  // The action is copied into the registered callback, so the argument may be a temporary.
  // Whatever the action captures by reference must still exist at the last event that can raise
  // it.
  void On(XANCommand* sender, const char* kind, std::function<void()> action) {
    host_->AddCallback(
        sender, kind, [action](XANCommand*, XANNotification*, XANClientData) { action(); },
        nullptr);
  }
  XANIndicator* Indicator() const { return viewer_->GetDefaultBackgroundIndicator(); }
  // Reads the framebuffer as the last Draw left it, so a test has to draw before it checks a
  // change.
  unsigned int Shown(int x, int y) const {
    return Pixel(viewer_->GetBlackBox()->GetFramebuffer(), x, y);
  }

  XANDlgDialog* host_ = nullptr;
  XAN2DViewer* viewer_ = nullptr;
  // A test that destroys the swatch must also set this to null, or TearDown would destroy it a
  // second time.
  XAN2DCustomRep* swatch_ = nullptr;
  XANManipulator* manipulator_ = nullptr;
  std::vector<const char*> heard_;
};

TEST_F(ViewerLifetime, ARepDestroyedByItsOwnActivateIsNeitherDrawnNorPickedAgain) {
  On(manipulator_, XANManipulator::GetXANActivate(), [this] {
    swatch_->Destroy();  // still added to the viewer: the viewer must forget it
    swatch_ = nullptr;
    // Redraws while the click is still being dispatched, so a viewer that kept the destroyed rep
    // would touch it here.
    viewer_->Draw();
  });
  On(Indicator(), XANManipulator::GetXANActivate(), [this] { heard_.push_back("indicator"); });
  XANInputDriver driver(host_);
  viewer_->Draw();
  EXPECT_EQ(Shown(5, 5), kRed);
  ASSERT_TRUE(driver.ClickAt("View", 5, 5));
  EXPECT_EQ(swatch_, nullptr);
  EXPECT_EQ(viewer_->GetMainViewer()->GetRepCount(), 0);
  EXPECT_EQ(manipulator_->GetRep(), nullptr);
  EXPECT_EQ(Shown(5, 5), kBlack);
  // The same spot is now bare background, so this second click goes to the indicator. Its single
  // entry in heard_ also shows that the first click was not passed on to the indicator after the
  // rep had gone.
  ASSERT_TRUE(driver.ClickAt("View", 5, 5));
  EXPECT_EQ(heard_, std::vector<const char*>{"indicator"});
}

TEST_F(ViewerLifetime, AFurtiveOverlayReplacedOnEveryDragShowsOnlyTheLatest) {
  // As a navigator does: each manipulate removes and destroys its overlay and adds a new one.
  XAN2DCustomRep* overlay = nullptr;
  int column = 20;
  On(Indicator(), XANManipulator::GetXANManipulate(), [&] {
    if (overlay) {
      viewer_->RemoveRep(overlay);
      overlay->Destroy();
    }
    // A vertical line over the full height of 30 pixels, one column further right at each call.
    // Overlays left behind would therefore stand side by side instead of hiding one another.
    const float line[] = {static_cast<float>(column), 0, static_cast<float>(column), 29};
    ++column;
    overlay = new XAN2DCustomRep(new XAN2DLineGP(line, 2, 1), Ink(2));
    viewer_->AddRepFurtive(overlay);
    viewer_->Draw();
  });
  XANInputDriver driver(host_);
  ASSERT_TRUE(driver.Press("View", 30, 20));
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(driver.Drag("View", 30 + k, 20));
  ASSERT_TRUE(driver.Release("View", 33, 20));
  // The swatch and the latest overlay.
  EXPECT_EQ(viewer_->GetMainViewer()->GetRepCount(), 2);
  int green = 0;
  // Row 15 lies above the swatch and crosses each overlay line, so the number of green pixels is
  // the number of overlays still shown.
  for (int x = 0; x < 40; ++x) green += Shown(x, 15) == kGreen ? 1 : 0;
  EXPECT_EQ(green, 1);
  // The last overlay is known only to this test, since TearDown destroys nothing but the swatch.
  viewer_->RemoveRep(overlay);
  overlay->Destroy();
}

TEST_F(ViewerLifetime, AViewerDestroyedByTheIndicatorsActivateRaisesNothingMore) {
  On(Indicator(), XANManipulator::GetXANActivate(), [this] {
    heard_.push_back("activate");
    delete viewer_;
    viewer_ = nullptr;
  });
  // Listens without naming a sender, because the indicator is expected to go with its viewer
  // during the press.
  On(nullptr, XANManipulator::GetXANBeginManipulate(), [this] { heard_.push_back("begin"); });
  XANInputDriver driver(host_);
  // The press still counts as delivered although its target is deleted halfway through. The begin
  // that would follow the activate must not be raised.
  ASSERT_TRUE(driver.Press("View", 30, 20));
  EXPECT_EQ(heard_, std::vector<const char*>{"activate"});
  EXPECT_FALSE(driver.Release("View", 30, 20));  // the viewer is gone
  EXPECT_EQ(manipulator_->GetRep(), swatch_);    // the rep outlived its viewer
}

TEST_F(ViewerLifetime, AViewerDestroyedAfterTheBeginGoesWithTheEndOfTheEvent) {
  On(Indicator(), XANManipulator::GetXANBeginManipulate(),
     [this] { viewer_->RequestDelayedDestruction(); });
  XANInputDriver driver(host_);
  ASSERT_TRUE(driver.Press("View", 30, 20));
  // The request is made inside the press and carried out by the time Press returns, so the host no
  // longer finds the child and the drag has no target.
  EXPECT_EQ(host_->FindChild("View"), nullptr);
  EXPECT_FALSE(driver.Drag("View", 31, 20));
}

// A click needs the same live rep and manipulator at press and at release. The first half removes
// the rep in between, the second half the manipulator; both times the viewer still accepts the
// release.
TEST_F(ViewerLifetime, ARepOrManipulatorGoneBetweenPressAndReleaseMakesNoClick) {
  On(manipulator_, XANManipulator::GetXANActivate(), [this] { heard_.push_back("activate"); });
  XANInputDriver driver(host_);
  ASSERT_TRUE(driver.Press("View", 5, 5));
  swatch_->Destroy();  // another event in between did it
  swatch_ = nullptr;
  ASSERT_TRUE(driver.Release("View", 5, 5));

  // manipulator_ lost its rep with the first swatch, so the new one at the same place needs a
  // manipulator of its own.
  swatch_ = new XAN2DCustomRep(new XAN2DRectangleGP(2, 2, 10, 10, 1), Ink(1));
  viewer_->AddRep(swatch_);
  XANManipulator* second = new XANManipulator(host_, "Second", swatch_);
  ASSERT_TRUE(driver.Press("View", 5, 5));
  XANApplication::Instance().RunEvent([second] { delete second; });
  // Deleting a manipulator clears the link held by its rep, and the rep itself lives on.
  EXPECT_EQ(swatch_->GetManipulator(), nullptr);
  ASSERT_TRUE(driver.Release("View", 5, 5));
  EXPECT_TRUE(heard_.empty());
}

// A rep has one manipulator at a time. Making a second one for it moves the link and leaves the
// older manipulator without a rep, so a click is heard from the newer one only.
TEST_F(ViewerLifetime, ANewerManipulatorTakesTheRepOver) {
  XANManipulator* newer = new XANManipulator(host_, "Newer", swatch_);
  EXPECT_EQ(swatch_->GetManipulator(), newer);
  EXPECT_EQ(manipulator_->GetRep(), nullptr);
  On(newer, XANManipulator::GetXANActivate(), [this] { heard_.push_back("newer"); });
  On(manipulator_, XANManipulator::GetXANActivate(), [this] { heard_.push_back("older"); });
  XANInputDriver driver(host_);
  ASSERT_TRUE(driver.ClickAt("View", 5, 5));
  EXPECT_EQ(heard_, std::vector<const char*>{"newer"});
  // On its way out the older manipulator must not clear the rep's link, which by now points to the
  // newer one.
  XANApplication::Instance().RunEvent([this] { delete manipulator_; });
  EXPECT_EQ(swatch_->GetManipulator(), newer);  // the older one no longer owned the link
}

// Draws nothing itself; removes and destroys another representation while the viewer draws.
class RemoverGP : public XANDynamicGP {
 public:
  // Takes the address of the test's pointer, so that setting it to null is visible to the test.
  // That variable has to outlive every draw.
  RemoverGP(XANViz2DViewer* viewer, XAN2DRep** victim) : viewer_(viewer), victim_(victim) {}
  void ImmediateDraw(XANRender&, const XANViewpoint*, const XANViewport*) override {
    // Makes any later draw harmless: the victim is removed and destroyed once.
    if (!*victim_) return;
    viewer_->RemoveRep(*victim_);
    (*victim_)->Destroy();
    *victim_ = nullptr;
  }

 private:
  XANViz2DViewer* viewer_;
  XAN2DRep** victim_;
};

// Ordinary reps are drawn before furtive ones, so the remover runs while the victim is still
// waiting for its turn. The victim would fill the whole 10 × 10 frame with red, so a black centre
// proves that it was skipped.
TEST(ViewerDrawing, ARepDestroyedWhileTheViewerDrawsIsNotDrawn) {
  XANViz2DViewer viewer("View", 10, 10);
  viewer.SetBackgroundColor(0, 0, 0);
  viewer.SetColorMap(1, 255, 0, 0);
  XAN2DRep* victim = new XAN2DCustomRep(new XAN2DRectangleGP(0, 0, 10, 10, 1), Ink(1));
  XAN2DCustomRep* remover = new XAN2DCustomRep(new RemoverGP(&viewer, &victim), Ink(1));
  viewer.AddRep(remover);
  viewer.AddRepFurtive(victim);
  viewer.Draw();
  EXPECT_EQ(victim, nullptr);
  EXPECT_EQ(Pixel(viewer.GetFramebuffer(), 5, 5), kBlack);
  EXPECT_EQ(viewer.GetRepCount(), 1);
  // Destroying a rep that is still added takes it out of the viewer, without a RemoveRep first.
  remover->Destroy();
  EXPECT_EQ(viewer.GetRepCount(), 0);
}

// Both reps are in both viewers at once. Deleting one viewer must leave the reps usable in the
// other, destroying a rep must take it out of the viewer that remains, and b finally outlives both
// viewers.
TEST(ViewerDrawing, RepsAndViewersMayGoInEitherOrder) {
  XAN2DCustomRep* a = new XAN2DCustomRep(new XAN2DRectangleGP(0, 0, 1, 1, 1), Ink(1));
  XAN2DCustomRep* b = new XAN2DCustomRep(new XAN2DRectangleGP(0, 0, 1, 1, 1), Ink(1));
  XANViz2DViewer* first = new XANViz2DViewer("First", 4, 4);
  XANViz2DViewer* second = new XANViz2DViewer("Second", 4, 4);
  for (XANViz2DViewer* v : {first, second}) {
    v->AddRep(a);
    v->AddRepFurtive(b);
  }
  delete first;  // a and b stay in the second viewer only
  a->Destroy();
  EXPECT_EQ(second->GetRepCount(), 1);
  EXPECT_EQ(second->GetRep(0), b);
  // Draws with a gone and b still present, which would touch a if the viewer had kept it.
  second->Draw();
  delete second;
  b->Destroy();
}

}  // namespace
