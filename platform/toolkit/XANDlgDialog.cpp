/*
 * Turns user actions on a dialog window into notifications that the window sends to itself, so its
 * own callbacks get them first and its fathers after that. The style word alone decides which
 * buttons exist. OK, Cancel and the close box first settle pending work, then ask the host's
 * guard, and notify only if it agrees.
 */
#include "platform/toolkit/XANDlgDialog.h"

#include <new>

#include "platform/services/XANWindowEndGuard.h"
#include "platform/viewer/XANKeybdEvent.h"

XAN_IMPLEMENT_CLASS(XANDlgDialog, XANDialog, "FolioBench")

namespace {
constexpr unsigned long long kOK = 0x400, kCancel = 0x800, kApply = 0x2000;
constexpr unsigned long long kOKCancel = 0x02000000, kInformation = 0x08000000;
}  // namespace

XANDlgDialog::XANDlgDialog(XANDialog* father, const XANString& identifier, unsigned long long style)
    : XANDialog(father, identifier, style) {
  // Written directly, not through SetVisibility, so no change signal is raised here; it replaces
  // the shown state the base starts with.
  isWindow_ = true;
  visibility_ = kHidden;
}

XANDlgDialog::~XANDlgDialog() = default;

XANNotification* XANDlgDialog::GetDiaOKNotification() const { return XANNotification::Of("DiaOK"); }
XANNotification* XANDlgDialog::GetDiaCANCELNotification() const {
  return XANNotification::Of("DiaCANCEL");
}
XANNotification* XANDlgDialog::GetDiaAPPLYNotification() const {
  return XANNotification::Of("DiaAPPLY");
}
XANNotification* XANDlgDialog::GetWindCloseNotification() const {
  return XANNotification::Of("WindClose");
}

XANNotification* XANDlgDialog::GetWindKeyNotification() const {
  return XANNotification::Of("WindKey");
}

// Style 0x02002000 gives all three buttons, 0x08000000 gives OK alone, and 0 gives none.
bool XANDlgDialog::HasOKButton() const {
  return (GetStyle() & (kOK | kOKCancel | kInformation)) != 0;
}
bool XANDlgDialog::HasCancelButton() const { return (GetStyle() & (kCancel | kOKCancel)) != 0; }
bool XANDlgDialog::HasApplyButton() const { return (GetStyle() & kApply) != 0; }

// A host's guard may hold the user's end back (a save that failed, changes not to be lost).
void XANDlgDialog::PressOK() {
  // Runs before the guard answers, so what it settles stays settled even when the guard refuses.
  SettleBeforeEnd();
  if (XANMayEndWindow(this, XANWindowEnd::OK)) SendNotification(this, GetDiaOKNotification());
}
void XANDlgDialog::PressCancel() {
  SettleBeforeEnd();
  if (XANMayEndWindow(this, XANWindowEnd::Cancel)) {
    SendNotification(this, GetDiaCANCELNotification());
  }
}
// Apply does not end the window, so it neither settles nor asks the guard.
void XANDlgDialog::PressApply() { SendNotification(this, GetDiaAPPLYNotification()); }
void XANDlgDialog::CloseWindow() {
  SettleBeforeEnd();
  if (XANMayEndWindow(this, XANWindowEnd::Close))
    SendNotification(this, GetWindCloseNotification());
}

// If either allocation fails the key is dropped silently. After the delivery only locals are
// touched, since a callback may have destroyed this window.
void XANDlgDialog::UserKey(const XANKeybdEvent& event) {
  XANKeybdEvent* copy = new (std::nothrow) XANKeybdEvent(event);
  if (!copy) return;
  // A notification of its own for this delivery: it carries the key.
  XANNotification* notification = new (std::nothrow) XANNotification("WindKey");
  if (notification) {
    notification->SetKeybdEvent(copy);
    SendNotification(this, notification);
    notification->Release();
  }
  copy->Release();
}
