#pragma once
// A push button. Its text is its title (resources "<Identifier>.Title"), its picture the icon
// name. A press raises "PushBActivate", sent by the button to itself.

#include "platform/toolkit/XANDialog.h"

class XANDlgPushButton : public XANDialog {
  XAN_DECLARE_CLASS(XANDlgPushButton)
  XANDlgPushButton(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDlgPushButton() override;
  XANNotification* GetPushBActivateNotification() const;
  void UserPress();  // the user's click
  const char* GetPresentationKind() const override { return "PushButton"; }
};
