// The tools with the mouse's buttons and the modifier keys, as a user meets them through the
// driver: the right button's colours, Alt's quick pick, Shift's constraints and straight
// strokes, Escape and the double click that end a shape or a chain, the tool letters and the
// colour keys. Every tool of the table is tried where the behaviour is every tool's.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/XANMMediaImageToolTable.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "panels/XANMMediaImageDlgFrmToolBar.h"
#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgRadioButton.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "tests/support/EditorHost.h"
#include "tests/support/ZoomedEditorTest.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {

constexpr unsigned int kWhite = Rgba(255, 255, 255);
constexpr unsigned int kBlack = Rgba(0, 0, 0);
constexpr unsigned int kGrey = Rgba(127, 127, 127);  // the default secondary colour
constexpr unsigned int kOrange = Rgba(250, 120, 10);
constexpr int kWidth = 40;
constexpr int kHeight = 30;
constexpr XANMouseButton kLeft = XANMouseButton::Left;
constexpr XANMouseButton kRight = XANMouseButton::Right;

// An editor on a white 40 x 30 picture with one orange pixel at (6, 6), at the zoom of the
// parameter (1:1, 3:1, 1:2; points are even so that a reduced view reaches them).
class ToolGesturesTest : public ZoomedEditorTest {
 protected:
  void SetUp() override {
    ZoomedEditorTest::SetUp();
    original_ = MakeFilledPicture(kWidth, kHeight, XANPixelImage::kRGBA, kWhite);
    ASSERT_NE(original_, nullptr);
    XANMMIHelperRGBA(original_).Plot(6, 6, kOrange);
    ASSERT_NE(Host().Launch(*original_), nullptr);
    Host().SetZoom(GetParam());
    ASSERT_EQ(Host().Viewer()->GetZoomFactor(), GetParam());
  }
  bool Marked() { return Host().Title().back() == '*'; }
  // Press, one drag and release with one button and modifiers.
  void Gesture(int x0, int y0, int x1, int y1, XANMouseButton button = kLeft,
               unsigned modifiers = 0) {
    ASSERT_TRUE(Host().PressAt(x0, y0, button, modifiers));
    ASSERT_TRUE(Host().DragTo((x0 + x1) / 2, (y0 + y1) / 2, modifiers));
    ASSERT_TRUE(Host().ReleaseAt(x1, y1, modifiers));
  }
  XANMMediaImageDlgFrmDrawingColors* Colors() { return Host().Frame()->GetDrawingColors(); }
  unsigned int Slot(int slot) {
    int r = 0, g = 0, b = 0;
    if (slot == 0) Colors()->GetPrimaryColor(r, g, b);
    if (slot == 1) Colors()->GetSecondaryColor(r, g, b);
    return Rgba(r, g, b);
  }
  void Restart() {
    XANApplication::Instance().RunEvent([&] { Host().Frame()->InstallImage(original_); });
    Host().SetZoom(GetParam());
  }
};

// What each family does at each moment of a plain gesture, for every tool of the table: pens
// and sprays draw at the press, shapes and chains only preview until the release, a one-shot
// tool acts at the release only, Pick never changes the picture.
TEST_P(ToolGesturesTest, EachFamilyDrawsAtItsMomentsOfAPlainGesture) {
  for (int i = 0; i < XANMMediaImageToolTable::Count(); ++i) {
    const XANMMediaImageTool* tool = XANMMediaImageToolTable::At(i);
    if (!tool->offered) continue;
    SCOPED_TRACE(tool->identifier);
    Restart();
    ASSERT_TRUE(Host().Key('D'));  // Pick took white: black to draw with again
    ASSERT_TRUE(Choose((std::string("EditMode/") + tool->identifier).c_str()));
    const ToolFamily family = tool->family;
    const bool pen = family == ToolFamily::Pen || family == ToolFamily::Spray;
    const bool shape = family == ToolFamily::DragShape || family == ToolFamily::Chain;
    ASSERT_TRUE(Host().PressAt(10, 10));
    EXPECT_EQ(SamePixels(Working(), original_), !pen) << "after the press";
    ASSERT_TRUE(Host().DragTo(30, 24));
    EXPECT_EQ(SamePixels(Working(), original_), !pen) << "after the drag";
    if (shape) {
      EXPECT_FALSE(SamePixels(Host().Frame()->GetPreviewImage(), original_));  // a preview
    }
    ASSERT_TRUE(Host().ReleaseAt(30, 24));
    const bool still = family == ToolFamily::Pick || family == ToolFamily::Select;
    EXPECT_EQ(SamePixels(Working(), original_), still) << "after release";
  }
}

