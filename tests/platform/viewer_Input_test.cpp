// A user's pointer gestures and keys in a viewer, acted through the input driver: clicks on
// manipulated primitives, double clicks, gestures on the background, keyboard templates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/XANInputDriver.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "platform/toolkit/XANDlgFrame.h"
#include "platform/viewer/XAN2DIndication.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "platform/viewer/XANManipulator.h"
#include "platform/viewer/XANRepPath.h"
#include "platform/viewer/XANViewer.h"
#include "tests/platform/viewer_TestSupport.h"

using namespace viewertest;

namespace {

// One notification as the host's callback received it. The defaults describe a plain left-button
// event, so expected lists name a button or modifiers only where they differ.
struct Heard {
  std::string from;  // "manipulator" or "indicator"
  std::string kind;
  int index;  // current sub-element of the pick path, -1 without one
  double x, y;
  XANMouseButton button = XANMouseButton::Left;
  unsigned modifiers = 0;
  // Coordinates are compared exactly. That works because the tests use pixels whose halves are
  // exact in binary, such as 22.5 giving 11.25.
  bool operator==(const Heard&) const = default;
};

// Lets the test library print readable events when two lists differ.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << h.from << " " << h.kind << " #" << h.index << " (" << h.x << ", " << h.y
            << ") button " << static_cast<int>(h.button) << " modifiers " << h.modifiers;
}

// A host window with a 100 × 60 viewer framed on 50 × 30 units (two pixels a unit) that shows
// three manipulated swatches: 0 at (1, 1)-(5, 5), 1 at (10, 1)-(14, 5), and 2 at
// (12, 3)-(20, 9), which lies over part of 1.
class ViewerInput : public ::testing::Test {
 protected:
  void SetUp() override {
    XANEventScope scope;
    host_ = new XANDlgDialog(XANApplication::Instance().GetRoot(), "Host", 0x2000000);
    host_->SetVisibility(2);
    viewer_ = new XAN2DViewer(host_, "View", 0, 100, 60);
    viewer_->ReframeOn(0, 50, 0, 30);
    swatches_ = new XAN2DCustomRep();
    // The order of adding gives the sub-element index that a pick reports, and a later primitive
    // lies over an earlier one.
    swatches_->AddGP(new XAN2DRectangleGP(1, 1, 5, 5, 1), Ink(1));
    swatches_->AddGP(new XAN2DRectangleGP(10, 1, 14, 5, 1), Ink(2));
    swatches_->AddGP(new XAN2DRectangleGP(12, 3, 20, 9, 1), Ink(3));
    viewer_->AddRep(swatches_);
    manipulator_ = new XANManipulator(host_, "Swatches", swatches_);
    // Only these two kinds are heard from the manipulator. An empty list after a drag on a swatch
    // therefore says nothing about other kinds it might raise.
    for (const char* kind : {XANManipulator::GetXANActivate(), XANManipulator::GetXANEdit()}) {
      Listen(manipulator_, kind, "manipulator");
    }
    for (const char* kind :
         {XANManipulator::GetXANActivate(), XANManipulator::GetXANBeginManipulate(),
          XANManipulator::GetXANManipulate(), XANManipulator::GetXANEndManipulate(),
          XANManipulator::GetXANEdit(), XANManipulator::GetXANHover()}) {
      Listen(viewer_->GetDefaultBackgroundIndicator(), kind, "indicator");
    }
  }
  // The host is deleted inside an event and before the swatches, because its viewer and
  // manipulator still use them. The swatches need their own Destroy call.
  void TearDown() override {
    XANApplication::Instance().RunEvent([this] { delete host_; });
    if (swatches_) swatches_->Destroy();
  }

