#pragma once
// A dialog window: a top-level window with a title, a close box and, by style, OK, Cancel
// and Apply buttons. It starts hidden.
//
// Style bits (the rest are recorded, not interpreted):
//   0x00000400 OK button           0x00000800 Cancel button       0x00002000 Apply button
//   0x02000000 OK and Cancel buttons (the usual pair)
//   0x01000000 non-modal tool window (stays beside its owner)
//   0x08000000 information message (one OK button)            (XANDlgNotify)
//   0x00001000 no button row besides those named above
// Pressing a button raises its notification, sent by the dialog to itself (so it travels up
// to the owner when the dialog itself does not handle it): OK "DiaOK", Cancel "DiaCANCEL",
// Apply "DiaAPPLY", the close box "WindClose". Nothing else happens by itself: a dialog closes
// only when its owner or its own callbacks end it.
// Keys: a key pressed anywhere in the window that no control inside took (a shortcut such as
// Ctrl+Z) raises "WindKey", sent by the window to itself, with the key event as payload
// (XANNotification::GetKeybdEvent). Only callbacks that name this window as sender hear it,
// so a key in another window is not taken for one in this window as it travels up.

#include "platform/toolkit/XANDialog.h"

class XANKeybdEvent;

class XANDlgDialog : public XANDialog {
  XAN_DECLARE_CLASS(XANDlgDialog)
  XANDlgDialog(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDlgDialog() override;

  XANNotification* GetDiaOKNotification() const;
  XANNotification* GetDiaCANCELNotification() const;
  XANNotification* GetDiaAPPLYNotification() const;
  XANNotification* GetWindCloseNotification() const;
  XANNotification* GetWindKeyNotification() const;

  // Buttons by style (see above); kinds with fixed buttons answer for themselves.
  virtual bool HasOKButton() const;
  virtual bool HasCancelButton() const;
  virtual bool HasApplyButton() const;

  // User actions (the input driver and the presenter call these inside an event). A host's
  // guard (XANWindowEndGuard) may hold back OK, Cancel and the close box.
  void PressOK();
  void PressCancel();
  void PressApply();
  void CloseWindow();
  void UserKey(const XANKeybdEvent& event);

  const char* GetPresentationKind() const override { return "Window"; }

 protected:
  // Before a user's OK, Cancel or close box goes to the host's guard: a window settles what
  // is still in hand (an editor puts down a piece that floats), so that what the guard saves
  // or asks about is what the user sees. Nothing by default.
  virtual void SettleBeforeEnd() {}
};
