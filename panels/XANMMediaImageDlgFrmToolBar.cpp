/*
 * Builds a tool bar of radio buttons for the edit tools and, in a sub-frame, the brushes, fill
 * modes and tolerance slider that belong to some of them. The frames and buttons are built first,
 * then Layout attaches them, and SetEditMode finally shows the sub-frame of the current tool. A
 * choice arrives in a callback, is kept in a Current member and is written through a link pointer,
 * if one is set, to a variable outside this class. Tool changes also raise a flag and send a
 * notification. Most pointers are tested before use because allocations may fail.
 */
#include "panels/XANMMediaImageDlgFrmToolBar.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <new>

#include "platform/toolkit/XANDlgLabel.h"
#include "platform/toolkit/XANDlgRadioButton.h"
#include "platform/toolkit/XANDlgSlider.h"
#include "platform/toolkit/XANNotification.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgFrmToolBar, XANBaseUnknown, "FolioBench")

namespace {

// What a button is built from. The value it stands for is not stored: it is the row number, which
// travels as the callback's client data, so moving a row changes its meaning.
struct ButtonEntry {
  const char* identifier;
  const char* icon;
};

// In value order: the index is the brush or FillMode value.
constexpr ButtonEntry kBrushes[XANMMediaImageDlgFrmToolBar::kBrushCount] = {
    {"Point1", "I_MMIPoint1"},   {"Point2", "I_MMIPoint2"},   {"Point3", "I_MMIPoint3"},
    {"Square1", "I_MMISquare1"}, {"Square2", "I_MMISquare2"}, {"Square3", "I_MMISquare3"},
    {"Line1", "I_MMILine1"},     {"Line2", "I_MMILine2"},     {"Line3", "I_MMILine3"},
    {"Line4", "I_MMILine4"},     {"Line5", "I_MMILine5"},     {"Line6", "I_MMILine6"}};

constexpr ButtonEntry kFillModes[XANMMediaImageDlgFrmToolBar::kFillModeCount] = {
    {"Frame", "I_MMIRectFrame"}, {"Solid", "I_MMIRectSolid"}, {"Both", "I_MMIRectBoth"}};

// The callbacks act only for the button that became selected, not for the one the exclusive
// group has just deselected.
bool IsSelectedRadio(XANCommand* sender) {
  // A null sender or one of another type casts to null and counts as not selected.
  XANDlgRadioButton* button = dynamic_cast<XANDlgRadioButton*>(sender);
  return button && button->GetState() == XANDlgRadioButton::kSelected;
}

}  // namespace

XANMMediaImageDlgFrmToolBar::XANMMediaImageDlgFrmToolBar(XANDialog* parent)
    : XANDlgFrame(parent, "ToolBar", 0xc0000) {
  BuildEditModes();
  SubToolFrame = new (std::nothrow) XANDlgFrame(this, "SubTool", 0xc0000);
  // Without the sub-frame only the tool buttons exist: nothing is laid out and SetEditMode is not
  // called.
  if (!SubToolFrame) {
    return;
  }
  BuildBrushes();
  BuildFillModes();
  BuildTolerance();
  // Attaches the frames and buttons made above, so it follows all the Build calls.
  Layout();
  // Shows the sub-frame of the starting tool and hides the others, which the Build methods leave
  // as created.
  SetEditMode(CurrentEditMode);
}

XANMMediaImageDlgFrmToolBar::~XANMMediaImageDlgFrmToolBar() {
  // The children go with the dialog tree; the links are only forgotten, never written.
  CurrentEditMode = EditMode::Pick;
  EditModeLink = nullptr;
  ToolChangedLink = nullptr;
  EditModeFrame = nullptr;
  for (XANDlgRadioButton*& b : EditModeButtons) {
    b = nullptr;
  }
  SubToolFrame = nullptr;
  CurrentBrush = 0;
  BrushLink = nullptr;
  BrushFrame = nullptr;
  for (XANDlgRadioButton*& b : BrushButtons) {
    b = nullptr;
  }
  CurrentFillMode = FillMode::Frame;
  FillModeLink = nullptr;
  FillModeFrame = nullptr;
  for (XANDlgRadioButton*& b : FillModeButtons) {
    b = nullptr;
  }
  CurrentTolerance = 0;
  ToleranceLink = nullptr;
  ToleranceFrame = nullptr;
  ToleranceLabel = nullptr;
  ToleranceSlider = nullptr;
}