  // Records each notification of one kind from a sender in heard_. The pick path and the
  // indication are not in the notification itself; they are asked of the sender while the callback
  // runs.
  void Listen(XANCommand* sender, const char* kind, const char* from) {
    host_->AddCallback(
        sender, kind,
        [this, from](XANCommand* s, XANNotification* n, XANClientData) {
          // The -1 values stay if the sender supplies no path or no indication, so a missing
          // object shows up in the comparison.
          Heard h{from, n->GetKind(), -1, -1, -1};
          // A background event has no path, so null is normal here. A path that is returned
          // carries a reference that this callback must release.
          if (auto* path = static_cast<XANRepPath*>(
                  s->SendCommandSpecificObject(XANRepPath::ClassName(), n))) {
            h.index = path->GetCurrentSubElement();
            EXPECT_EQ(path->GetRep(), swatches_);
            path->Release();
          }
          if (auto* indication = static_cast<XAN2DIndication*>(
                  s->SendCommandSpecificObject(XAN2DIndication::ClassName(), n))) {
            // The point is in the viewer's units and not in pixels: pixel 90, 50 arrives as 45,
            // 25.
            indication->GetPoint().GetCoord(h.x, h.y);
            h.button = indication->GetButton();
            h.modifiers = indication->GetModifiers();
            indication->Release();
          }
          heard_.push_back(h);
        },
        nullptr);
  }
  // Hands over the events and empties the list, so each check sees only what happened since the
  // one before.
  std::vector<Heard> Take() {
    std::vector<Heard> out;
    out.swap(heard_);
    return out;
  }

  XANDlgDialog* host_ = nullptr;
  XAN2DViewer* viewer_ = nullptr;
  XAN2DCustomRep* swatches_ = nullptr;
  XANManipulator* manipulator_ = nullptr;
  std::vector<Heard> heard_;
};

TEST_F(ViewerInput, AClickActivatesTheTopmostPrimitiveHitOrGoesToTheBackground) {
  XANInputDriver driver(host_);
  // Pixels are halved to get units. Pixel 26.5, 8.5 is 13.25, 4.25, which lies in swatches 1 and
  // 2, and 2 wins because it is on top. Pixel 22.5, 4.5 is 11.25, 2.25, which is above the start
  // of swatch 2 and so belongs to 1 alone.
  const struct {
    double px, py;
    int index;  // -1: a gap
  } cases[] = {
      {5, 5, 0},       {2.5, 2.5, 0},   {22.5, 4.5, 1}, {26.5, 8.5, 2},
      {36.5, 16.5, 2}, {14.5, 6.5, -1}, {90, 50, -1},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(driver.ClickAt("View", c.px, c.py));
    const double x = c.px / 2, y = c.py / 2;
    if (c.index >= 0) {
      EXPECT_EQ(Take(), (std::vector<Heard>{{"manipulator", "XANActivate", c.index, x, y}}))
          << "pixel " << c.px << ", " << c.py;
    } else {
      // A click on the background is a whole gesture without movement, so it begins and ends at
      // the same point and no manipulate event comes between.
      EXPECT_EQ(Take(), (std::vector<Heard>{{"indicator", "XANActivate", -1, x, y},
                                            {"indicator", "XANBeginManipulate", -1, x, y},
                                            {"indicator", "XANEndManipulate", -1, x, y}}))
          << "pixel " << c.px << ", " << c.py;
    }
  }
}

TEST_F(ViewerInput, ADoubleClickRaisesActivateThenEditOnASwatchAndAGestureThenEditElsewhere) {
  XANInputDriver driver(host_);
  ASSERT_TRUE(driver.DoubleClickAt("View", 22.5, 4.5));
  EXPECT_EQ(Take(), (std::vector<Heard>{{"manipulator", "XANActivate", 1, 11.25, 2.25},
                                        {"manipulator", "XANEdit", 1, 11.25, 2.25}}));
  // A window system's release after the double click is no gesture.
  ASSERT_TRUE(driver.Release("View", 22.5, 4.5));
  EXPECT_TRUE(Take().empty());
  ASSERT_TRUE(driver.DoubleClickAt("View", 14.5, 6.5));
  EXPECT_EQ(Take(), (std::vector<Heard>{{"indicator", "XANActivate", -1, 7.25, 3.25},
                                        {"indicator", "XANBeginManipulate", -1, 7.25, 3.25},
                                        {"indicator", "XANEndManipulate", -1, 7.25, 3.25},
                                        {"indicator", "XANEdit", -1, 7.25, 3.25}}));
  ASSERT_TRUE(driver.Release("View", 14.5, 6.5));
  EXPECT_TRUE(Take().empty());
}

