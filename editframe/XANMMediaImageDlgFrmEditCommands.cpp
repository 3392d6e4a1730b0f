// The edit frame's image commands: the command bar's codes, Clear, Flip, Properties,
// Brightness, and the colour edit launch. Save lives in XANMMediaImageDlgFrmEditSave.cpp.

#include <new>

#include "dialogs/XANMMediaImageDlgColorAdjust.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "panels/XANMMediaImageDlgColorEdit.h"
#include "panels/XANMMediaImageDlgFrmCommandBar.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "panels/XANMMediaImageDlgFrmPalette.h"
#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANMMediaImageDlgInfo.h"
#include "platform/image/XANPixelGeometry.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgNotify.h"
#include "platform/toolkit/XANResources.h"

namespace {

constexpr const char* kCatalog = "XANMMediaImageDlgFrmEdit";
constexpr const char* kClearText =
    "This command will erase the current image. \n Confirm clear Image ?";
constexpr unsigned long long kQuestionStyle = 0x3040200;
constexpr unsigned long long kInfoStyle = 0x237;

}  // namespace

void XANMMediaImageDlgFrmEdit::OnImageCommand(XANCommand* sender, XANNotification*,
                                              XANClientData clientData) {
  const long code = (CommandBar && sender == CommandBar)
                        ? static_cast<long>(CommandBar->CommandCode)
                        : XANClientDataToInt(clientData);
  // Every command sees the floating piece put down.
  PutDownPiece();
  switch (code) {
    case ImageCommandSave:
    case ImageCommandSaveAs:
      OpenSaveDialog();
      break;
    case ImageCommandProperty:
      ShowProperties();
      break;
    case ImageCommandClear:
      if (ConfirmClear() == XANDlgNotify::kAffirmative) ClearImage();
      break;
    case ImageCommandFlip:
      FlipImage();
      break;
    case ImageCommandBrightness:
      OpenColorAdjust();
      break;
    case ImageCommandUndo:
      Undo();
      break;
    case ImageCommandRedo:
      Redo();
      break;
    case ImageCommandMirror:
      MirrorImage();
      break;
    case ImageCommandRotateLeft:
      RotateImage(false);
      break;
    case ImageCommandRotateRight:
      RotateImage(true);
      break;
    case ImageCommandCrop:
      CropToSelection();
      break;
    case ImageCommandResize:
      OpenResize();
      break;
    default:
      break;
  }
}

int XANMMediaImageDlgFrmEdit::ConfirmClear() {
  XANDlgNotify* message = new (std::nothrow) XANDlgNotify(this, "Message", kQuestionStyle);
  if (!message) return XANDlgNotify::kNegative;
  const XANUnicodeString text =
      XANMsgCatalog::BuildMessage(kCatalog, "ClearContents", nullptr, 0, kClearText);
  const XANUnicodeString title = XANMsgCatalog::BuildMessage(kCatalog, "Title", nullptr, 0, "");
  const int answer = message->DisplayBlocked(text, title);
  message->RequestDelayedDestruction();
  return answer;
}

void XANMMediaImageDlgFrmEdit::ClearImage() {
  if (!Image || GestureRunning) return;
  ChangePicture(WholePicture(),
                [this](XANPixelImage& picture) { XANMMIHelperRGBA(&picture).Clear(FillColor()); });
}

void XANMMediaImageDlgFrmEdit::FlipImage() {
  if (!Image || GestureRunning) return;
  int x0, y0, x1, y1;
  if (GetSelection(x0, y0, x1, y1)) {
    ChangeRegion(x0, y0, x1, y1,
                 [&](XANPixelImage& image) { XANPixelGeometry::Flip(image, x0, y0, x1, y1); });
    return;
  }
  ChangePicture(WholePicture(), [](XANPixelImage& picture) { picture.InvertLineProgression(); });
}

