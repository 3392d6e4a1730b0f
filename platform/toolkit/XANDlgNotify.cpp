/*
 * Shows a message by handing its text, title and style to the application and returning the answer
 * unchanged.
 */
#include "platform/toolkit/XANDlgNotify.h"

XAN_IMPLEMENT_CLASS(XANDlgNotify, XANDlgDialog, "FolioBench")

XANDlgNotify::XANDlgNotify(XANDialog* father, const XANString& identifier, unsigned long long style)
    : XANDlgDialog(father, identifier, style) {}

XANDlgNotify::~XANDlgNotify() = default;

bool XANDlgNotify::IsQuestion() const { return (GetStyle() & 0x2000000) != 0; }

int XANDlgNotify::DisplayBlocked(const XANUnicodeString& text, const XANUnicodeString& title) {
  // Text and title are stored before asking, so the object already matches the question.
  if (text_ != text) {
    text_ = text;
    Changed(XANChange::Text);
  }
  SetTitle(title);
  return XANApplication::Instance().Ask(text.Std(), title.Std(), GetStyle());
}
