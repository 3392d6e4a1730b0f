// The tool bar as the user works it: radio-button clicks land in the edit frame's fields
// through the four links.

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "panels/XANMMediaImageDlgFrmToolBar.h"
#include "platform/toolkit/XANDlgRadioButton.h"
#include "tests/module/panels_TestSupport.h"

namespace {

using namespace panels_test;

// The edit frame's side of the link contract: its four fields, linked right after the tool
// bar is made, then the tool bar's current values copied in.
struct EditFrameSide {
  // The fields start at -1, which matches no real mode, fill or brush, so a test can tell a field
  // that was never written from one that holds the first choice, 0.
  // BeforeLinkingChoicesChangeOnlyTheToolBar relies on this.
  EditMode ActiveMode = static_cast<EditMode>(-1);
  unsigned char ToolChanged = 0;
  FillMode FillStyle = static_cast<FillMode>(-1);
  std::int32_t BrushShape = -1;

  // The bar keeps the addresses of this object's fields and writes later choices through them, so
  // this object has to stay in place while the bar is in use. Setting the links does not carry
  // over choices already made, hence the three copies. ToolChanged gets no copy: linking by itself
  // is no tool change, and the flag stays 0.
  void Link(XANMMediaImageDlgFrmToolBar* toolBar) {
    toolBar->EditModeLink = &ActiveMode;
    toolBar->ToolChangedLink = &ToolChanged;
    toolBar->FillModeLink = &FillStyle;
    toolBar->BrushLink = &BrushShape;
    ActiveMode = toolBar->CurrentEditMode;
    FillStyle = toolBar->CurrentFillMode;
    BrushShape = toolBar->CurrentBrush;
  }
};

constexpr int kShown = 2;
constexpr int kHidden = 4;

class PanelsToolBarTest : public PanelsFixture {
 protected:
  // The base SetUp comes first because Host() is null until it has made the window. The nothrow
  // new gives null when memory runs out, so the assertion reports the failure.
  void SetUp() override {
    PanelsFixture::SetUp();
    InEvent([this] { toolBar_ = new (std::nothrow) XANMMediaImageDlgFrmToolBar(Host()); });
    ASSERT_NE(toolBar_, nullptr);
  }
  // Kept out of SetUp so that a test can work the bar while it has no links.
  void Link() { frame_.Link(toolBar_); }
  // The path is relative to the bar, as in "EditMode/Line". The result is false when the click
  // could not be made, which the test of the text tool expects.
  bool Choose(const std::string& path) { return Driver().Click(("Host/ToolBar/" + path).c_str()); }
  int BrushesVisibility() const { return toolBar_->GetBrushFrame()->GetVisibility(); }
  int FillModesVisibility() const { return toolBar_->GetFillModeFrame()->GetVisibility(); }
  // A missing button counts as not selected, so an EXPECT_TRUE on it fails without reading through
  // a null pointer.
  bool Selected(XANDlgRadioButton* b) const {
    return b && b->GetState() == XANDlgRadioButton::kSelected;
  }

