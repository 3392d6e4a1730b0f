#pragma once
// A message window. Style 0x2000000: a question with an affirmative and a negative answer
// (Yes / No); 0x8000000: an information or warning with one button (OK). DisplayBlocked shows
// it and returns the answer: 3 affirmative (Yes, OK), 2 negative (No, the close box). It is
// answered by the application's answerer (XANApplication::Ask): a modal message box in the
// front end, queued answers in tests (none queued: 2).

#include "platform/toolkit/XANDlgDialog.h"

class XANDlgNotify : public XANDlgDialog {
  XAN_DECLARE_CLASS(XANDlgNotify)
  static constexpr int kAffirmative = 3;
  static constexpr int kNegative = 2;
  XANDlgNotify(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDlgNotify() override;
  int DisplayBlocked(const XANUnicodeString& text, const XANUnicodeString& title);
  const XANUnicodeString& GetText() const { return text_; }
  bool IsQuestion() const;
  const char* GetPresentationKind() const override { return "Notify"; }

 private:
  XANUnicodeString text_;
};
