#pragma once
// What rasterpad does so that nothing is lost:
//   at start   the recovery of the file (a crash left it) is offered back: "FILE has unsaved
//              changes from DATE. Restore them?" (Restore, Discard, Open the saved file, which
//              keeps it for later); a recovery file that cannot be used is said so, renamed
//              aside and the saved file opens; a file another rasterpad is editing is said so
//              and may be opened anyway (its changes then go to a recovery file of its own);
//   editing    every completed step goes to the recovery file (XANRecoveryJournal); a folder
//              that cannot be written gives one warning and the editing goes on;
//   OK         the host's save runs before the editor sees OK; when it fails, a message says
//              why and the editor stays open; when it succeeds the recovery file goes;
//   Cancel, close box   with unsaved changes: "Discard the changes to FILE?" (Discard, Keep
//              editing); Keep editing holds the press back, so the editor stays as it was;
//              Discard removes the recovery file.
// It installs itself as the process's edit journal's owner and window-end guard while it
// lives.

#include <functional>
#include <string>

#include "platform/services/XANRecoveryJournal.h"
#include "platform/services/XANRecoverySlot.h"
#include "platform/services/XANWindowEndGuard.h"

class XANDialog;
class XANPixelImage;

class XANRecoveryFlow : public XANWindowEndGuard {
 public:
  XANRecoveryFlow();
  ~XANRecoveryFlow() override;
  XANRecoveryFlow(const XANRecoveryFlow&) = delete;
  XANRecoveryFlow& operator=(const XANRecoveryFlow&) = delete;

  // Before the editor opens on file (as the user named it; "" for a new icon without one,
  // which has no recovery). False: the user chose not to open it. A restored picture is then
  // in TakeRestored ().
  bool Begin(const std::string& file);
  XANPixelImage* TakeRestored();
  // The editor is open: its steps go to the recovery file. It is known by the editor (the
  // flow's own calls) and frameKey (the edit frame, which reports the steps); unsaved: the
  // restored picture it starts on, or null.
  void Attach(XANDialog* editor, const void* frameKey, const XANPixelImage* unsaved);
  // The host's save on OK, to target: true when written; otherwise the reason in plain words.
  void SetSave(const std::string& target, std::function<bool(std::string& reason)> save) {
    target_ = target;
    save_ = std::move(save);
  }
  bool Saved() const { return saved_; }

  bool MayEnd(XANDlgDialog* window, XANWindowEnd end) override;

  const std::string& RecoveryPath() const { return slot_.RecoveryPath(); }

 private:
  bool OfferRecovery();
  void SetAside(const std::string& reason);
  void Warn(const std::string& reason);

  std::string file_, key_, folder_, target_;
  XANRecoverySlot slot_;
  XANRecoveryJournal journal_;
  bool recording_ = false;
  XANPixelImage* restored_ = nullptr;
  XANDialog* editor_ = nullptr;
  std::function<bool(std::string&)> save_;
  bool saved_ = false;
};