  // Made with Host() as its father; the fixture holds only this plain pointer and does not delete
  // it.
  XANMMediaImageDlgFrmToolBar* toolBar_ = nullptr;
  // Each test gets a fresh fixture, so the fields are back at their starting values every time.
  EditFrameSide frame_;
};

TEST_F(PanelsToolBarTest, StartsWithPickPoint1FrameAndBothSubFramesHidden) {
  EXPECT_EQ(toolBar_->CurrentEditMode, EditMode::Pick);
  EXPECT_EQ(toolBar_->CurrentBrush, 0);
  EXPECT_EQ(toolBar_->CurrentFillMode, FillMode::Frame);
  EXPECT_TRUE(Selected(toolBar_->GetEditModeButton(0)));
  EXPECT_TRUE(Selected(toolBar_->GetBrushButton(0)));
  EXPECT_TRUE(Selected(toolBar_->GetFillModeButton(0)));
  EXPECT_EQ(BrushesVisibility(), kHidden);
  EXPECT_EQ(FillModesVisibility(), kHidden);

  Link();
  EXPECT_EQ(frame_.ActiveMode, EditMode::Pick);
  EXPECT_EQ(frame_.BrushShape, 0);
  EXPECT_EQ(frame_.FillStyle, FillMode::Frame);
  EXPECT_EQ(frame_.ToolChanged, 0);
}

TEST_F(PanelsToolBarTest, TextToolIsNeverOffered) {
  Link();
  // The button exists under index 8 but is both hidden and disabled, so the later buttons and
  // table rows keep their numbering while the user cannot get at it.
  XANDlgRadioButton* text = toolBar_->GetEditModeButton(8);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetVisibility(), kHidden);
  EXPECT_EQ(text->GetSensitivity(), XANDialog::kDisabled);
  EXPECT_FALSE(Choose("EditMode/Text"));
  EXPECT_EQ(frame_.ActiveMode, EditMode::Pick);
  EXPECT_EQ(frame_.ToolChanged, 0);
}

TEST_F(PanelsToolBarTest, EachToolSetsTheModeRaisesTheFlagAndShowsItsSubFrame) {
  Link();
  // The order matters: each case expects a different pair of visibilities from the case before it,
  // so a bar that failed to switch its sub-frames would be caught at every step. Line to Rect, for
  // instance, swaps shown/hidden for hidden/shown.
  struct Case {
    const char* button;
    EditMode mode;
    int brushes;
    int fillModes;
  };
  // Pick last but one: choosing the selected button again is no choice.
  const Case cases[] = {{"Line", EditMode::Line, kShown, kHidden},
                        {"Rect", EditMode::Rect, kHidden, kShown},
                        {"Fill", EditMode::Fill, kHidden, kHidden},
                        {"Brush", EditMode::Brush, kShown, kHidden},
                        {"Ellipse", EditMode::Ellipse, kHidden, kShown},
                        {"Aero", EditMode::Aero, kHidden, kHidden},
                        {"MultiLine", EditMode::MultiLine, kShown, kHidden},
                        {"Pick", EditMode::Pick, kHidden, kHidden}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Lowered by hand before each choice. Otherwise the 1 left by the previous tool would satisfy
    // the check below even if this tool raised nothing.
    frame_.ToolChanged = 0;
    ASSERT_TRUE(Choose(std::string("EditMode/") + c.button));
    EXPECT_EQ(frame_.ActiveMode, c.mode);
    EXPECT_EQ(toolBar_->CurrentEditMode, c.mode);
    EXPECT_EQ(frame_.ToolChanged, 1);
    EXPECT_EQ(BrushesVisibility(), c.brushes);
    EXPECT_EQ(FillModesVisibility(), c.fillModes);
    // Only the shown sub-frame can be reached by the user.
    EXPECT_EQ(Driver().Find("Host/ToolBar/SubTool/Brushes/Point2")->IsReachable(),
              c.brushes == kShown);
    EXPECT_EQ(Driver().Find("Host/ToolBar/SubTool/FillMode/Solid")->IsReachable(),
              c.fillModes == kShown);
  }
}

