#include "panels/XANMMediaImageDlgColorEdit.h"

#include <new>

#include "panels/XANMMediaImageDlgFrmPalette.h"
#include "platform/image/XANColorEditor.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgColorEdit, XANBaseUnknown, "FolioBench")

XANMMediaImageDlgColorEdit::XANMMediaImageDlgColorEdit(XANDialog* parent,
                                                       const XANString& identifier)
    : XANDlgDialog(parent, identifier, 0x1043800) {
  ColorEditor = new (std::nothrow) XANColorEditor(this, "Color", 0xc0000);
  if (ColorEditor) {
    ColorEditor->SetVisibility(XANDialog::kShown);
    ColorEditor->SetSelectedColor(128, 128, 128);
  }
  AddAnalyseNotificationCB(this, GetWindCloseNotification(), &XANMMediaImageDlgColorEdit::OnDismiss,
                           XANClientDataFromInt(0));
  AddAnalyseNotificationCB(this, GetDiaCANCELNotification(), &XANMMediaImageDlgColorEdit::OnDismiss,
                           XANClientDataFromInt(0));
  AddAnalyseNotificationCB(this, GetDiaAPPLYNotification(), &XANMMediaImageDlgColorEdit::OnApply,
                           XANClientDataFromInt(0));
}

XANMMediaImageDlgColorEdit::~XANMMediaImageDlgColorEdit() {
  RemoveAnalyseNotificationCB(this, GetWindCloseNotification());
  RemoveAnalyseNotificationCB(this, GetDiaCANCELNotification());
  RemoveAnalyseNotificationCB(this, GetDiaAPPLYNotification());
  // The colour editor goes with the dialog tree.
  ColorEditor = nullptr;
  TargetFrame = nullptr;
}

void XANMMediaImageDlgColorEdit::ShowColor(int red, int green, int blue) {
  ShowColor(red, green, blue, 255);
}

void XANMMediaImageDlgColorEdit::ShowColor(int red, int green, int blue, int alpha) {
  // One colour edit window: asked again while it is open, it comes to the front.
  if (GetVisibility() == XANDialog::kShown) Raise();
  SetVisibility(XANDialog::kShown);
  if (ColorEditor) {
    ColorEditor->SetSelectedColor(red, green, blue, alpha);
  }
}

void XANMMediaImageDlgColorEdit::OnApply(XANCommand*, XANNotification*, XANClientData) {
  if (!TargetFrame || !ColorEditor) {
    return;
  }
  // The swatch frame may have gone with its dialog tree since it asked for the edit.
  if (!XANCommand::IsAlive(TargetFrame)) {
    TargetFrame = nullptr;
    return;
  }
  // A hex entry that was refused is not silently replaced by the colour shown before it.
  if (ColorEditor->HasEntryError()) {
    return;
  }
  int red = 0, green = 0, blue = 0, hue = 0, saturation = 0, value = 0;
  ColorEditor->GetIntPreviewColor(red, green, blue, hue, saturation, value);
  TargetFrame->SetCurrentColor(red, green, blue, ColorEditor->GetPreviewAlpha());
}

void XANMMediaImageDlgColorEdit::OnDismiss(XANCommand*, XANNotification*, XANClientData) {
  SetVisibility(XANDialog::kHidden);
}