// Every drawing tool draws with the secondary colour under the right button; closed shapes
// fill with the primary one.
TEST_P(ToolGesturesTest, TheRightButtonDrawsWithTheSecondaryColourWithEveryTool) {
  ASSERT_TRUE(Choose("EditMode/Rect"));
  ASSERT_TRUE(Choose("Both"));  // Rect and Ellipse: outline and interior both visible
  for (int i = 0; i < XANMMediaImageToolTable::Count(); ++i) {
    const XANMMediaImageTool* tool = XANMMediaImageToolTable::At(i);
    if (!tool->offered || !tool->render) continue;
    SCOPED_TRACE(tool->identifier);
    Restart();
    ASSERT_TRUE(Choose((std::string("EditMode/") + tool->identifier).c_str()));
    Gesture(10, 10, 30, 24, kRight);
    EXPECT_GT(CountPixels(Working(), kGrey), 0);
    if (tool->subFrame == ToolSubFrame::FillModes) {
      EXPECT_EQ(PixelAt(Working(), 20, 17), kBlack);  // the interior
    } else {
      EXPECT_EQ(CountPixels(Working(), kBlack), 0);
    }
    EXPECT_TRUE(Marked());
  }
  // The right button with Pick sets the secondary colour, the left one the selected one.
  Restart();
  ASSERT_TRUE(Choose("Pick"));
  ASSERT_TRUE(Host().ClickAt(6, 6, kRight));
  EXPECT_EQ(Slot(1), kOrange);
  EXPECT_EQ(Slot(0), kBlack);
  // The middle button is the view's: no tool draws with it.
  ASSERT_TRUE(Choose("Brush"));
  Gesture(10, 10, 30, 24, XANMouseButton::Middle);
  EXPECT_TRUE(SamePixels(Working(), original_));
}

// Alt+click picks into the primary colour (Alt+right: the secondary) whatever the tool, and
// leaves the tool, the picture and the title as they were.
TEST_P(ToolGesturesTest, AltClickPicksFromEveryToolAndKeepsTheTool) {
  for (int i = 0; i < XANMMediaImageToolTable::Count(); ++i) {
    const XANMMediaImageTool* tool = XANMMediaImageToolTable::At(i);
    if (!tool->offered) continue;
    SCOPED_TRACE(tool->identifier);
    Restart();
    XANApplication::Instance().RunEvent([&] { Colors()->RestoreDefaultColors(); });
    const std::string title = Host().Title();
    ASSERT_TRUE(Choose((std::string("EditMode/") + tool->identifier).c_str()));
    ASSERT_TRUE(Host().PressAt(20, 20, kLeft, XANModAlt));
    ASSERT_TRUE(Host().DragTo(6, 6, XANModAlt));  // dragged onto the orange pixel
    ASSERT_TRUE(Host().ReleaseAt(30, 6, XANModAlt));
    EXPECT_EQ(Slot(0), kOrange);
    EXPECT_EQ(Slot(1), kGrey);
    ASSERT_TRUE(Host().ClickAt(20, 20, kRight, XANModAlt));
    EXPECT_EQ(Slot(1), kWhite);
    EXPECT_TRUE(SamePixels(Working(), original_));
    EXPECT_EQ(Host().Title(), title);
    EXPECT_EQ(Host().Frame()->GetActiveMode(), tool->mode);
    EXPECT_EQ(Shown(20, 20), kWhite);
  }
}