// The panel takes its own reference to the picture, so a new picture installed while it is
// open cannot pull the pixels from under it.
void XANMMediaImageDlgFrmEdit::ShowProperties() {
  if (!Image) return;
  // One properties window at a time: another press brings it to the front.
  if (InfoDialog && XANCommand::IsAlive(InfoDialog) && !InfoDialog->IsDestructionRequested()) {
    InfoDialog->Raise();
    return;
  }
  InfoDialog =
      new (std::nothrow) XANMMediaImageDlgInfo(this, "InfoDlg", Image, PathBuffer, kInfoStyle);
  if (!InfoDialog) return;
  AddAnalyseNotificationCB(InfoDialog, InfoDialog->GetDiaOKNotification(),
                           &XANMMediaImageDlgFrmEdit::OnInfoOk, nullptr);
  InfoDialog->SetVisibility(XANDialog::kShown);
}

// The panel closes itself on OK and on its close box (which also raises OK): only forget it.
// A dialog opened later may already be the one named by InfoDialog: forget only the sender.
void XANMMediaImageDlgFrmEdit::OnInfoOk(XANCommand* sender, XANNotification* notification,
                                        XANClientData) {
  RemoveAnalyseNotificationCB(sender, notification);
  if (sender == InfoDialog) InfoDialog = nullptr;
}

// While the dialog is open the editor is its: the frame's panels are insensitive (the dialog
// is modal to its editor) and gestures, commands and undo are refused, so Cancel can put
// back the picture it opened on without losing anything done since. Whatever its Applies
// and OK leave is one step, whose old pixels are kept here, before the dialog writes.
void XANMMediaImageDlgFrmEdit::OpenColorAdjust() {
  if (!Image || GestureRunning) return;
  if (ColorAdjust && XANCommand::IsAlive(ColorAdjust)) {
    ColorAdjust->Raise();
    return;
  }
  ColorAdjust = new (std::nothrow) XANMMediaImageDlgColorAdjust(this, Image, true);
  if (!ColorAdjust) return;
  AddAnalyseNotificationCB(ColorAdjust, XANGetMMIUpdateNotification(),
                           &XANMMediaImageDlgFrmEdit::OnColorAdjusted, nullptr);
  AddAnalyseNotificationCB(ColorAdjust, ColorAdjust->GetWindCloseNotification(),
                           &XANMMediaImageDlgFrmEdit::OnColorAdjustClosed, nullptr);
  BeginStep();
  History.Touch(*Image, WholePicture());
  SetSensitivity(XANDialog::kDisabled);
  ColorAdjust->SetVisibility(XANDialog::kShown);
}

// The dialog changed Image in place (or put its pixels back), inside the step opened with
// it: show the picture and mark it.
void XANMMediaImageDlgFrmEdit::OnColorAdjusted(XANCommand* sender, XANNotification*,
                                               XANClientData) {
  if (!Image || sender != ColorAdjust) return;
  History.Touch(*Image, WholePicture());
  ShowPicture(Image);
  Mark();
}

// The dialog closed: its step ends (none when Cancel put the picture back) and the editor is
// the user's again.
void XANMMediaImageDlgFrmEdit::OnColorAdjustClosed(XANCommand* sender,
                                                   XANNotification* notification, XANClientData) {
  RemoveAnalyseNotificationCB(sender, XANGetMMIUpdateNotification());
  RemoveAnalyseNotificationCB(sender, notification);
  if (sender != ColorAdjust) return;
  ColorAdjust = nullptr;
  EndStep(false);
  SetSensitivity(8);
}

void XANMMediaImageDlgFrmEdit::OnColorEdit(XANCommand* sender, XANNotification*, XANClientData) {
  if (!ColorEdit) return;
  XANMMediaImageDlgFrmPalette* frame = nullptr;
  if (DrawingColors && sender == DrawingColors) {
    frame = DrawingColors;
  } else if (Palette && sender == Palette) {
    frame = Palette;
  }
  if (!frame) return;
  int red = 0, green = 0, blue = 0, alpha = 255;
  frame->GetCurrentColor(red, green, blue, alpha);
  ColorEdit->ShowColor(red, green, blue, alpha);
  ColorEdit->TargetFrame = frame;
}