TEST_F(ViewerInput, EveryEventOfAGestureCarriesItsPressButtonAndItsOwnModifiers) {
  XANInputDriver driver(host_);
  using B = XANMouseButton;
  for (B button : {B::Left, B::Middle, B::Right}) {
    // The press holds Alt, the drag Shift and Ctrl, and the release nothing, which gives modifiers
    // 4, 3 and 0. The button is remembered from the press: neither the drag nor the release names
    // one, yet their events report it.
    ASSERT_TRUE(driver.Press("View", 90, 50, button, XANModAlt));
    ASSERT_TRUE(driver.Drag("View", 80, 40, XANModShift | XANModCtrl));
    ASSERT_TRUE(driver.Release("View", 70, 30));
    EXPECT_EQ(Take(),
              (std::vector<Heard>{{"indicator", "XANActivate", -1, 45, 25, button, 4},
                                  {"indicator", "XANBeginManipulate", -1, 45, 25, button, 4},
                                  {"indicator", "XANManipulate", -1, 40, 20, button, 3},
                                  {"indicator", "XANEndManipulate", -1, 35, 15, button, 0}}))
        << "button " << static_cast<int>(button);
  }
  // Only the left button clicks a swatch; the others' gestures reach the background.
  ASSERT_TRUE(driver.ClickAt("View", 5, 5, B::Right, XANModShift));
  EXPECT_EQ(Take(),
            (std::vector<Heard>{{"indicator", "XANActivate", -1, 2.5, 2.5, B::Right, 1},
                                {"indicator", "XANBeginManipulate", -1, 2.5, 2.5, B::Right, 1},
                                {"indicator", "XANEndManipulate", -1, 2.5, 2.5, B::Right, 1}}));
  ASSERT_TRUE(driver.DoubleClickAt("View", 5, 5, B::Right));
  const std::vector<Heard> heard = Take();
  // Three events of the background gesture come first, so the edit is the fourth.
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[3], (Heard{"indicator", "XANEdit", -1, 2.5, 2.5, B::Right, 0}));
}

TEST_F(ViewerInput, ASecondButtonDuringAGestureNeitherStartsNorEndsOne) {
  XANInputDriver driver(host_);
  // Passing the viewer itself selects the driver's calls that take a viewer in place of a name.
  XANViewer* viewer = viewer_;
  using B = XANMouseButton;
  ASSERT_TRUE(driver.Press(viewer, 90, 50, B::Left, 0));
  ASSERT_TRUE(driver.Press(viewer, 80, 50, B::Right, 0));    // held down as well: ignored
  ASSERT_TRUE(driver.Release(viewer, 80, 50, B::Right, 0));  // not the gesture's button
  // The right button's press and release at 80, 50 leave no trace: the gesture still runs, and the
  // list below has no event at x 40.
  EXPECT_TRUE(viewer_->IsGestureRunning());
  ASSERT_TRUE(driver.Release(viewer, 70, 50, B::Left, 0));
  EXPECT_FALSE(viewer_->IsGestureRunning());
  EXPECT_EQ(Take(), (std::vector<Heard>{{"indicator", "XANActivate", -1, 45, 25},
                                        {"indicator", "XANBeginManipulate", -1, 45, 25},
                                        {"indicator", "XANEndManipulate", -1, 35, 25}}));
}