TEST_F(PanelsToolBarTest, BrushAndFillChoicesLandInTheFrameWithoutRaisingTheFlag) {
  Link();
  // With Pick the brush frame is hidden and its buttons are out of reach, so a tool that shows it
  // has to be chosen first. That choice raises the flag, which is why it is cleared before the
  // brush clicks.
  ASSERT_TRUE(Choose("EditMode/Line"));
  frame_.ToolChanged = 0;
  ASSERT_TRUE(Choose("SubTool/Brushes/Square2"));
  EXPECT_EQ(frame_.BrushShape, 4);
  EXPECT_EQ(toolBar_->CurrentBrush, 4);
  ASSERT_TRUE(Choose("SubTool/Brushes/Line6"));
  // Brushes are numbered from 0 across the whole frame: Square2 is 4 and Line6 is 11, the last of
  // the twelve.
  EXPECT_EQ(frame_.BrushShape, 11);
  // The buttons exclude each other, so choosing brush 11 has to release brush 4.
  EXPECT_FALSE(Selected(toolBar_->GetBrushButton(4)));
  EXPECT_EQ(frame_.ToolChanged, 0);

  ASSERT_TRUE(Choose("EditMode/Rect"));
  frame_.ToolChanged = 0;
  ASSERT_TRUE(Choose("SubTool/FillMode/Both"));
  EXPECT_EQ(frame_.FillStyle, FillMode::Both);
  ASSERT_TRUE(Choose("SubTool/FillMode/Solid"));
  EXPECT_EQ(frame_.FillStyle, FillMode::Solid);
  EXPECT_EQ(toolBar_->CurrentFillMode, FillMode::Solid);
  EXPECT_EQ(frame_.ToolChanged, 0);

  // The choices persist while their frame is hidden and come back with it.
  ASSERT_TRUE(Choose("EditMode/Pick"));
  EXPECT_EQ(frame_.BrushShape, 11);
  EXPECT_EQ(frame_.FillStyle, FillMode::Solid);
  // The frame was last open for Line and is reopened here by another tool, which shows that the
  // tools share one brush choice.
  ASSERT_TRUE(Choose("EditMode/Brush"));
  EXPECT_EQ(BrushesVisibility(), kShown);
  EXPECT_TRUE(Selected(toolBar_->GetBrushButton(11)));
  EXPECT_EQ(toolBar_->CurrentBrush, 11);
}

TEST_F(PanelsToolBarTest, BrushAfterLineKeepsTheBrushFrameAndShape) {
  Link();
  ASSERT_TRUE(Choose("EditMode/Line"));
  // Point3 is brush 2, not the starting 0, so a reset on changing from Line to Brush would show.
  ASSERT_TRUE(Choose("SubTool/Brushes/Point3"));
  ASSERT_TRUE(Choose("EditMode/Brush"));
  EXPECT_EQ(frame_.ActiveMode, EditMode::Brush);
  EXPECT_EQ(BrushesVisibility(), kShown);
  EXPECT_EQ(frame_.BrushShape, 2);
  EXPECT_TRUE(Selected(toolBar_->GetBrushButton(2)));
}

TEST_F(PanelsToolBarTest, BeforeLinkingChoicesChangeOnlyTheToolBar) {
  // No link is set yet. The bar must still update its own values and sub-frames, and must do so
  // without writing through the unset links.
  ASSERT_TRUE(Choose("EditMode/Ellipse"));
  ASSERT_TRUE(Choose("SubTool/FillMode/Both"));
  EXPECT_EQ(toolBar_->CurrentEditMode, EditMode::Ellipse);
  EXPECT_EQ(toolBar_->CurrentFillMode, FillMode::Both);
  EXPECT_EQ(FillModesVisibility(), kShown);
  EXPECT_EQ(frame_.ActiveMode, static_cast<EditMode>(-1));
  EXPECT_EQ(frame_.FillStyle, static_cast<FillMode>(-1));
  EXPECT_EQ(frame_.ToolChanged, 0);

  // Linking later copies the choices made so far.
  Link();
  EXPECT_EQ(frame_.ActiveMode, EditMode::Ellipse);
  EXPECT_EQ(frame_.FillStyle, FillMode::Both);
}

TEST_F(PanelsToolBarTest, ModeBeyondTheToolsIsStoredButLeavesTheSubFramesAlone) {
  Link();
  // Line leaves the brush frame shown. Starting from Pick, where both frames are hidden, a call
  // that wrongly hid them would go unnoticed.
  ASSERT_TRUE(Choose("EditMode/Line"));
  frame_.ToolChanged = 0;
  // Table indices run from 0 to Count() - 1, so Count() is the first value without a row.
  const auto beyond = static_cast<EditMode>(XANMMediaImageToolTable::Count());
  // Called directly because no button stands for this mode.
  toolBar_->SetEditMode(beyond);
  EXPECT_EQ(frame_.ActiveMode, beyond);
  EXPECT_EQ(frame_.ToolChanged, 1);
  EXPECT_EQ(BrushesVisibility(), kShown);
  EXPECT_EQ(FillModesVisibility(), kHidden);
}

