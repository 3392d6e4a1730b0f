#pragma once
// A radio button. State 0x40000 is selected, 0 not selected. The radio buttons that are
// children of one frame are one exclusive group: when the user selects one, the one selected
// before is deselected; both raise "RadioBModify" (the deselected one first), each sent by the
// button to itself, so each callback can read its sender's new state.
// SetState is the program's change: it keeps the group exclusive but raises no notification;
// the second argument is not used.

#include "platform/toolkit/XANDialog.h"

class XANDlgRadioButton : public XANDialog {
  XAN_DECLARE_CLASS(XANDlgRadioButton)
  static constexpr unsigned long kSelected = 0x40000;
  XANDlgRadioButton(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDlgRadioButton() override;
  XANNotification* GetRadioBModifyNotification() const;
  void SetState(unsigned long state, int = 1);
  unsigned long GetState() const { return state_; }
  void UserSelect();  // the user's click: selects it (nothing when already selected)
  const char* GetPresentationKind() const override { return "RadioButton"; }

 private:
  unsigned long state_ = 0;
};
