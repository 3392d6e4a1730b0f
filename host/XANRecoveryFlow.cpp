/*
 * Guards unsaved work around one editing session by tying a recovery slot on disk, a journal of
 * edits and the questions put to the user together. Begin claims a slot for the file and deals
 * with what an earlier session left in it; Attach then points the journal at that slot, and MayEnd
 * decides whether the editor may close. Begin has to run before Attach, because it settles both
 * the slot and recording_, the flag that says whether Attach passes on a recovery path or an empty
 * one. Trouble with recovery leads to a message, not to a refusal to open the file.
 */
#include "host/XANRecoveryFlow.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/image/XANPixelImage.h"
#include "platform/services/XANChoices.h"
#include "platform/services/XANEditJournal.h"
#include "platform/services/XANRecoveryReader.h"
#include "platform/toolkit/XANDlgDialog.h"

namespace {

constexpr const char* kTitle = "rasterpad";

// The fallback words stay in the buffer when the time cannot be converted, so the question still
// reads as a sentence. A converted time takes 16 characters, well within the 64.
std::string LocalDate(long long seconds) {
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm local{};
  char text[64] = "an earlier session";
  if (::localtime_r(&when, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// Returns the index of the chosen answer, and the two answer parameters are indexes into the same
// list. Callers compare the result with a position, so reordering the answers means changing those
// comparisons and both indexes too.
int Choose(const std::string& text, std::vector<std::string> answers, int defaultAnswer,
           int escapeAnswer) {
  XANChoiceQuestion question;
  question.text = text;
  question.title = kTitle;
  question.answers = std::move(answers);
  question.defaultAnswer = defaultAnswer;
  question.escapeAnswer = escapeAnswer;
  return XANChoices::Ask(question);
}

}  // namespace

XANRecoveryFlow::XANRecoveryFlow() {
  journal_.SetWarning([this](const std::string& reason) { Warn(reason); });
}

XANRecoveryFlow::~XANRecoveryFlow() {
  // Clears each global only while it still points here, so an owner installed since then is not
  // removed.
  if (XANGetEditJournal() == &journal_) XANSetEditJournal(nullptr);
  if (XANGetWindowEndGuard() == this) XANSetWindowEndGuard(nullptr);
  // Still set only when nobody called TakeRestored, which hands the picture over and clears the
  // pointer.
  if (restored_) restored_->Release();
}

void XANRecoveryFlow::Warn(const std::string& reason) {
  XANChoices::Tell("Unsaved changes to " + file_ + " cannot be kept for recovery after a crash (" +
                       reason + "). Editing works on; save to keep your work.",
                   kTitle);
}

// Returns false only when the user declines to open a file that is being edited elsewhere. When
// the folder or the slot cannot be used it still returns true, with recording_ left false.
bool XANRecoveryFlow::Begin(const std::string& file) {
  file_ = file.empty() ? "the new icon" : file;
  XANSetEditJournal(&journal_);
  XANSetWindowEndGuard(this);
  if (file.empty()) return true;
  key_ = XANRecoverySlot::Absolute(file);
  folder_ = XANRecoverySlot::DefaultFolder();
  const std::string unusable = XANRecoverySlot::Prepare(folder_);
  if (!unusable.empty()) {
    journal_.SetWarning(nullptr);  // told once, here
    Warn(unusable);
    return true;
  }
  if (!slot_.Acquire(folder_, key_, true)) {
    journal_.SetWarning(nullptr);
    Warn(slot_.Error());
    return true;
  }
  // Quit is both the default and the escape answer (index 1), so opening a second time takes a
  // deliberate choice.
  if (slot_.OthersEditing() &&
      Choose(file_ + " is already being edited in another rasterpad window. Open it anyway? "
                     "(Its changes are kept apart from the other window's.)",
             {"Open anyway", "Quit"}, 1, 1) != 0) {
    return false;
  }
  // Set before OfferRecovery runs, since that call may switch it off again when no separate slot
  // can be had.
  recording_ = true;
  return !slot_.HasRecovery() || OfferRecovery();
}

bool XANRecoveryFlow::OfferRecovery() {
  const std::string path = slot_.RecoveryPath();
  XANRecoveryReader reader;
  const XANRecoveryReader::Result result = reader.ReadFile(path, key_);
  // Tested ahead of the general failure case, which would otherwise rename an empty file aside and
  // report it to the user.
  if (result == XANRecoveryReader::Result::Empty) {
    std::remove(path.c_str());  // it never held a change
    return true;
  }
  if (result != XANRecoveryReader::Result::Restored) {
    SetAside(reader.Reason());
    return true;
  }
  // Escape gives 2, the answer that deletes nothing; only an explicit Discard removes the recovery
  // file.
  const int answer =
      Choose(file_ + " has unsaved changes from " + LocalDate(reader.Date()) + ". Restore them?",
             {"Restore", "Discard", "Open the saved file"}, 0, 2);
  // The recovery file is not removed on Restore. The picture waits in restored_ until TakeRestored
  // is called.
  if (answer == 0) {
    restored_ = reader.TakePicture();
  } else if (answer == 1) {
    std::remove(path.c_str());
  } else if (!slot_.Acquire(folder_, key_, false)) {
    // Kept for later: this session's changes go to a slot of their own.
    recording_ = false;
    Warn(slot_.Error());
  }
  return true;
}

// Renames the unusable file by adding a time stamp to its name, so it stays in the same folder. If
// that name is taken, the loop tries the suffixes -2, -3 and so on until one is free.
void XANRecoveryFlow::SetAside(const std::string& reason) {
  const std::string path = slot_.RecoveryPath();
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string aside = path + ".unusable-" + stamp;
  struct stat st;
  for (int n = 2; ::stat(aside.c_str(), &st) == 0; ++n) {
    aside = path + ".unusable-" + stamp + "-" + std::to_string(n);
  }
  if (std::rename(path.c_str(), aside.c_str()) != 0) {
    // Left where it is, untouched; this session keeps its changes elsewhere.
    XANChoices::Tell("The unsaved changes kept for " + file_ + " cannot be used: " + reason +
                         ". The file " + path + " is left as it is; " + file_ + " opens as saved.",
                     kTitle);
    // Moves to another slot because the file still sits at the current path, where this session's
    // journal would otherwise write.
    if (!slot_.Acquire(folder_, key_, false)) recording_ = false;
    return;
  }
  XANChoices::Tell("The unsaved changes kept for " + file_ + " cannot be used: " + reason +
                       ". The file is kept as " + aside + "; " + file_ + " opens as saved.",
                   kTitle);
}

// Ownership passes to the caller; a second call returns null.
XANPixelImage* XANRecoveryFlow::TakeRestored() {
  XANPixelImage* picture = restored_;
  restored_ = nullptr;
  return picture;
}

void XANRecoveryFlow::Attach(XANDialog* editor, const void* frameKey,
                             const XANPixelImage* unsaved) {
  editor_ = editor;
  // The empty path stands for a session without recovery. The editor comes first among the keys
  // and is the one MayEnd uses to ask about changes and to discard them.
  journal_.Attach({static_cast<const void*>(editor), frameKey},
                  recording_ ? slot_.RecoveryPath() : std::string(), key_, unsaved);
}

// Returning false keeps the window open. Windows other than the attached editor, and calls before
// Attach, pass straight through.
bool XANRecoveryFlow::MayEnd(XANDlgDialog* window, XANWindowEnd end) {
  if (!editor_ || static_cast<XANDialog*>(window) != editor_) return true;
  if (end == XANWindowEnd::OK) {
    std::string reason;
    if (save_ && !save_(reason)) {
      XANChoices::Tell("Could not save " + (target_.empty() ? file_ : target_) + ": " + reason +
                           ". The editor stays open, so nothing is lost.",
                       kTitle);
      return false;
    }
    saved_ = true;
    // Reached only after the save has succeeded; a failed save returns earlier and leaves the
    // journal's record in place.
    journal_.Discard(editor_);
    return true;
  }
  // An unmodified picture closes without a question. Escape counts as Keep editing (index 1), so
  // only a clear Discard lets the changes go.
  if (journal_.IsModified(editor_) &&
      Choose("Discard the changes to " + file_ + "?", {"Discard", "Keep editing"}, 1, 1) != 0) {
    return false;
  }
  journal_.Discard(editor_);
  return true;
}