TEST_F(PanelsToolBarTest, ToolsAndBrushesSitInTheirGrids) {
  // Rows and columns as ranks (the line numbers themselves are sparse).
  struct Cell {
    int value;
    int row;
    int column;
  };
  // The cells do not follow the button numbers: button 1 sits at the end of the second row, after
  // 4 and 5.
  const Cell tools[] = {{0, 2, 0}, {2, 2, 1}, {3, 2, 2}, {4, 4, 0}, {5, 4, 1},
                        {1, 4, 2}, {6, 6, 0}, {7, 6, 1}, {8, 6, 2}};
  for (const Cell& c : tools) {
    SCOPED_TRACE(c.value);
    // Both are filled in by the calls below. Starting at -1 keeps an unwritten result from passing
    // as row or column 0.
    int line = -1, kind = -1;
    ASSERT_TRUE(
        toolBar_->GetEditModeFrame()->GetRow(toolBar_->GetEditModeButton(c.value), line, kind));
    EXPECT_EQ(line, c.row);
    ASSERT_TRUE(
        toolBar_->GetEditModeFrame()->GetColumn(toolBar_->GetEditModeButton(c.value), line, kind));
    EXPECT_EQ(line, c.column);
  }
  // The brushes fill rows of three from the left: brush 7 is in row 2, column 1, and brush 11 in
  // row 3, column 2.
  for (int brush = 0; brush < 12; ++brush) {
    SCOPED_TRACE(brush);
    int line = -1, kind = -1;
    ASSERT_TRUE(toolBar_->GetBrushFrame()->GetRow(toolBar_->GetBrushButton(brush), line, kind));
    EXPECT_EQ(line, brush / 3);
    ASSERT_TRUE(toolBar_->GetBrushFrame()->GetColumn(toolBar_->GetBrushButton(brush), line, kind));
    EXPECT_EQ(line, brush % 3);
  }
  for (int fill = 0; fill < 3; ++fill) {
    int line = -1, kind = -1;
    ASSERT_TRUE(
        toolBar_->GetFillModeFrame()->GetRow(toolBar_->GetFillModeButton(fill), line, kind));
    EXPECT_EQ(line, 0);
  }
}

TEST_F(PanelsToolBarTest, ButtonsShowTheirTextsTooltipsAndIcons) {
  struct Text {
    const char* path;
    const char* title;
    const char* icon;
  };
  const Text texts[] = {{"EditMode/Pick", "Pick (I)", "I_MMIPick"},
                        {"EditMode/MultiLine", "MultiLine (P)", "I_MMPolyline"},
                        {"EditMode/Rect", "Rect (R)", "I_MMRectangle"},
                        {"SubTool/Brushes/Square3", "Square3", "I_MMISquare3"},
                        {"SubTool/FillMode/Both", "Both", "I_MMIRectBoth"}};
  for (const Text& t : texts) {
    SCOPED_TRACE(t.path);
    XANDialog* button = Driver().Find((std::string("Host/ToolBar/") + t.path).c_str());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(std::string(button->GetTitle().c_str()), t.title);
    EXPECT_FALSE(std::string(button->GetHelp().c_str()).empty());
    EXPECT_EQ(std::string(button->GetIconName(0).c_str()), t.icon);
    EXPECT_EQ(std::string(button->GetIconName(1).c_str()), "");
  }
}

}  // namespace

