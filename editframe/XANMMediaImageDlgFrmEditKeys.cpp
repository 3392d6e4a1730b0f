// The edit frame's keys, which the viewer passes up: a letter chooses its tool (as a click on
// its button does), X swaps the drawing colours, D restores black and grey, Escape cancels a
// shape in progress or ends a MultiLine chain; a double click ends the chain too. The
// viewer's own keys (arrows, zoom) are the viewer's and mean nothing here.

#include "common/XANMMediaImageToolTable.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "panels/XANMMediaImageDlgFrmToolBar.h"
#include "platform/toolkit/XANNotification.h"
#include "platform/viewer/XANKeybdEvent.h"

namespace {

constexpr unsigned long kKeyPressed = 1;
constexpr unsigned long kFirstPress = 1;  // phase bit: not an auto-repeat

bool IsShapeOrChain(const XANMMediaImageTool* tool) {
  return tool && (tool->family == ToolFamily::DragShape || tool->family == ToolFamily::Chain);
}

}  // namespace

void XANMMediaImageDlgFrmEdit::OnViewerKey(XANCommand*, XANNotification* notification,
                                           XANClientData) {
  const XANKeybdEvent* key = notification ? notification->GetKeybdEvent() : nullptr;
  if (!key || key->GetType() != kKeyPressed) return;
  if ((key->GetFourth() & kFirstPress) && SelectionKey(key->GetKey(), key->GetModifier())) return;
  if (key->GetModifier() != XANKeybdEvent::kNoModifier) return;
  if (key->GetKey() == XANKeybdEvent::kEscape) {
    CancelGesture();
    return;
  }
  // A held key acts once: X would swap the colours back and forth.
  if (!(key->GetFourth() & kFirstPress)) return;
  switch (key->GetKey()) {
    case 'X':
      if (DrawingColors) DrawingColors->SwapColors();
      return;
    case 'D':
      if (DrawingColors) DrawingColors->RestoreDefaultColors();
      return;
    default:
      break;
  }
  const XANMMediaImageTool* tool = XANMMediaImageToolTable::FindByKey(key->GetKey());
  // The tool of a gesture stays until its release.
  if (!tool || !ToolBar || GestureRunning) return;
  if (tool->family != ToolFamily::Select) PutDownPiece();
  if (ToolBar->ChooseTool(tool->mode) && HoverPreview) {
    HoverPreview = 0;
    if (Image) ShowPicture(Image);
  }
}

void XANMMediaImageDlgFrmEdit::OnDoubleClick(XANCommand*, XANNotification*, XANClientData) {
  // The first click of the pair has already drawn its segment.
  const XANMMediaImageTool* tool = XANMMediaImageToolTable::Find(ActiveMode);
  if (tool && tool->family == ToolFamily::Chain && !FirstPoint && !ToolChanged) EndChain();
}

void XANMMediaImageDlgFrmEdit::CancelGesture() {
  const XANMMediaImageTool* tool = XANMMediaImageToolTable::Find(ActiveMode);
  if (!GestureRunning && SelectionSet) {
    DropSelection();
    return;
  }
  if (GestureRunning) {
    // Pens have drawn already and picks changed no pixel: only a shape can go back.
    if (GestureCancelled || GesturePicks || !IsShapeOrChain(tool)) return;
    GestureCancelled = 1;
    // The preview goes; nothing was committed since the press.
    if (tool->family == ToolFamily::Chain) {
      EndChain();
    } else if (Image) {
      ShowPicture(Image);
    }
    return;
  }
  if (tool && tool->family == ToolFamily::Chain && !FirstPoint && !ToolChanged) EndChain();
}

void XANMMediaImageDlgFrmEdit::EndChain() {
  FirstPoint = 1;
  HoverPreview = 0;
  if (Image) ShowPicture(Image);
}
