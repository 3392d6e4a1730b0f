/*
 * Each question goes through Ask, which takes the answer from a queued label, the answerer or the
 * escape answer, replaces an out-of-range index by the escape answer, and logs a copy. Tell is Ask
 * with a single label. The queue, the answerer and the log live in one state shared by the whole
 * process.
 */
#include "platform/services/XANChoices.h"

#include <deque>

namespace {

struct State {
  XANChoices::Answerer answerer;
  std::deque<std::string> queued;
  std::vector<XANChoiceQuestion> log;
};

State& Instance() {
  static State state;
  return state;
}

}  // namespace

int XANChoices::Ask(const XANChoiceQuestion& question) {
  State& state = Instance();
  const int count = static_cast<int>(question.answers.size());
  int chosen = question.escapeAnswer;
  // A queued label is used up even when it matches nothing, and the answerer is then not asked.
  // With the answers "Restore" and "Discard", a queued "Discard" gives 1.
  if (!state.queued.empty()) {
    const std::string label = state.queued.front();
    state.queued.pop_front();
    for (int i = 0; i < count; ++i) {
      if (question.answers[i] == label) chosen = i;
    }
  } else if (state.answerer) {
    chosen = state.answerer(question);
  }
  if (chosen < 0 || chosen >= count) chosen = question.escapeAnswer;
  XANChoiceQuestion logged = question;
  if (chosen >= 0 && chosen < count) logged.answer = question.answers[chosen];
  state.log.push_back(logged);
  return chosen;
}

void XANChoices::Tell(const std::string& text, const std::string& title) {
  XANChoiceQuestion question;
  question.text = text;
  question.title = title;
  question.answers = {"OK"};
  Ask(question);
}

void XANChoices::SetAnswerer(Answerer answerer) { Instance().answerer = std::move(answerer); }

void XANChoices::Queue(const std::string& label) { Instance().queued.push_back(label); }

int XANChoices::PendingCount() { return static_cast<int>(Instance().queued.size()); }

const std::vector<XANChoiceQuestion>& XANChoices::Log() { return Instance().log; }

// The answerer stays installed.
void XANChoices::Clear() {
  Instance().queued.clear();
  Instance().log.clear();
}