namespace {

// Every row of the tool table is a button: its identifier, icon, cell, shortcut in the title,
// the sub-frame shown when it is chosen, and a shortcut key that chooses it as a click does.
TEST_F(PanelsToolBarTest, EveryToolOfTheTableIsAButtonInItsCellWithItsSubFrameAndKey) {
  Link();
  std::set<std::pair<int, int>> cells;
  std::set<char> keys;
  for (int i = 0; i < XANMMediaImageToolTable::Count(); ++i) {
    const XANMMediaImageTool* tool = XANMMediaImageToolTable::At(i);
    SCOPED_TRACE(tool->identifier);
    XANDlgRadioButton* button = toolBar_->GetEditModeButton(i);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetIdentifier(), tool->identifier);
    EXPECT_EQ(std::string(button->GetIconName(0).c_str()), tool->icon);
    int row = -1, column = -1, kind = -1;
    ASSERT_TRUE(toolBar_->GetEditModeFrame()->GetRow(button, row, kind));
    ASSERT_TRUE(toolBar_->GetEditModeFrame()->GetColumn(button, column, kind));
    EXPECT_EQ(row, tool->row);
    EXPECT_EQ(column, tool->column);
    EXPECT_TRUE(cells.insert({row, column}).second) << "two tools in one cell";
    EXPECT_EQ(button->IsReachable(), tool->offered);
    // A tool that is not offered must also be refused when chosen by mode. Its cell has already
    // been entered in the set, so no other tool may take it, but its key and title are not
    // checked.
    if (!tool->offered) {
      EXPECT_FALSE(toolBar_->ChooseTool(tool->mode));
      continue;
    }
    ASSERT_NE(tool->key, 0);
    EXPECT_TRUE(keys.insert(tool->key).second) << "two tools on one key";
    EXPECT_EQ(XANMMediaImageToolTable::FindByKey(static_cast<unsigned long>(tool->key)), tool);
    const std::string title = button->GetTitle().c_str();
    // The last four characters carry the shortcut: "Pick (I)" ends in " (I)".
    EXPECT_EQ(title.substr(title.size() - 4), std::string(" (") + tool->key + ")");
    frame_.ToolChanged = 0;
    // This has to be read before the choice, since afterwards the button is selected in either
    // case. In the first pass button 0 is already selected, so the flag is expected to stay 0.
    const bool already = Selected(button);  // Pick: choosing it again is no choice
    InEvent([&] { EXPECT_TRUE(toolBar_->ChooseTool(tool->mode)); });
    EXPECT_TRUE(Selected(button));
    EXPECT_EQ(frame_.ActiveMode, tool->mode);
    EXPECT_EQ(frame_.ToolChanged, already ? 0 : 1);
    EXPECT_EQ(BrushesVisibility(), tool->subFrame == ToolSubFrame::Brushes ? kShown : kHidden);
    EXPECT_EQ(FillModesVisibility(), tool->subFrame == ToolSubFrame::FillModes ? kShown : kHidden);
    EXPECT_EQ(toolBar_->GetToleranceFrame()->GetVisibility(),
              tool->subFrame == ToolSubFrame::Tolerance ? kShown : kHidden);
  }
  // The tolerance slider (Fill's) writes whole values 0 to 255 through its link.
  int tolerance = -1;
  // This link is not among those EditFrameSide sets, so it is made here. The -1 lies outside the
  // slider's range and shows whether anything was written.
  toolBar_->ToleranceLink = &tolerance;
  ASSERT_TRUE(Choose("EditMode/Fill"));
  ASSERT_TRUE(Driver().SetSliderValue("Host/ToolBar/SubTool/Tolerance/ToleranceSlider", 10.4));
  EXPECT_EQ(tolerance, 10);
  ASSERT_TRUE(
      Driver().SetSliderValue("Host/ToolBar/SubTool/Tolerance/ToleranceSlider", 300, false));
  // The request of 300 is held to the upper end of the range.
  EXPECT_EQ(tolerance, 255);
  // The viewer's keys and the colour keys are no tool's.
  for (unsigned long key : {0x58UL, 0x44UL, 0x2BUL, 0x2DUL}) {  // X, D, +, -
    EXPECT_EQ(XANMMediaImageToolTable::FindByKey(key), nullptr);
  }
}

}  // namespace