TEST_F(ViewerInput, PointerMovesAreHoversWithoutAGestureAndDragsPastTheJitterDistanceWithOne) {
  XANInputDriver driver(host_);
  XANViewer* viewer = viewer_;
  ASSERT_TRUE(driver.Move(viewer, 90, 50, XANModCtrl));
  ASSERT_TRUE(driver.Hover("View", 6.5, 6.5));  // over a swatch: still the background's
  EXPECT_EQ(Take(),
            (std::vector<Heard>{{"indicator", "XANHover", -1, 45, 25, XANMouseButton::None, 2},
                                {"indicator", "XANHover", -1, 3.25, 3.25, XANMouseButton::None}}));
  // A click on a swatch survives the jitter of the hand; a real move cancels it.
  ASSERT_TRUE(driver.Press(viewer, 5, 5, XANMouseButton::Left, 0));
  // The move stays within the jitter distance, so the click survives. It is then reported at the
  // release point, 3, 3, and not at the press point, 2.5, 2.5.
  ASSERT_TRUE(driver.Move(viewer, 6, 6, 0));  // 2 pixels away: jitter
  ASSERT_TRUE(driver.Hover("View", 6, 6));    // no hover during a gesture
  ASSERT_TRUE(driver.Release(viewer, 6, 6, XANMouseButton::Left, 0));
  EXPECT_EQ(Take(), (std::vector<Heard>{{"manipulator", "XANActivate", 0, 3, 3}}));
  ASSERT_TRUE(driver.Press(viewer, 5, 5, XANMouseButton::Left, 0));
  ASSERT_TRUE(driver.Move(viewer, 8, 5, 0));  // 3 pixels: a drag
  ASSERT_TRUE(driver.Release(viewer, 8, 5, XANMouseButton::Left, 0));
  // The cancelled click is not passed on to the background either, so nothing at all is heard.
  EXPECT_TRUE(Take().empty());
  // On the background the first move past the distance is the first drag; later ones all count.
  ASSERT_TRUE(driver.Press(viewer, 90, 50, XANMouseButton::Left, 0));
  // One pixel from the press is dropped as jitter. The move to 94 is four pixels away and becomes
  // the first drag, at 47. The move back to 90 is no distance from the press but still counts,
  // because the gesture is already dragging.
  ASSERT_TRUE(driver.Move(viewer, 91, 50, 0));
  ASSERT_TRUE(driver.Move(viewer, 94, 50, 0));
  ASSERT_TRUE(driver.Move(viewer, 90, 50, 0));
  ASSERT_TRUE(driver.Release(viewer, 90, 50, XANMouseButton::Left, 0));
  EXPECT_EQ(Take(), (std::vector<Heard>{{"indicator", "XANActivate", -1, 45, 25},
                                        {"indicator", "XANBeginManipulate", -1, 45, 25},
                                        {"indicator", "XANManipulate", -1, 47, 25},
                                        {"indicator", "XANManipulate", -1, 45, 25},
                                        {"indicator", "XANEndManipulate", -1, 45, 25}}));
  // A viewer that is hidden or gone takes nothing.
  viewer_->SetVisibility(4);
  EXPECT_FALSE(driver.Move(viewer, 90, 50, 0));
  EXPECT_FALSE(driver.Hover("View", 90, 50));
  EXPECT_FALSE(driver.Press(static_cast<XANViewer*>(nullptr), 1, 1, XANMouseButton::Left, 0));
}

TEST_F(ViewerInput, PressDragsAndReleaseReachTheBackgroundIndicatorInOrder) {
  XANInputDriver driver(host_);
  ASSERT_TRUE(driver.Press("View", 10.5, 40.5));
  ASSERT_TRUE(driver.Drag("View", 20, 41));
  ASSERT_TRUE(driver.Drag("View", 6.5, 6.5));          // over a swatch: still the same gesture
  // The path names the drawing area below the viewer, which leads to the same gesture. The point
  // is not clamped to the 100 by 60 area: -10, 70 arrives as -5, 35.
  ASSERT_TRUE(driver.Drag("View/BlackBox", -10, 70));  // outside the drawing area
  ASSERT_TRUE(driver.Release("View", 60.5, 50.5));
  EXPECT_EQ(Take(), (std::vector<Heard>{{"indicator", "XANActivate", -1, 5.25, 20.25},
                                        {"indicator", "XANBeginManipulate", -1, 5.25, 20.25},
                                        {"indicator", "XANManipulate", -1, 10, 20.5},
                                        {"indicator", "XANManipulate", -1, 3.25, 3.25},
                                        {"indicator", "XANManipulate", -1, -5, 35},
                                        {"indicator", "XANEndManipulate", -1, 30.25, 25.25}}));
  // Drags and releases with no press are no gesture.
  ASSERT_TRUE(driver.Drag("View", 20, 41));
  ASSERT_TRUE(driver.Release("View", 20, 41));
  EXPECT_TRUE(Take().empty());
}

TEST_F(ViewerInput, ADragFromASwatchIsNoClick) {
  XANInputDriver driver(host_);
  ASSERT_TRUE(driver.Press("View", 5, 5));
  // A single pixel is enough here. Unlike a Move, a Drag is not held back by the jitter distance,
  // so the click is lost at once.
  ASSERT_TRUE(driver.Drag("View", 6, 5));
  ASSERT_TRUE(driver.Release("View", 6, 5));
  EXPECT_TRUE(Take().empty());
}

