#pragma once
// A one-line text field. Style 0x4000000: read only (the user cannot type). The user's entry
// raises "EditModify". SetText's second argument is not used.

#include "platform/toolkit/XANDialog.h"

class XANDlgEditor : public XANDialog {
  XAN_DECLARE_CLASS(XANDlgEditor)
  static constexpr unsigned long long kReadOnly = 0x4000000;
  XANDlgEditor(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDlgEditor() override;
  XANNotification* GetEditModifyNotification() const;
  void SetText(const XANUnicodeString& text, int = 0);
  const XANUnicodeString& GetText() const { return text_; }
  void SetVisibleTextWidth(int characters);
  int GetVisibleTextWidth() const { return visibleWidth_; }
  bool IsReadOnly() const { return (GetStyle() & kReadOnly) != 0; }
  void UserType(const XANUnicodeString& text);  // refused (no change) when read only
  const char* GetPresentationKind() const override { return "Editor"; }

 private:
  XANUnicodeString text_;
  int visibleWidth_ = 0;
};
