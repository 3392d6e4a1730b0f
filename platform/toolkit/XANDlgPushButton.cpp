/*
 * Turns a user's press into a notification that the button sends to itself; it keeps no pressed
 * state, so every press is reported.
 */
#include "platform/toolkit/XANDlgPushButton.h"

XAN_IMPLEMENT_CLASS(XANDlgPushButton, XANDialog, "FolioBench")

XANDlgPushButton::XANDlgPushButton(XANDialog* father, const XANString& identifier,
                                   unsigned long long style)
    : XANDialog(father, identifier, style) {}

XANDlgPushButton::~XANDlgPushButton() = default;

XANNotification* XANDlgPushButton::GetPushBActivateNotification() const {
  return XANNotification::Of("PushBActivate");
}

void XANDlgPushButton::UserPress() { SendNotification(this, GetPushBActivateNotification()); }
