#pragma once
// What a host asks before the user's OK, Cancel or close box reaches one of its windows: a
// host that must save or ask first ("Discard the changes?") installs a guard, and a user's
// press that the guard holds back never reaches the window, which stays exactly as it was.
// Only the user's presses are guarded (XANDlgDialog::PressOK, PressCancel, CloseWindow, which
// the input driver and the front end call); a window that ends itself is not. Without a guard
// every press goes through.

class XANDlgDialog;

enum class XANWindowEnd { OK, Cancel, Close };

class XANWindowEndGuard {
 public:
  virtual ~XANWindowEndGuard() = default;
  // True lets the press through.
  virtual bool MayEnd(XANDlgDialog* window, XANWindowEnd end) = 0;
};

// The process's guard (null: none), not owned; the host clears it before destroying it.
void XANSetWindowEndGuard(XANWindowEndGuard* guard);
XANWindowEndGuard* XANGetWindowEndGuard();
// What the toolkit asks before a user's press: true without a guard.
bool XANMayEndWindow(XANDlgDialog* window, XANWindowEnd end);