struct ConstraintCase {
  const char* tool;
  int x1, y1;  // dragged to, from (16, 12)
  int ex, ey;  // the point the shape ends at
};

// Shift snaps lines to 45 degrees and makes squares and circles, in the preview and in the
// commit, from the press point in the drag's direction.
TEST_P(ToolGesturesTest, ShiftSnapsLinesToFortyFiveDegreesAndMakesSquaresAndCircles) {
  const ConstraintCase cases[] = {
      {"Line", 36, 16, 36, 12},     // shallow: horizontal
      {"Line", 18, 28, 16, 28},     // steep: vertical
      {"Line", 28, 22, 28, 24},     // near the diagonal: on it, as long as the longer side
      {"Line", 4, 2, 4, 0},         // down to the left
      {"MultiLine", 2, 14, 2, 12},  // leftwards
      {"Rect", 26, 16, 26, 22},     // wider than tall: a square as wide
      {"Rect", 12, 0, 4, 0},        // down to the left, taller than wide
      {"Ellipse", 10, 20, 8, 20},   // a circle in the box of the square
      {"Ellipse", 24, 12, 24, 20},  // a zero-height drag becomes a circle upwards
  };
  for (const ConstraintCase& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " to " + std::to_string(c.x1) + "," + std::to_string(c.y1));
    Restart();
    ASSERT_TRUE(Choose((std::string("EditMode/") + c.tool).c_str()));
    ASSERT_TRUE(Host().PressAt(16, 12));
    ASSERT_TRUE(Host().DragTo(c.x1, c.y1, XANModShift));
    XANMMIHelperRGBA expected = Expected();
    const std::string tool = c.tool;
    if (tool == "Line" || tool == "MultiLine") {
      expected.Line(16, 12, c.ex, c.ey, kBlack, XANMMIPoint1);
    } else if (tool == "Rect") {
      XANMMIRectangle2DP r;
      r.x0 = 16, r.y0 = 12, r.x1 = c.ex, r.y1 = c.ey, r.color = kBlack;
      expected.Draw(r);
    } else {
      expected.Ellipse((16 + c.ex) / 2, (12 + c.ey) / 2, std::abs(16 - c.ex) / 2,
                       std::abs(12 - c.ey) / 2, kBlack, 0);
    }
    EXPECT_EQ(Shown(c.ex, c.ey), PixelAt(expected_, c.ex, c.ey));  // the preview
    ASSERT_TRUE(Host().ReleaseAt(c.x1, c.y1, XANModShift));
    EXPECT_TRUE(SamePixels(Working(), expected_));
  }
  // Without Shift at the release the shape follows the pointer again.
  Restart();
  ASSERT_TRUE(Choose("EditMode/Line"));
  ASSERT_TRUE(Host().PressAt(16, 12));
  ASSERT_TRUE(Host().DragTo(36, 16, XANModShift));
  ASSERT_TRUE(Host().ReleaseAt(36, 16));
  Expected().Line(16, 12, 36, 16, kBlack, XANMMIPoint1);
  EXPECT_TRUE(SamePixels(Working(), expected_));
}

