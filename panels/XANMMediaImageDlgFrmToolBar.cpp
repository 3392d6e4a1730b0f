#include "panels/XANMMediaImageDlgFrmToolBar.h"

#include <cstddef>
#include <new>

#include "platform/toolkit/XANDlgRadioButton.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgFrmToolBar, XANBaseUnknown, "FolioBench")

namespace {

struct ButtonEntry {
  const char* identifier;
  const char* icon;
};

// In value order: the index is the EditMode, brush or FillMode value.
constexpr ButtonEntry kEditModes[XANMMediaImageDlgFrmToolBar::kEditModeCount] = {
    {"Pick", "I_MMIPick"},     {"Fill", "I_MMIFill"},      {"Brush", "I_MMIBrush"},
    {"Aero", "I_MMIAero"},     {"Line", "I_MMLine"},       {"MultiLine", "I_MMPolyline"},
    {"Rect", "I_MMRectangle"}, {"Ellipse", "I_MMEllipse"}, {"Text", "I_MMIText"}};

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
  XANDlgRadioButton* button = dynamic_cast<XANDlgRadioButton*>(sender);
  return button && button->GetState() == XANDlgRadioButton::kSelected;
}

}  // namespace

XANMMediaImageDlgFrmToolBar::XANMMediaImageDlgFrmToolBar(XANDialog* parent)
    : XANDlgFrame(parent, "ToolBar", 0xc0000) {
  BuildEditModes();
  SubToolFrame = new (std::nothrow) XANDlgFrame(this, "SubTool", 0xc0000);
  if (!SubToolFrame) {
    return;
  }
  BuildBrushes();
  BuildFillModes();
  Layout();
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
}

const char* XANMMediaImageDlgFrmToolBar::GetResourceFilename(int index) const {
  if (index < 1) {
    return ClassName();
  }
  return XANDlgFrame::GetResourceFilename(index - 1);
}

void XANMMediaImageDlgFrmToolBar::BuildEditModes() {
  EditModeFrame = new (std::nothrow) XANDlgFrame(this, "EditMode", kBorder);
  if (!EditModeFrame) {
    return;
  }
  for (int i = 0; i < kEditModeCount; ++i) {
    XANDlgRadioButton* b =
        new (std::nothrow) XANDlgRadioButton(EditModeFrame, kEditModes[i].identifier, 0);
    EditModeButtons[i] = b;
    if (!b) {
      continue;
    }
    b->SetIconName(kEditModes[i].icon, "", "", "");
    AddAnalyseNotificationCB(b, b->GetRadioBModifyNotification(),
                             &XANMMediaImageDlgFrmToolBar::OnEditMode, XANClientDataFromInt(i));
  }
  // The Text tool is never offered.
  XANDlgRadioButton* text = EditModeButtons[static_cast<int>(EditMode::Text)];
  if (text) {
    text->SetSensitivity(kDisabled);
    text->SetVisibility(kHidden);
  }
  XANDlgRadioButton* pick = EditModeButtons[static_cast<int>(EditMode::Pick)];
  if (pick) {
    pick->SetState(XANDlgRadioButton::kSelected, 1);
  }
}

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
    if (i == 0) {
      b->SetState(XANDlgRadioButton::kSelected, 1);
    }
    b->SetIconName(kFillModes[i].icon, "", "", "");
    AddAnalyseNotificationCB(b, b->GetRadioBModifyNotification(),
                             &XANMMediaImageDlgFrmToolBar::OnFillMode, XANClientDataFromInt(i));
  }
}

void XANMMediaImageDlgFrmToolBar::Layout() {
  // Tools in a 3 x 3 grid: Pick, Brush, Aero / Line, MultiLine, Fill / Rect, Ellipse, Text.
  if (EditModeFrame) {
    XANDlgRadioButton* const* m = EditModeButtons;
    EditModeFrame->SetHorizontalAttachment(2, XANAttachment::kSit, {m[0], m[2], m[3]});
    EditModeFrame->SetHorizontalAttachment(4, XANAttachment::kSit, {m[4], m[5], m[1]});
    EditModeFrame->SetHorizontalAttachment(6, XANAttachment::kSit, {m[6], m[7], m[8]});
    EditModeFrame->SetVerticalAttachment(0, XANAttachment::kSit, {m[0], m[4], m[6]});
    EditModeFrame->SetVerticalAttachment(1, XANAttachment::kSit, {m[2], m[5], m[7]});
    EditModeFrame->SetVerticalAttachment(2, XANAttachment::kSit, {m[3], m[1], m[8]});
  }
  // Brush shapes in a 4 x 3 grid, in value order.
  if (BrushFrame) {
    XANDlgRadioButton* const* b = BrushButtons;
    for (std::size_t row = 0; row < 4; ++row) {
      BrushFrame->SetHorizontalAttachment(static_cast<int>(row), XANAttachment::kSit,
                                          {b[row * 3], b[row * 3 + 1], b[row * 3 + 2]});
    }
    for (std::size_t column = 0; column < 3; ++column) {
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

void XANMMediaImageDlgFrmToolBar::SetEditMode(EditMode mode) {
  CurrentEditMode = mode;
  if (EditModeLink) {
    *EditModeLink = mode;
  }
  if (ToolChangedLink) {
    *ToolChangedLink = 1;
  }

  int brushes = kHidden;
  int fillModes = kHidden;
  switch (mode) {
    case EditMode::Pick:
    case EditMode::Fill:
    case EditMode::Aero:
    case EditMode::Text:
      break;
    case EditMode::Brush:
    case EditMode::Line:
    case EditMode::MultiLine:
      brushes = kShown;
      break;
    case EditMode::Rect:
    case EditMode::Ellipse:
      fillModes = kShown;
      break;
    default:
      return;  // no tool: the sub-frames stay as they are
  }
  if (BrushFrame) {
    BrushFrame->SetVisibility(brushes);
  }
  if (FillModeFrame) {
    FillModeFrame->SetVisibility(fillModes);
  }
}

XANDlgRadioButton* XANMMediaImageDlgFrmToolBar::GetEditModeButton(int mode) const {
  return mode >= 0 && mode < kEditModeCount ? EditModeButtons[mode] : nullptr;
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
  SetEditMode(static_cast<EditMode>(XANClientDataToInt(clientData)));
}

void XANMMediaImageDlgFrmToolBar::OnBrush(XANCommand* sender, XANNotification*,
                                          XANClientData clientData) {
  if (!IsSelectedRadio(sender)) {
    return;
  }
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
  CurrentFillMode = static_cast<FillMode>(XANClientDataToInt(clientData));
  if (FillModeLink) {
    *FillModeLink = CurrentFillMode;
  }
}
