#pragma once
// The answers to blocking questions (XANDlgNotify::DisplayBlocked): a modal message box with
// the question's text and title, Yes and No for a question (3 and 2), OK for an information
// (3); closing a question answers No. Without a user (screenshots, no display) no box is shown:
// the question is written to stderr and answered 2.

#include <string>

struct XANQuestion;

class XANQtAnswerer {
 public:
  explicit XANQtAnswerer(bool interactive) : interactive_(interactive) {}
  int operator()(const XANQuestion& question) const;

  static constexpr unsigned long long kQuestionStyle = 0x2000000;

 private:
  bool interactive_;
};