// Shift+click with Brush or Aero draws a straight stroke from where the last stroke ended.
TEST_P(ToolGesturesTest, ShiftClickDrawsAStraightStrokeFromTheLastStrokesEnd) {
  for (const char* name : {"Brush", "Aero"}) {
    SCOPED_TRACE(name);
    Restart();
    ASSERT_TRUE(Choose((std::string("EditMode/") + name).c_str()));
    const int brush = std::string(name) == "Brush" ? XANMMIPoint1 : XANMMIAirbrush;
    Gesture(4, 4, 12, 4);
    ASSERT_TRUE(Host().ClickAt(30, 20, kLeft, XANModShift));
    XANMMIHelperRGBA expected = Expected();
    if (brush == XANMMIPoint1) {
      expected.Brush(4, 4, kBlack, brush);
      expected.Line(4, 4, 8, 4, kBlack, brush);
      expected.Line(8, 4, 12, 4, kBlack, brush);
      expected.Line(12, 4, 30, 20, kBlack, brush);
      expected.Line(30, 20, 30, 20, kBlack, brush);  // the release of the click
    } else {
      expected.Brush(4, 4, kBlack, brush);
      expected.Brush(8, 4, kBlack, brush);
      expected.Line(12, 4, 30, 20, kBlack, brush);  // from the release, which adds no print
    }
    EXPECT_TRUE(SamePixels(Working(), expected_));
  }
  // On a new picture there is no last stroke: Shift+click is a plain click.
  Restart();
  ASSERT_TRUE(Choose("EditMode/Brush"));
  ASSERT_TRUE(Host().ClickAt(30, 20, kLeft, XANModShift));
  EXPECT_EQ(CountPixels(Working(), kBlack), 1);
}

// Escape during a shape's drag: the picture is as before the press, nothing is marked, and
// the rest of the gesture draws nothing.
TEST_P(ToolGesturesTest, EscapeCancelsAShapeInProgress) {
  for (const char* name : {"Line", "Rect", "Ellipse"}) {
    SCOPED_TRACE(name);
    Restart();
    ASSERT_TRUE(Choose((std::string("EditMode/") + name).c_str()));
    ASSERT_TRUE(Host().PressAt(10, 10));
    ASSERT_TRUE(Host().DragTo(30, 20));
    ASSERT_TRUE(Host().Key(XANKeybdEvent::kEscape));
    EXPECT_EQ(Shown(10, 10), kWhite);
    EXPECT_EQ(Shown(30, 20), kWhite);
    ASSERT_TRUE(Host().DragTo(20, 24));
    ASSERT_TRUE(Host().ReleaseAt(20, 24));
    EXPECT_TRUE(SamePixels(Working(), original_));
    EXPECT_EQ(Shown(20, 24), kWhite);
    EXPECT_FALSE(Marked());
  }
  // A pen's stroke is drawn as it goes: Escape takes nothing back.
  ASSERT_TRUE(Choose("EditMode/Brush"));
  ASSERT_TRUE(Host().PressAt(10, 10));
  ASSERT_TRUE(Host().Key(XANKeybdEvent::kEscape));
  ASSERT_TRUE(Host().ReleaseAt(14, 10));
  EXPECT_EQ(PixelAt(Working(), 14, 10), kBlack);
}

// After a MultiLine segment the next one follows the pointer; Escape or a double click ends
// the chain (committed segments stay), and the next press starts a new one.
TEST_P(ToolGesturesTest, EscapeOrADoubleClickEndsAMultiLineChain) {
  ASSERT_TRUE(Choose("EditMode/MultiLine"));
  Gesture(4, 4, 20, 4);
  ASSERT_TRUE(Host().HoverAt(20, 20, XANModShift));  // hovers are constrained too
  EXPECT_EQ(Shown(20, 12), kBlack);
  ASSERT_TRUE(Host().PressAt(30, 24));  // previews 20,4 - 30,24 only
  ASSERT_TRUE(Host().Key(XANKeybdEvent::kEscape));
  EXPECT_EQ(Shown(24, 12), kWhite);
  ASSERT_TRUE(Host().ReleaseAt(30, 24));
  XANMMIHelperRGBA expected = Expected();
  expected.Line(4, 4, 20, 4, kBlack, XANMMIPoint1);
  EXPECT_TRUE(SamePixels(Working(), expected_));
  ASSERT_TRUE(Host().HoverAt(30, 10));
  EXPECT_EQ(Shown(26, 6), kWhite);  // the chain is over: nothing follows the pointer

  // A new chain; Escape between clicks ends it too.
  Gesture(4, 10, 10, 10);
  ASSERT_TRUE(Host().HoverAt(10, 20));
  ASSERT_TRUE(Host().Key(XANKeybdEvent::kEscape));
  EXPECT_EQ(Shown(10, 14), kWhite);
  expected.Line(4, 10, 10, 10, kBlack, XANMMIPoint1);
  EXPECT_TRUE(SamePixels(Working(), expected_));

  // A double click commits the segment to it and ends the chain.
  Gesture(2, 26, 12, 26);
  ASSERT_TRUE(Host().DoubleClickAt(12, 16));
  expected.Line(2, 26, 12, 26, kBlack, XANMMIPoint1);
  expected.Line(12, 26, 12, 16, kBlack, XANMMIPoint1);
  EXPECT_TRUE(SamePixels(Working(), expected_));
  ASSERT_TRUE(Host().HoverAt(30, 16));
  EXPECT_EQ(Shown(20, 16), kWhite);
  Gesture(30, 2, 36, 2);  // starts afresh, not from 12, 16
  expected.Line(30, 2, 36, 2, kBlack, XANMMIPoint1);
  EXPECT_TRUE(SamePixels(Working(), expected_));
}

