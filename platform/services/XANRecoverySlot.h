#pragma once
// Where the recovery of one edited file lives, and who is editing it. In the recovery folder
// ($XDG_STATE_HOME/XANRasterPad/recovery, else ~/.local/state/XANRasterPad/recovery) each
// edited file has numbered slots, "<name>-<hash of its full path>[-N].recovery", each with a
// lock file beside it (".lock") that a program editing the file holds (flock) while it runs,
// and the system lets go when it dies. A second program editing the same file takes the next
// free slot, so the two never write into one file.

#include <string>

class XANRecoverySlot {
 public:
  XANRecoverySlot() = default;
  ~XANRecoverySlot();  // lets the slot go; its recovery file stays
  XANRecoverySlot(const XANRecoverySlot&) = delete;
  XANRecoverySlot& operator=(const XANRecoverySlot&) = delete;

  // The folder of the recovery files ("" when neither variable gives one).
  static std::string DefaultFolder();
  // Makes the folder (and its fathers): "" or the reason it cannot be written.
  static std::string Prepare(const std::string& folder);
  // The full path of a file name, made absolute (the key of its recovery).
  static std::string Absolute(const std::string& path);

  // Takes a slot of editedPath in folder: with findRecovery the first free one holding a
  // recovery file, else (and always without it) the first free one without. False with the
  // reason when no lock can be taken. A slot held before is let go.
  bool Acquire(const std::string& folder, const std::string& editedPath, bool findRecovery);
  // Whether another program held the file's first slot when Acquire looked.
  bool OthersEditing() const { return othersEditing_; }
  const std::string& RecoveryPath() const { return recoveryPath_; }
  bool HasRecovery() const;
  const std::string& Error() const { return error_; }
  void Release();

  static constexpr int kSlots = 16;

 private:
  // The lock of a slot: its descriptor, -1 when another program holds it, -2 when it cannot
  // be made (error_ says why).
  int TryLock(const std::string& recovery);
  // Removes the slot's unfinished rewrites a killed program left.
  void RemoveUnfinished(const std::string& folder) const;
  std::string SlotPath(const std::string& folder, const std::string& editedPath, int slot) const;
  int lockFd_ = -1;
  bool othersEditing_ = false;
  std::string recoveryPath_, error_;
};
