#pragma once
// The edit journal of a host that keeps recovery files: each editor the host attaches writes
// the picture after every completed step into its recovery file (XANRecoveryFile), so that
// after a crash the next start can offer it back. The file exists exactly while the picture
// has changes that are not saved: a report that the picture is no longer modified (a save,
// an undo back to the saved state) removes it, and the next change starts it again.
//
// It also tells the host whether an editor's picture has unsaved changes (the question before
// discarding), whether or not its file can be written.
//
// A recovery file that cannot be written does not stop the editing: the host is told once
// (the warning callback), and the journal tries again at the next step.

#include <functional>
#include <string>
#include <vector>

#include "platform/services/XANEditJournal.h"

class XANRecoveryFile;

class XANRecoveryJournal : public XANEditJournal {
 public:
  XANRecoveryJournal() = default;
  ~XANRecoveryJournal() override;
  XANRecoveryJournal(const XANRecoveryJournal&) = delete;
  XANRecoveryJournal& operator=(const XANRecoveryJournal&) = delete;

  // Reports of editor (and of the other keys it reports under, such as its edit frame) go to
  // recoveryPath ("" keeps the mark only), for the edited file editedPath. unsaved: the
  // picture the editor starts on when that already holds unsaved changes (a restored
  // recovery), written at once; null for a picture as saved.
  void Attach(const std::vector<const void*>& keys, const std::string& recoveryPath,
              const std::string& editedPath, const class XANPixelImage* unsaved);
  // Forgets the editor and removes its recovery file (saved or discarded by the user).
  void Discard(const void* editor);
  // Whether the editor's picture differs from the one opened or last saved.
  bool IsModified(const void* editor) const;
  // Called once, the first time a step cannot be kept, with the reason.
  void SetWarning(std::function<void(const std::string&)> warning) {
    warning_ = std::move(warning);
  }
  bool Warned() const { return warned_; }

  void PictureChanged(const void* editor, const XANPixelImage& picture, int x0, int y0, int x1,
                      int y1, bool modified) override;
  void ModifiedChanged(const void* editor, bool modified) override;
  void EditorClosed(const void* editor) override;

 private:
  struct Entry {
    std::vector<const void*> keys;
    XANRecoveryFile* file = nullptr;  // owned; null when no file is kept
    bool modified = false;
  };
  Entry* Find(const void* key);
  const Entry* Find(const void* key) const;
  void Warn(const std::string& reason);
  void Drop(Entry* entry, bool remove);

  std::vector<Entry*> entries_;
  std::function<void(const std::string&)> warning_;
  bool warned_ = false;
};