// The Eraser sets pixels to transparent (all four bytes 0) with each of the twelve brush
// footprints, prints at the press and strokes continuously; the right button paints the
// secondary colour instead.
TEST_P(ToolGesturesTest, TheEraserClearsToTransparentWithEveryBrush) {
  ASSERT_TRUE(Choose("EditMode/Eraser"));
  static const char* const kBrushes[] = {"Point1",  "Point2",  "Point3", "Square1",
                                         "Square2", "Square3", "Line1",  "Line2",
                                         "Line3",   "Line4",   "Line5",  "Line6"};
  for (int brush = 0; brush < 12; ++brush) {
    SCOPED_TRACE(kBrushes[brush]);
    Restart();
    ASSERT_TRUE(Choose(kBrushes[brush]));
    ASSERT_TRUE(Host().ClickAt(20, 14));
    XANMMIHelperRGBA expected = Expected();
    expected.Brush(20, 14, 0u, brush);
    expected.Line(20, 14, 20, 14, 0u, brush);
    EXPECT_TRUE(SamePixels(Working(), expected_));
    EXPECT_GT(CountPixels(Working(), 0u), 0);
    EXPECT_NE(Shown(20, 14), kWhite);
    EXPECT_TRUE(Marked());
  }
  Restart();
  ASSERT_TRUE(Choose("Point1"));
  Gesture(4, 4, 30, 4);
  Gesture(4, 10, 30, 10, kRight);
  XANMMIHelperRGBA expected = Expected();
  expected.Line(4, 4, 30, 4, 0u, XANMMIPoint1);
  expected.Line(4, 10, 30, 10, kGrey, XANMMIPoint1);
  EXPECT_TRUE(SamePixels(Working(), expected_));
  EXPECT_EQ(PixelAt(Working(), 17, 4), 0u);
}

INSTANTIATE_TEST_SUITE_P(Zooms, ToolGesturesTest, ::testing::Values(1, 3, -2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param > 0 ? "Magnified" + std::to_string(info.param)
                                                 : "Reduced" + std::to_string(-info.param);
                         });