TEST_F(ViewerInput, WithoutBackgroundIndicatorOrPickModeTheGestureGoesNowhere) {
  XANInputDriver driver(host_);
  // Switching the indicator off silences only the background. The click on the swatch below still
  // reaches the manipulator.
  viewer_->SetBackgroundIndicatorActive(0);
  ASSERT_TRUE(driver.ClickAt("View", 14.5, 6.5));
  EXPECT_TRUE(Take().empty());
  ASSERT_TRUE(driver.ClickAt("View", 5, 5));
  EXPECT_EQ(Take().size(), 1u);
  viewer_->SetBackgroundIndicatorActive(1);
  // A swatch that cannot be picked is treated as background, so the same pixel now gives the three
  // events of a background click.
  swatches_->SetPickMode(0);
  ASSERT_TRUE(driver.ClickAt("View", 5, 5));
  const std::vector<Heard> heard = Take();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].from, "indicator");
}

TEST_F(ViewerInput, TheIndicationOutlivesTheNotificationWhileHeld) {
  XAN2DIndication* kept = nullptr;
  host_->AddCallback(
      manipulator_, XANManipulator::GetXANActivate(),
      [&kept](XANCommand* s, XANNotification* n, XANClientData) {
        // This callback keeps its reference instead of releasing it, so the indication stays alive
        // after the click is over.
        kept = static_cast<XAN2DIndication*>(
            s->SendCommandSpecificObject(XAN2DIndication::ClassName(), n));
      },
      nullptr);
  XANInputDriver driver(host_);
  ASSERT_TRUE(driver.ClickAt("View", 5, 5));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetRefCount(), 1u);  // the notification is gone, this reference is ours
  EXPECT_EQ(kept->GetPoint().GetX(), 2.5);
  // The reference taken in the callback is given back here, after the last use.
  kept->Release();
}

TEST_F(ViewerInput, TheViewerHasADrawingAreaAndAnIndicatorAndTellsThePresenterWhenItDraws) {
  XANDlgBlackBox* area = viewer_->GetBlackBox();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetIdentifier(), "BlackBox");
  EXPECT_EQ(area->GetFather(), viewer_);
  EXPECT_STREQ(area->GetPresentationKind(), "DrawingArea");
  // The drawing area shows the inner viewer's own framebuffer, not a copy, so whatever is drawn
  // there is what the presenter gets.
  EXPECT_EQ(area->GetFramebuffer(), viewer_->GetMainViewer()->GetFramebuffer());
  EXPECT_EQ(viewer_->GetDefaultBackgroundIndicator()->GetIdentifier(), "BackgroundIndicator");
  EXPECT_EQ(viewer_->GetDefaultBackgroundIndicator()->GetFather(), viewer_);
  EXPECT_EQ(viewer_->GetWidth(), 100);
  EXPECT_EQ(viewer_->GetHeight(), 60);

  // Collects only framebuffer changes, so other changes reported meanwhile do not disturb the
  // comparison.
  struct Observer : XANChangeObserver {
    void OnDialogChanged(XANDialog* object, XANChange what) override {
      if (what == XANChange::Framebuffer) changed.push_back(object);
    }
    std::vector<XANDialog*> changed;
  } observer;
  XANApplication::Instance().AddObserver(&observer);
  viewer_->SetColorMap(1, 255, 0, 0);
  viewer_->Draw();
  // The observer is a local object and the application outlives it, so it must be removed before
  // the test ends.
  XANApplication::Instance().RemoveObserver(&observer);
  // One draw gives one report, and it names the drawing area rather than the viewer around it.
  EXPECT_EQ(observer.changed, std::vector<XANDialog*>{area});
  EXPECT_EQ(Pixel(area->GetFramebuffer(), 5, 5), kRed);
}

