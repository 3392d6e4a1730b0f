#pragma once
// The colour edit dialog: the host's colour editor panel in a tool window. Apply writes the
// editor's colour, alpha included, into the selected swatch of TargetFrame; while the panel's
// hex field holds a refused entry, Apply changes nothing.

#include "platform/toolkit/XANDlgDialog.h"

class XANColorEditor;
class XANMMediaImageDlgFrmPalette;

class XANMMediaImageDlgColorEdit : public XANDlgDialog {
  XAN_DECLARE_CLASS(XANMMediaImageDlgColorEdit)
  XANMMediaImageDlgColorEdit(XANDialog* parent, const XANString& identifier);
  ~XANMMediaImageDlgColorEdit() override;

  // Shows the dialog preset with the colour (opaque when no alpha is given).
  void ShowColor(int red, int green, int blue);
  void ShowColor(int red, int green, int blue, int alpha);
  XANColorEditor* GetColorEditor() const { return ColorEditor; }

 private:
  XANColorEditor* ColorEditor = nullptr;

 public:
  XANMMediaImageDlgFrmPalette* TargetFrame = nullptr;  // not owned

 private:
  void OnApply(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnDismiss(XANCommand* sender, XANNotification* notification, XANClientData clientData);
};