// The snap's edges lie at 22.5 degrees from an axis; far points stay in the int range.
TEST(ToolConstraintTest, LinesSnapAtTwentyTwoAndAHalfDegreesAndSquaresFollowTheLongerSide) {
  const struct {
    ToolConstraint constraint;
    int x1, y1, ex, ey;
  } cases[] = {
      {ToolConstraint::Angle45, 100, 41, 100, 0},     // tan 22.5 = 0.414...: still horizontal
      {ToolConstraint::Angle45, 100, 42, 100, 100},   // past it: the diagonal
      {ToolConstraint::Angle45, -41, -100, 0, -100},  // still vertical
      {ToolConstraint::Angle45, -42, 100, -100, 100},
      {ToolConstraint::Angle45, 0, 0, 0, 0},
      {ToolConstraint::Square, 3, -7, 7, -7},
      {ToolConstraint::Square, 0, 0, 0, 0},
      {ToolConstraint::None, 3, -7, 3, -7},
      {ToolConstraint::Square, INT_MAX, INT_MIN, INT_MAX, INT_MIN},
  };
  for (const auto& c : cases) {
    int x = c.x1, y = c.y1;
    XANMMediaImageToolTable::Constrain(c.constraint, 0, 0, x, y);
    EXPECT_EQ(x, c.ex) << c.x1 << "," << c.y1;
    EXPECT_EQ(y, c.ey) << c.x1 << "," << c.y1;
  }
}

// Each tool's letter chooses it as a click on its button does; X swaps the drawing colours
// and D restores black and grey; a letter during a gesture leaves the gesture's tool.
TEST_F(EditorHostTest, TheToolLettersAndTheColourKeys) {
  XANPixelImage* white = MakeFilledPicture(kWidth, kHeight, XANPixelImage::kRGBA, kWhite);
  ASSERT_NE(Host().Launch(*white), nullptr);
  white->Release();
  XANMMediaImageDlgFrmEdit* frame = Host().Frame();
  for (int i = XANMMediaImageToolTable::Count() - 1; i >= 0; --i) {
    const XANMMediaImageTool* tool = XANMMediaImageToolTable::At(i);
    if (!tool->offered) continue;
    SCOPED_TRACE(tool->identifier);
    ASSERT_TRUE(Host().Key(static_cast<unsigned long>(tool->key)));
    EXPECT_EQ(frame->GetActiveMode(), tool->mode);
    EXPECT_EQ(frame->GetToolBar()->GetEditModeButton(i)->GetState(), XANDlgRadioButton::kSelected);
  }
  // With Ctrl the letter is not the tool's.
  ASSERT_TRUE(Host().Key('L', XANKeybdEvent::kCtrl));
  EXPECT_EQ(frame->GetActiveMode(), EditMode::Pick);

  ASSERT_TRUE(Host().Key('L'));
  ASSERT_TRUE(Host().PressAt(4, 4));
  ASSERT_TRUE(Host().Key('R'));
  ASSERT_TRUE(Host().ReleaseAt(20, 4));
  EXPECT_EQ(frame->GetActiveMode(), EditMode::Line);
  EXPECT_EQ(PixelAt(Host().WorkingPicture(), 12, 4), kBlack);
  EXPECT_EQ(PixelAt(Host().WorkingPicture(), 12, 5), kWhite);

  XANMMediaImageDlgFrmDrawingColors* colors = frame->GetDrawingColors();
  auto slot = [colors](int s) {
    int r = 0, g = 0, b = 0;
    if (s == 0) colors->GetPrimaryColor(r, g, b);
    if (s == 1) colors->GetSecondaryColor(r, g, b);
    return Rgba(r, g, b);
  };
  ASSERT_TRUE(Host().Key('X'));
  EXPECT_EQ(slot(0), kGrey);
  EXPECT_EQ(slot(1), kBlack);
  ASSERT_TRUE(Host().Driver().Key("Editor/Frame/Viewer", 'X', 0, true));  // held: once only
  EXPECT_EQ(slot(0), kGrey);
  XANApplication::Instance().RunEvent([&] { colors->SetSlotColor(1, 1, 2, 3); });
  ASSERT_TRUE(Host().Key('D'));
  EXPECT_EQ(slot(0), kBlack);
  EXPECT_EQ(slot(1), kGrey);
  // The viewer's keys keep their meaning.
  const int zoom = Host().Viewer()->GetZoomFactor();
  ASSERT_TRUE(Host().Key(XANKeybdEvent::kZoomIn));
  EXPECT_EQ(Host().Viewer()->GetZoomFactor(), zoom + 1);
}

}  // namespace
