/*
 * Builds a row of twelve icon buttons from one table and funnels their presses into a single
 * handler. Each button carries its command code as client data; the handler stores that code in
 * CommandCode and notifies the parent, so the bar carries out no command itself. Table, member
 * slots and GetButton share one index order, which has to stay the same in all three.
 */
#include "panels/XANMMediaImageDlgFrmCommandBar.h"

#include <new>

#include "platform/toolkit/XANDlgPushButton.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgFrmCommandBar, XANBaseUnknown, "FolioBench")

namespace {

// One button of the row: the code its press reports, the name it is created under and its icon.
struct CommandEntry {
  std::int32_t code;
  const char* identifier;
  const char* icon;
};

// The buttons, in the order they appear in the row.
constexpr CommandEntry kCommands[XANMMediaImageDlgFrmCommandBar::kButtonCount] = {
    {ImageCommandSave, "Save", "I_Save"},
    {ImageCommandProperty, "Property", "I_Properties"},
    {ImageCommandClear, "Clear", "I_MMIClear"},
    {ImageCommandFlip, "Flip", "I_MMIFlip"},
    {ImageCommandBrightness, "Brightness", "I_Brightness"},
    {ImageCommandUndo, "Undo", "I_Undo"},
    {ImageCommandRedo, "Redo", "I_Redo"},
    {ImageCommandMirror, "Mirror", "I_MMIMirror"},
    {ImageCommandRotateLeft, "RotateLeft", "I_MMIRotateLeft"},
    {ImageCommandRotateRight, "RotateRight", "I_MMIRotateRight"},
    {ImageCommandCrop, "Crop", "I_MMICrop"},
    {ImageCommandResize, "Resize", "I_MMIResize"}};

}  // namespace

XANMMediaImageDlgFrmCommandBar::XANMMediaImageDlgFrmCommandBar(XANDialog* parent)
    : XANDlgFrame(parent, "CommandBar", kBorder) {
  // Entry i receives the button made from kCommands[i]. For example, i = 5 stores the Undo button
  // in UndoButton, which GetButton(kUndo) returns. A different order here would put a button
  // behind the wrong member.
  XANDlgPushButton** slots[kButtonCount] = {
      &SaveButton,       &PropertyButton,    &ClearButton, &FlipButton,
      &BrightnessButton, &UndoButton,        &RedoButton,  &MirrorButton,
      &RotateLeftButton, &RotateRightButton, &CropButton,  &ResizeButton};
  for (int i = 0; i < kButtonCount; ++i) {
    XANDlgPushButton* b = new (std::nothrow) XANDlgPushButton(this, kCommands[i].identifier, 0);
    *slots[i] = b;
    // The null is already stored in the slot, so GetButton returns null for a button that could
    // not be created, and the others are still built.
    if (!b) {
      continue;
    }
    b->SetIconName(kCommands[i].icon, "", "", "");
    AddAnalyseNotificationCB(b, b->GetPushBActivateNotification(),
                             &XANMMediaImageDlgFrmCommandBar::OnCommand,
                             XANClientDataFromInt(kCommands[i].code));
  }
  SetHorizontalAttachment(
      0, XANAttachment::kSit,
      {SaveButton, PropertyButton, ClearButton, FlipButton, BrightnessButton, UndoButton,
       RedoButton, MirrorButton, RotateLeftButton, RotateRightButton, CropButton, ResizeButton});
}

XANMMediaImageDlgFrmCommandBar::~XANMMediaImageDlgFrmCommandBar() {
  // The buttons go with the dialog tree.
  CommandCode = 0;
  SaveButton = nullptr;
  PropertyButton = nullptr;
  ClearButton = nullptr;
  FlipButton = nullptr;
  BrightnessButton = nullptr;
  UndoButton = nullptr;
  RedoButton = nullptr;
  MirrorButton = nullptr;
  RotateLeftButton = nullptr;
  RotateRightButton = nullptr;
  CropButton = nullptr;
  ResizeButton = nullptr;
}

// Puts this class's own name in front of the base class's list: index 0 or below gives the class
// name, 1 asks the base for its 0, 2 for its 1.
const char* XANMMediaImageDlgFrmCommandBar::GetResourceFilename(int index) const {
  if (index < 1) {
    return ClassName();
  }
  return XANDlgFrame::GetResourceFilename(index - 1);
}

// Returns null for an index outside 0 to 11, and also for a button whose allocation failed, so
// callers have to check the result.
XANDlgPushButton* XANMMediaImageDlgFrmCommandBar::GetButton(int index) const {
  switch (index) {
    case 0:
      return SaveButton;
    case 1:
      return PropertyButton;
    case 2:
      return ClearButton;
    case 3:
      return FlipButton;
    case 4:
      return BrightnessButton;
    case kUndo:
      return UndoButton;
    case kRedo:
      return RedoButton;
    case kMirror:
      return MirrorButton;
    case kRotateLeft:
      return RotateLeftButton;
    case kRotateRight:
      return RotateRightButton;
    case kCrop:
      return CropButton;
    case kResize:
      return ResizeButton;
    default:
      return nullptr;
  }
}

// The code is stored before the notification goes out, so that a receiver reading CommandCode sees
// this press and not the previous one.
void XANMMediaImageDlgFrmCommandBar::OnCommand(XANCommand*, XANNotification*,
                                               XANClientData clientData) {
  CommandCode = static_cast<std::int32_t>(XANClientDataToInt(clientData));
  SendNotification(GetFather(), XANGetMMIUpdateNotification());
}