// Index 0 or below names this class and higher ones go to the base class one lower, so index 1
// here is index 0 of XANDlgFrame.
const char* XANMMediaImageDlgFrmToolBar::GetResourceFilename(int index) const {
  if (index < 1) {
    return ClassName();
  }
  return XANDlgFrame::GetResourceFilename(index - 1);
}

// Makes one button per row of the tool table. The row number is used as the EditMode value, both
// in OnEditMode and when looking up the Pick button, so the table must keep the order of the enum.
void XANMMediaImageDlgFrmToolBar::BuildEditModes() {
  EditModeFrame = new (std::nothrow) XANDlgFrame(this, "EditMode", kBorder);
  if (!EditModeFrame) {
    return;
  }
  for (int i = 0; i < XANMMediaImageToolTable::Count(); ++i) {
    const XANMMediaImageTool* tool = XANMMediaImageToolTable::At(i);
    XANDlgRadioButton* b = new (std::nothrow) XANDlgRadioButton(EditModeFrame, tool->identifier, 0);
    EditModeButtons[i] = b;
    if (!b) {
      // The slot stays null and later buttons keep their index.
      continue;
    }
    b->SetIconName(tool->icon, "", "", "");
    AddAnalyseNotificationCB(b, b->GetRadioBModifyNotification(),
                             &XANMMediaImageDlgFrmToolBar::OnEditMode, XANClientDataFromInt(i));
    if (tool->key != 0) {
      // The shortcut letter is part of the title, so every tooltip shows it.
      char title[96];
      // The buffer holds 95 characters and the end is cut, so a very long title would lose its
      // letter. A title "Fill" with key F becomes "Fill (F)".
      std::snprintf(title, sizeof title, "%s (%c)", b->GetTitle().c_str(), tool->key);
      b->SetTitle(title);
    }
    // The button is still created, then disabled and hidden, so the array stays in step with the
    // tool table.
    if (!tool->offered) {
      // A tool that is never offered (Text).
      b->SetSensitivity(kDisabled);
      b->SetVisibility(kHidden);
    }
  }
  XANDlgRadioButton* pick = EditModeButtons[static_cast<int>(EditMode::Pick)];
  if (pick) {
    pick->SetState(XANDlgRadioButton::kSelected, 1);
  }
}

// Brush 0 is preselected without passing through OnBrush, so neither CurrentBrush nor BrushLink is
// written here.
void XANMMediaImageDlgFrmToolBar::BuildBrushes() {
  BrushFrame = new (std::nothrow) XANDlgFrame(SubToolFrame, "Brushes", 0);
  if (!BrushFrame) {
    return;
  }
  for (int i = 0; i < kBrushCount; ++i) {
    XANDlgRadioButton* b =
        new (std::nothrow) XANDlgRadioButton(BrushFrame, kBrushes[i].identifier, 0);
    BrushButtons[i] = b;
    if (!b) {
      continue;
    }
    // Selected before its callback exists, so that no callback runs for the initial choice.
    if (i == 0) {
      b->SetState(XANDlgRadioButton::kSelected, 1);
    }
    b->SetIconName(kBrushes[i].icon, "", "", "");
    AddAnalyseNotificationCB(b, b->GetRadioBModifyNotification(),
                             &XANMMediaImageDlgFrmToolBar::OnBrush, XANClientDataFromInt(i));
  }
}

void XANMMediaImageDlgFrmToolBar::BuildFillModes() {
  FillModeFrame = new (std::nothrow) XANDlgFrame(SubToolFrame, "FillMode", 0);
  if (!FillModeFrame) {
    return;
  }
  for (int i = 0; i < kFillModeCount; ++i) {
    XANDlgRadioButton* b =
        new (std::nothrow) XANDlgRadioButton(FillModeFrame, kFillModes[i].identifier, 0);
    FillModeButtons[i] = b;
    if (!b) {
      continue;
    }
    // The same order as in BuildBrushes: select first, register the callback afterwards, so the
    // preselection does not reach OnFillMode.
    if (i == 0) {
      b->SetState(XANDlgRadioButton::kSelected, 1);
    }
    b->SetIconName(kFillModes[i].icon, "", "", "");
    AddAnalyseNotificationCB(b, b->GetRadioBModifyNotification(),
                             &XANMMediaImageDlgFrmToolBar::OnFillMode, XANClientDataFromInt(i));
  }
}

