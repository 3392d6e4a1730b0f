// The door every change of the working picture passes (ChangePicture, in the header), the
// steps it records, undo and redo, and the mark that follows them.

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "panels/XANMMediaImageDlgFrmCommandBar.h"
#include "platform/image/XANMMediaImageDlgFrmPreview.h"
#include "platform/image/XANPixelImage.h"
#include "platform/services/XANEditJournal.h"
#include "platform/toolkit/XANDlgPushButton.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "viewing/XANMMediaImage2DViewer.h"

// Returns whether this call began the step. A change made while a step is already open, such as
// one from BeginStep, joins it and gets false, so CloseChange leaves that step open. The old
// pixels of the area go to the history before the caller writes, which is why Touch has to come
// first.
bool XANMMediaImageDlgFrmEdit::OpenChange(const XANEditArea& area, unsigned long long& before) {
  const bool own = !History.IsOpen();
  if (own) History.Begin();
  History.Touch(*Image, area);
  before = Image->GetChangeStamp();
  return own;
}

void XANMMediaImageDlgFrmEdit::CloseChange(bool own, const XANEditArea& area,
                                           unsigned long long before) {
  if (Viewer) {
    const int changed[4] = {area.x0, area.y0, area.x1, area.y1};
    Viewer->ShowChange(Image, before, changed, 1, true);
    if (PreviewFrame) PreviewFrame->Refresh(Image);
  }
  // Only the owner ends the step and so reports the changed area. A nested change just renews the
  // mark, and the report waits for whoever ends the outer step.
  if (own) {
    EndStep();
  } else {
    Mark();
  }
}

void XANMMediaImageDlgFrmEdit::BeginStep() {
  // A step left open is closed first, so its changes are not merged into the new one.
  if (History.IsOpen()) EndStep();
  History.Begin();
}

// Harmless with no step open, so ReplacePicture can call it unconditionally. OnColorAdjustClosed
// passes false, so a cancelled adjustment leaves no step to undo.
void XANMMediaImageDlgFrmEdit::EndStep(bool keepUnchanged) {
  if (!History.IsOpen()) return;
  const XANEditArea changed = Image ? History.End(*Image, keepUnchanged) : XANEditArea{};
  MarkAndReport(changed);
}

void XANMMediaImageDlgFrmEdit::MarkAndReport(const XANEditArea& changed) {
  const bool markChanged = Mark();
  // At most one report goes out: the pixel report already carries the modified flag, so
  // ReportModified is needed only when the flag flipped without a pixel changing.
  if (!changed.IsEmpty()) {
    ReportChange(changed);
  } else if (markChanged) {
    ReportModified();
  }
}

bool XANMMediaImageDlgFrmEdit::Mark() {
  const unsigned char modified = History.IsModified() ? 1 : 0;
  const bool changed = modified != Modified;
  if (changed) {
    Modified = modified;
    UpdateTitle();
  }
  // Outside the test because the buttons can change while the flag does not: undoing the second of
  // two unsaved steps leaves Modified at 1 but makes Redo available.
  UpdateHistoryButtons();
  return changed;
}

void XANMMediaImageDlgFrmEdit::UpdateHistoryButtons() {
  if (!CommandBar) return;
  if (XANDlgPushButton* undo = CommandBar->GetButton(XANMMediaImageDlgFrmCommandBar::kUndo)) {
    undo->SetSensitivity(History.CanUndo() ? XANDialog::kEnabled : XANDialog::kDisabled);
  }
  if (XANDlgPushButton* redo = CommandBar->GetButton(XANMMediaImageDlgFrmCommandBar::kRedo)) {
    redo->SetSensitivity(History.CanRedo() ? XANDialog::kEnabled : XANDialog::kDisabled);
  }
}

void XANMMediaImageDlgFrmEdit::ReportChange(const XANEditArea& area) {
  XANEditJournal* journal = XANGetEditJournal();
  if (journal && Image) {
    journal->PictureChanged(this, *Image, area.x0, area.y0, area.x1, area.y1, Modified != 0);
  }
}