TEST_F(ViewerInput, BaseLayoutPutsIconFramesAboveTheDrawingArea) {
  XANDlgFrame* tools = nullptr;
  XANDlgFrame* more = nullptr;
  {
    XANEventScope scope;
    tools = new XANDlgFrame(viewer_, "Tools", 0x40000);
    more = new XANDlgFrame(viewer_, "More", 0x40000);
  }
  viewer_->AddIconFrame(tools);
  viewer_->AddIconFrame(more);
  viewer_->AddIconFrame(tools);  // once only
  // The second adding of the same frame is ignored, so the count stays at two.
  EXPECT_EQ(viewer_->GetIconFrameCount(), 2);
  viewer_->UpdateLayout();
  viewer_->UpdateLayout();  // laying out again replaces, never adds
  // Icon frames share row 1 in the order they were added, one column each, and the drawing area
  // takes row 2 from column 1.
  const struct {
    XANDialog* child;
    int row, column;
  } cases[] = {{tools, 1, 1}, {more, 1, 2}, {viewer_->GetBlackBox(), 2, 1}};
  for (const auto& c : cases) {
    int line = 0, kind = 0;
    ASSERT_TRUE(viewer_->GetRow(c.child, line, kind));
    EXPECT_EQ(line, c.row) << c.child->GetIdentifier().c_str();
    ASSERT_TRUE(viewer_->GetColumn(c.child, line, kind));
    EXPECT_EQ(line, c.column) << c.child->GetIdentifier().c_str();
  }
  // The drawing area has one attachment for each of its sides. After two layouts there would be
  // eight if the second added to the first.
  int boxAttachments = 0;
  for (const XANAttachment& a : viewer_->GetAttachments()) {
    boxAttachments += a.child == viewer_->GetBlackBox() ? 1 : 0;
  }
  EXPECT_EQ(boxAttachments, 4);  // from row 2 to line 3 and from column 1 to line 3
  XANApplication::Instance().RunEvent([more] { delete more; });
  // A deleted frame must no longer be handed out, and the layout that follows has to work without
  // it.
  EXPECT_EQ(viewer_->GetIconFrame(1), nullptr);
  viewer_->UpdateLayout();
}

TEST_F(ViewerInput, BaseReframeFitsTheBoundingElementsAndZoomsHalveOrDoubleTheWindow) {
  // This representation lives on the stack while the viewer lasts until TearDown, so it has to be
  // removed at the end of the test.
  XAN2DRep framed;
  framed.SetBoundingElement(XAN2DBoundingBox(10, 30, -5, 5));
  viewer_->AddRep(&framed);
  viewer_->Reframe();  // the swatches have no bounding element: only `framed` counts
  double xmin, xmax, ymin, ymax;
  viewer_->GetMainViewer()->GetFrame(xmin, xmax, ymin, ymax);
  // The box is taken over exactly, although its 2 to 1 shape differs from the viewer's 100 by 60.
  EXPECT_EQ((std::vector<double>{xmin, xmax, ymin, ymax}), (std::vector<double>{10, 30, -5, 5}));
  // Zooming keeps the centre at 20, 0. The width goes from 20 to 10, giving 15 to 25, and the two
  // steps outwards then double it to 20 and 40, giving 0 to 40.
  viewer_->ZoomIn();
  viewer_->GetMainViewer()->GetFrame(xmin, xmax, ymin, ymax);
  EXPECT_EQ((std::vector<double>{xmin, xmax, ymin, ymax}),
            (std::vector<double>{15, 25, -2.5, 2.5}));
  viewer_->ZoomOut();
  viewer_->ZoomOut();
  viewer_->GetMainViewer()->GetFrame(xmin, xmax, ymin, ymax);
  EXPECT_EQ((std::vector<double>{xmin, xmax, ymin, ymax}), (std::vector<double>{0, 40, -10, 10}));
  viewer_->RemoveRep(&framed);
}

// A viewer that records the keys it interprets.
class KeyViewer : public XAN2DViewer {
 public:
  using XAN2DViewer::XAN2DViewer;
  // Checks that the name, the notification and the event agree, stores a copy of the event, and
  // then lets the base class handle the key as usual. A failed assertion leaves only this method,
  // so the base call is then skipped.
  void InterpretKeybdEvent(const char* eventName, XANKeybdEvent* data,
                           XANNotification* notification, XANClientData clientData,
                           int flags) override {
    ASSERT_NE(data, nullptr);
    ASSERT_NE(notification, nullptr);
    EXPECT_STREQ(eventName, "XANKeybdEvent");
    EXPECT_STREQ(notification->GetKind(), "XANKeybdEvent");
    EXPECT_EQ(notification->GetKeybdEvent(), data);
    EXPECT_EQ(clientData, nullptr);
    EXPECT_EQ(flags, 0);
    events.push_back(*data);
    XAN2DViewer::InterpretKeybdEvent(eventName, data, notification, clientData, flags);
  }
  std::vector<XANKeybdEvent> events;
};