void XANMMediaImageDlgFrmToolBar::BuildTolerance() {
  ToleranceFrame = new (std::nothrow) XANDlgFrame(SubToolFrame, "Tolerance", 0);
  if (!ToleranceFrame) {
    return;
  }
  ToleranceLabel = new (std::nothrow) XANDlgLabel(ToleranceFrame, "ToleranceLabel", 0);
  ToleranceSlider = new (std::nothrow) XANDlgSlider(ToleranceFrame, "ToleranceSlider", 0x40000);
  if (ToleranceSlider) {
    // Whole steps of one: every tolerance from 0 to 255 can be set.
    ToleranceSlider->SetRange(0.0f, static_cast<float>(kMaxTolerance), kMaxTolerance);
    ToleranceSlider->SetDecimalPoint(0);
    // The starting value is set before the callbacks are registered, so setting it cannot reach
    // OnTolerance.
    ToleranceSlider->SetCurrentValue(0.0f);
    // Drag and modify share one handler, so the tolerance follows the slider during the drag as
    // well as at its end. No client data is needed because the handler reads the slider itself.
    AddAnalyseNotificationCB(ToleranceSlider, ToleranceSlider->GetSliderDragNotification(),
                             &XANMMediaImageDlgFrmToolBar::OnTolerance, nullptr);
    AddAnalyseNotificationCB(ToleranceSlider, ToleranceSlider->GetSliderModifyNotification(),
                             &XANMMediaImageDlgFrmToolBar::OnTolerance, nullptr);
  }
  // The label above the slider: the tool column stays narrow.
  ToleranceFrame->SetHorizontalAttachment(0, 1, {ToleranceLabel});
  ToleranceFrame->SetHorizontalAttachment(1, 5, {ToleranceSlider});
  ToleranceFrame->SetVerticalAttachment(0, 5, {ToleranceLabel, ToleranceSlider});
}

void XANMMediaImageDlgFrmToolBar::OnTolerance(XANCommand*, XANNotification*, XANClientData) {
  if (!ToleranceSlider) {
    return;
  }
  const float value = ToleranceSlider->GetCurrentValue();
  // Limits to 0..255 and rounds to the nearest whole number: 12.6 becomes 13, where a plain cast
  // would give 12.
  CurrentTolerance = value <= 0.0f            ? 0
                     : value >= kMaxTolerance ? kMaxTolerance
                                              : static_cast<int>(std::lround(value));
  if (ToleranceLink) {
    *ToleranceLink = CurrentTolerance;
  }
}

void XANMMediaImageDlgFrmToolBar::Layout() {
  // Tools on the grid cells of their rows (Pick, Brush, Aero / Line, MultiLine, Fill / Rect,
  // Ellipse, Text first).
  if (EditModeFrame) {
    // Buttons are attached twice, here by table row and in the next loop by table column; the two
    // together fix the cell.
    for (int i = 0; i < XANMMediaImageToolTable::Count(); ++i) {
      const XANMMediaImageTool* tool = XANMMediaImageToolTable::At(i);
      EditModeFrame->SetHorizontalAttachment(tool->row, 1, {EditModeButtons[i]});
    }
    for (int i = 0; i < XANMMediaImageToolTable::Count(); ++i) {
      const XANMMediaImageTool* tool = XANMMediaImageToolTable::At(i);
      EditModeFrame->SetVerticalAttachment(tool->column, 1, {EditModeButtons[i]});
    }
  }
  // Brush shapes in a 4 x 3 grid, in value order.
  if (BrushFrame) {
    XANDlgRadioButton* const* b = BrushButtons;
    for (std::size_t row = 0; row < 4; ++row) {
      // Row r holds brushes 3r to 3r + 2: row 2 is 6, 7 and 8, that is Line1 to Line3.
      BrushFrame->SetHorizontalAttachment(static_cast<int>(row), XANAttachment::kSit,
                                          {b[row * 3], b[row * 3 + 1], b[row * 3 + 2]});
    }
    for (std::size_t column = 0; column < 3; ++column) {
      // Column c takes every third brush: column 1 is 1, 4, 7 and 10, that is Point2, Square2,
      // Line2 and Line5.
      BrushFrame->SetVerticalAttachment(static_cast<int>(column), XANAttachment::kSit,
                                        {b[column], b[3 + column], b[6 + column], b[9 + column]});
    }
  }
  if (FillModeFrame) {
    FillModeFrame->SetHorizontalAttachment(
        0, XANAttachment::kSit, {FillModeButtons[0], FillModeButtons[1], FillModeButtons[2]});
  }
  // The fill-mode frame takes the brush frame's place; the two are never shown together.
  if (SubToolFrame) {
    SubToolFrame->SetHorizontalAttachment(0, XANAttachment::kSit, {BrushFrame});
    SubToolFrame->SetVerticalAttachment(0, XANAttachment::kSit, {BrushFrame});
  }
  SetVerticalAttachment(0, XANAttachment::kSit, {EditModeFrame, SubToolFrame});
}

