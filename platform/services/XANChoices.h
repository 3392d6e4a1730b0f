#pragma once
// Questions a host asks with answers of its own ("Restore", "Discard", "Open the saved file"):
// the text, a title and the answers' labels, one of them the default (Enter) and one the
// answer of a closed box (Escape). Answered like the toolkit's blocking questions: answers
// queued by tests first (by label), else the installed answerer (the front end's message
// box), else the escape answer (no one is there to choose). Every question is logged with the
// label it got.

#include <functional>
#include <string>
#include <vector>

struct XANChoiceQuestion {
  std::string text;
  std::string title;
  std::vector<std::string> answers;
  int defaultAnswer = 0;
  int escapeAnswer = 0;
  std::string answer;  // in the log: the label chosen
};

class XANChoices {
 public:
  // The index of the answer chosen.
  static int Ask(const XANChoiceQuestion& question);
  // An information with one answer, "OK".
  static void Tell(const std::string& text, const std::string& title);

  // The answerer returns an index into question.answers (out of range: the escape answer).
  using Answerer = std::function<int(const XANChoiceQuestion&)>;
  static void SetAnswerer(Answerer answerer);
  // A label for the next question; one it does not offer is taken as its escape answer.
  static void Queue(const std::string& label);
  static int PendingCount();
  static const std::vector<XANChoiceQuestion>& Log();
  static void Clear();  // the log and the queued labels
};
