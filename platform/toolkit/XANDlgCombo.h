#pragma once
// A drop-down list of lines. SetLine (text, position, option): position -1 appends, else
// inserts before that index (a line inserted before the selection moves the selection with
// its line); the option word is recorded. The selection is a line index (-1
// none). The user's choice raises "ComboSelect"; SetSelect raises nothing (its second argument
// is not used).

#include <vector>

#include "platform/toolkit/XANDialog.h"

class XANDlgCombo : public XANDialog {
  XAN_DECLARE_CLASS(XANDlgCombo)
  XANDlgCombo(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDlgCombo() override;
  XANNotification* GetComboSelectNotification() const;
  void SetLine(const XANUnicodeString& text, int position = -1, unsigned long option = 0);
  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  XANUnicodeString GetLine(int index) const;     // "" out of range
  unsigned long GetLineOption(int index) const;  // 0 out of range
  void ClearLine();
  void SetSelect(int index, int = 1);  // an index out of range selects nothing (-1)
  int GetSelect() const { return select_; }
  void UserSelect(int index);  // ignored when out of range
  const char* GetPresentationKind() const override { return "Combo"; }

 private:
  std::vector<XANUnicodeString> lines_;
  std::vector<unsigned long> options_;
  int select_ = -1;
};