// Stores the mode and updates what depends on it, but does not move the radio buttons; ChooseTool
// goes through the button instead. The member, the link and the flag are written before the
// notification, so its receivers already see the new mode. The flag is only ever raised here, even
// when the mode is the same as before.
void XANMMediaImageDlgFrmToolBar::SetEditMode(EditMode mode) {
  CurrentEditMode = mode;
  if (EditModeLink) {
    *EditModeLink = mode;
  }
  if (ToolChangedLink) {
    *ToolChangedLink = 1;
  }
  // The edit frame hears of the choice at once (a floating piece is put down).
  SendNotification(this, XANGetMMIUpdateNotification());

  const XANMMediaImageTool* tool = XANMMediaImageToolTable::Find(mode);
  if (!tool) {
    return;  // no tool: the sub-frames stay as they are
  }
  // At most one of the three sub-frames matches the tool's subFrame value; a tool that names none
  // of them hides all three.
  const int brushes = tool->subFrame == ToolSubFrame::Brushes ? kShown : kHidden;
  const int fillModes = tool->subFrame == ToolSubFrame::FillModes ? kShown : kHidden;
  if (ToleranceFrame) {
    ToleranceFrame->SetVisibility(tool->subFrame == ToolSubFrame::Tolerance ? kShown : kHidden);
  }
  if (BrushFrame) {
    BrushFrame->SetVisibility(brushes);
  }
  if (FillModeFrame) {
    FillModeFrame->SetVisibility(fillModes);
  }
}

// Null means either a mode out of range or a button that could not be created, so callers must
// test the result.
XANDlgRadioButton* XANMMediaImageDlgFrmToolBar::GetEditModeButton(int mode) const {
  return mode >= 0 && mode < kEditModeCount ? EditModeButtons[mode] : nullptr;
}

// Does not set the mode itself: it acts on the button as a user would and leaves the rest to the
// OnEditMode callback. Returns false, with nothing changed, when the button is missing or cannot
// be reached.
bool XANMMediaImageDlgFrmToolBar::ChooseTool(EditMode mode) {
  XANDlgRadioButton* button = GetEditModeButton(static_cast<int>(mode));
  if (!button || !button->IsReachable()) {
    return false;
  }
  button->UserSelect();
  return true;
}

XANDlgRadioButton* XANMMediaImageDlgFrmToolBar::GetBrushButton(int brush) const {
  return brush >= 0 && brush < kBrushCount ? BrushButtons[brush] : nullptr;
}

XANDlgRadioButton* XANMMediaImageDlgFrmToolBar::GetFillModeButton(int fillMode) const {
  return fillMode >= 0 && fillMode < kFillModeCount ? FillModeButtons[fillMode] : nullptr;
}

void XANMMediaImageDlgFrmToolBar::OnEditMode(XANCommand* sender, XANNotification*,
                                             XANClientData clientData) {
  if (!IsSelectedRadio(sender)) {
    return;
  }
  // The client data is the table row given at registration, taken directly as the EditMode value.
  SetEditMode(static_cast<EditMode>(XANClientDataToInt(clientData)));
}

void XANMMediaImageDlgFrmToolBar::OnBrush(XANCommand* sender, XANNotification*,
                                          XANClientData clientData) {
  if (!IsSelectedRadio(sender)) {
    return;
  }
  // The member is updated even without a link, so the choice is kept either way. Unlike a tool
  // change, a new brush sends no notification and leaves the changed flag alone.
  CurrentBrush = static_cast<std::int32_t>(XANClientDataToInt(clientData));
  if (BrushLink) {
    *BrushLink = CurrentBrush;
  }
}

void XANMMediaImageDlgFrmToolBar::OnFillMode(XANCommand* sender, XANNotification*,
                                             XANClientData clientData) {
  if (!IsSelectedRadio(sender)) {
    return;
  }
  // The row number in kFillModes becomes the FillMode value: 0 Frame, 1 Solid, 2 Both.
  CurrentFillMode = static_cast<FillMode>(XANClientDataToInt(clientData));
  if (FillModeLink) {
    *FillModeLink = CurrentFillMode;
  }
}
