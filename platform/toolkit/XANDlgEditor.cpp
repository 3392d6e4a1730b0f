/*
 * Keeps a line of text and a visible width, marking a change only when a value really differs.
 * Program changes go through SetText without a notification; user entry uses the same path and
 * then sends one.
 */
#include "platform/toolkit/XANDlgEditor.h"

XAN_IMPLEMENT_CLASS(XANDlgEditor, XANDialog, "FolioBench")

XANDlgEditor::XANDlgEditor(XANDialog* father, const XANString& identifier, unsigned long long style)
    : XANDialog(father, identifier, style) {}

XANDlgEditor::~XANDlgEditor() = default;

XANNotification* XANDlgEditor::GetEditModifyNotification() const {
  return XANNotification::Of("EditModify");
}

void XANDlgEditor::SetText(const XANUnicodeString& text, int) {
  if (text == text_) return;
  text_ = text;
  Changed(XANChange::Text);
}

void XANDlgEditor::SetVisibleTextWidth(int characters) {
  if (characters < 0) characters = 0;
  if (characters == visibleWidth_) return;
  visibleWidth_ = characters;
  Changed(XANChange::Range);
}

void XANDlgEditor::UserType(const XANUnicodeString& text) {
  if (IsReadOnly()) return;
  SetText(text);
  // Sent even when the typed text equals the old one.
  SendNotification(this, GetEditModifyNotification());
}