void XANMMediaImageDlgFrmEdit::ReportModified() {
  if (XANEditJournal* journal = XANGetEditJournal()) journal->ModifiedChanged(this, Modified != 0);
}

bool XANMMediaImageDlgFrmEdit::CanUndo() const {
  return Image && !GestureRunning && !ColorAdjust && !History.IsOpen() && History.CanUndo();
}

bool XANMMediaImageDlgFrmEdit::CanRedo() const {
  return Image && !GestureRunning && !ColorAdjust && !History.IsOpen() && History.CanRedo();
}

void XANMMediaImageDlgFrmEdit::Undo() {
  if (!CanUndo()) return;
  XANEditArea changed;
  // Kept for comparison only and not read through, since the history may put another picture
  // object in Image. A different pointer sends ShowMoved down its resized path.
  const XANPixelImage* was = Image;
  if (!History.Undo(Image, changed)) return;
  EndChainState();
  ShowMoved(Image != was);
  MarkAndReport(changed);
}

void XANMMediaImageDlgFrmEdit::Redo() {
  if (!CanRedo()) return;
  XANEditArea changed;
  const XANPixelImage* was = Image;
  if (!History.Redo(Image, changed)) return;
  EndChainState();
  ShowMoved(Image != was);
  MarkAndReport(changed);
}

void XANMMediaImageDlgFrmEdit::EndChainState() {
  // A MultiLine chain does not outlive a step taken back or again: its last point may be
  // what changed, and the next click starts afresh. The picture is shown after this.
  FirstPoint = 1;
  HoverPreview = 0;
}

void XANMMediaImageDlgFrmEdit::ShowMoved(bool resized) {
  if (!resized) {
    ShowPicture(Image);
    return;
  }
  // Another size: the picture is shown afresh, reframed, and the title gives the size.
  ImageWidth = Image->GetWidth();
  ImageHeight = Image->GetHeight();
  FitSelection();
  if (Viewer) {
    Viewer->SetImage(Image, 1);
    if (PreviewFrame) PreviewFrame->Refresh(Image);
  }
  // Mark renews the title only when the modified flag flips, so a new size needs its own call.
  UpdateTitle();
}

// Takes over the caller's reference on every path: the picture is either released on refusal or
// becomes Image.
void XANMMediaImageDlgFrmEdit::ReplacePicture(XANPixelImage* picture) {
  if (!picture) return;
  if (!Image || GestureRunning || ColorAdjust || picture->GetFormat() != XANPixelImage::kRGBA) {
    picture->Release();
    return;
  }
  EndStep();
  // Recorded while the old picture is still held; the frame's reference to it is dropped on the
  // next line.
  History.RecordReplacement(*Image, *picture);  // unrecorded, it stands all the same
  Image->Release();
  Image = picture;
  ShowMoved(true);
  MarkAndReport(WholePicture());
}

bool XANMMediaImageDlgFrmEdit::InterpretWindowKey(const XANKeybdEvent& key) {
  if (key.GetType() != 1) return false;
  const unsigned long code = key.GetKey();
  // Ctrl+A, C, X, V and Ctrl+Shift+A; once for a held key.
  if ((key.GetFourth() & 1) && SelectionKey(code, key.GetModifier())) return true;
  const bool z = code == 'Z' || code == 'z';
  const bool y = code == 'Y' || code == 'y';
  // Unlike the selection keys, undo and redo repeat while held. A floating piece is put down
  // first, so Ctrl+Z takes back that placement. True is returned even when Undo refuses, so the
  // key counts as handled.
  if (z && key.GetModifier() == XANKeybdEvent::kCtrl) {
    PutDownPiece();
    Undo();
    return true;
  }
  if ((z && key.GetModifier() == XANKeybdEvent::kCtrlShift) ||
      (y && key.GetModifier() == XANKeybdEvent::kCtrl)) {
    PutDownPiece();
    Redo();
    return true;
  }
  return false;
}
