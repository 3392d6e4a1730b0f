/*
 * Holds a list of text lines, a parallel list of option words and the index of the selected line,
 * -1 for none. Both lists are always changed together, so one index serves both. Changes made by
 * code raise only change signals, while a choice by the user goes through UserSelect, which also
 * sends a notification that starts at the combo itself and can climb to its fathers.
 */
#include "platform/toolkit/XANDlgCombo.h"

XAN_IMPLEMENT_CLASS(XANDlgCombo, XANDialog, "FolioBench")

XANDlgCombo::XANDlgCombo(XANDialog* father, const XANString& identifier, unsigned long long style)
    : XANDialog(father, identifier, style) {}

XANDlgCombo::~XANDlgCombo() = default;

XANNotification* XANDlgCombo::GetComboSelectNotification() const {
  return XANNotification::Of("ComboSelect");
}

void XANDlgCombo::SetLine(const XANUnicodeString& text, int position, unsigned long option) {
  const int count = GetLineCount();
  // Any position outside the list, negative ones included, means append.
  if (position < 0 || position >= count) position = count;
  lines_.insert(lines_.begin() + position, text);
  options_.insert(options_.begin() + position, option);
  Changed(XANChange::Lines);
  // The selected line stays selected when a line is inserted before it.
  if (select_ >= position) {
    ++select_;
    Changed(XANChange::Selection);
  }
}

XANUnicodeString XANDlgCombo::GetLine(int index) const {
  if (index < 0 || index >= GetLineCount()) return XANUnicodeString();
  return lines_[static_cast<std::size_t>(index)];
}

unsigned long XANDlgCombo::GetLineOption(int index) const {
  if (index < 0 || index >= GetLineCount()) return 0;
  return options_[static_cast<std::size_t>(index)];
}

void XANDlgCombo::ClearLine() {
  if (lines_.empty() && select_ == -1) return;
  lines_.clear();
  options_.clear();
  Changed(XANChange::Lines);
  if (select_ != -1) {
    select_ = -1;
    Changed(XANChange::Selection);
  }
}

void XANDlgCombo::SetSelect(int index, int) {
  // An index out of range clears the selection.
  if (index < 0 || index >= GetLineCount()) index = -1;
  if (index == select_) return;
  select_ = index;
  Changed(XANChange::Selection);
}

void XANDlgCombo::UserSelect(int index) {
  // Here a bad index is dropped and the selection kept, unlike in SetSelect.
  if (index < 0 || index >= GetLineCount()) return;
  SetSelect(index);
  // Sent even when the same line is chosen again. It comes last because callbacks should find the
  // new selection and may destroy the combo.
  SendNotification(this, GetComboSelectNotification());
}
