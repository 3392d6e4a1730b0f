#pragma once
// The answers to a host's questions with answers of its own (XANChoices): a modal message box
// with one button an answer, the default one focused (Enter) and the escape one taken when
// the box is closed. Without a user no box is shown: the question goes to stderr and gets
// its escape answer.

struct XANChoiceQuestion;

class XANQtChoiceAnswerer {
 public:
  explicit XANQtChoiceAnswerer(bool interactive) : interactive_(interactive) {}
  int operator()(const XANChoiceQuestion& question) const;

 private:
  bool interactive_;
};