TEST_F(ViewerInput, KeysReachInterpretKeybdEventAsEvents) {
  KeyViewer* keys = nullptr;
  {
    XANEventScope scope;
    // The viewer is created under the host and goes with it in TearDown.
    keys = new KeyViewer(host_, "Keys", 0, 20, 20);
  }
  XANInputDriver driver(host_);
  ASSERT_TRUE(driver.Key("Keys", XANKeybdEvent::kLeft, XANKeybdEvent::kShift));
  // Addressing the drawing area reaches the same viewer as addressing the viewer by name. The last
  // argument makes this an auto-repeat rather than a first press.
  ASSERT_TRUE(driver.Key("Keys/BlackBox", XANKeybdEvent::kZoomIn, XANKeybdEvent::kCtrl, true));
  ASSERT_EQ(keys->events.size(), 2u);
  const XANKeybdEvent& first = keys->events[0];
  EXPECT_EQ(first.GetKey(), XANKeybdEvent::kLeft);
  EXPECT_EQ(first.GetModifier(), XANKeybdEvent::kShift);
  EXPECT_EQ(first.GetType(), 1u);
  // The fourth value is a set of phase bits: a first press carries 3 and a repeat 2. A template
  // asking for 1 therefore matches first presses alone, and one asking for 2 matches both.
  EXPECT_EQ(first.GetFourth(), 3u);
  // The & operator answers whether an event fits a template. Key modifiers are numbered
  // differently from pointer modifiers: Shift is 2 and Ctrl is 1 here, while the pointer tests
  // expect 1 for Shift and 2 for Ctrl.
  EXPECT_TRUE(first & XANKeybdEvent(XANKeybdEvent::kLeft, 2, 1, 1));
  EXPECT_EQ(keys->events[1].GetKey(), XANKeybdEvent::kZoomIn);
  EXPECT_EQ(keys->events[1].GetFourth(), 2u);
  EXPECT_FALSE(keys->events[1] & XANKeybdEvent(XANKeybdEvent::kZoomIn, 1, 1, 1));
  EXPECT_TRUE(keys->events[1] & XANKeybdEvent(XANKeybdEvent::kZoomIn, 1, 1, 2));
}

TEST(ViewerKeys, TemplatesMatchOnlyTheirKeyModifierTypeAndPhase) {
  using E = XANKeybdEvent;
  // The constructor takes key, modifier, type and phase. The first three must be equal, while the
  // phases need only one common bit: 3 and 2 share one, 2 and 1 do not, and 0 shares none with any
  // template.
  const struct {
    E event;
    E pattern;
    bool match;
    const char* why;
  } cases[] = {
      {E(E::kLeft, 0, 1, 3), E(E::kLeft, 0, 1, 2), true, "first press, any-press template"},
      {E(E::kLeft, 0, 1, 2), E(E::kLeft, 0, 1, 2), true, "auto-repeat, any-press template"},
      {E(E::kLeft, 2, 1, 3), E(E::kLeft, 2, 1, 1), true, "first press, first-press template"},
      {E(E::kLeft, 2, 1, 2), E(E::kLeft, 2, 1, 1), false, "auto-repeat, first-press template"},
      {E(E::kLeft, 2, 1, 3), E(E::kLeft, 0, 1, 2), false, "other modifier"},
      {E(E::kLeft, 1, 1, 3), E(E::kLeft, 2, 1, 1), false, "Ctrl is not Shift"},
      {E(E::kRight, 0, 1, 3), E(E::kLeft, 0, 1, 2), false, "other key"},
      {E(E::kLeft, 0, 2, 3), E(E::kLeft, 0, 1, 2), false, "a release"},
      {E(E::kZoomOut, 1, 1, 3), E(E::kZoomOut, 1, 1, 2), true, "zoom-out jump"},
      {E(E::kUp, 0, 1, 0), E(E::kUp, 0, 1, 3), false, "no phase bit"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.event & c.pattern, c.match) << c.why;
    // The match is symmetric, so callers may put the event and the template on either side.
    EXPECT_EQ(c.pattern & c.event, c.match) << c.why << " (reversed)";
  }
}

}  // namespace
