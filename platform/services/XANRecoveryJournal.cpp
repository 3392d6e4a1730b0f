/*
 * Connects editors to their recovery files. Attach makes an entry that several keys can name; the
 * change calls look it up by key, note whether the picture is modified, and write or remove the
 * file. Drop ends an entry, and its flag decides whether the file stays on disk. Calls for an
 * unknown key do nothing.
 */
#include "platform/services/XANRecoveryJournal.h"

#include <algorithm>
#include <new>

#include "platform/image/XANPixelImage.h"
#include "platform/services/XANRecoveryFile.h"

XANRecoveryJournal::~XANRecoveryJournal() {
  for (Entry* entry : entries_) {
    delete entry->file;
    delete entry;
  }
}

XANRecoveryJournal::Entry* XANRecoveryJournal::Find(const void* key) {
  for (Entry* entry : entries_) {
    if (std::find(entry->keys.begin(), entry->keys.end(), key) != entry->keys.end()) return entry;
  }
  return nullptr;
}

const XANRecoveryJournal::Entry* XANRecoveryJournal::Find(const void* key) const {
  return const_cast<XANRecoveryJournal*>(this)->Find(key);
}

// Only the first failure is passed on, so a full disk does not bring a warning at every step.
void XANRecoveryJournal::Warn(const std::string& reason) {
  if (warned_) return;
  warned_ = true;
  if (warning_) warning_(reason);
}

void XANRecoveryJournal::Attach(const std::vector<const void*>& keys,
                                const std::string& recoveryPath, const std::string& editedPath,
                                const XANPixelImage* unsaved) {
  // A key may name one entry only, otherwise Find would return the older one. The old entry's file
  // is left on disk.
  for (const void* key : keys) {
    if (Entry* old = Find(key)) Drop(old, false);
  }
  Entry* entry = new (std::nothrow) Entry;
  if (!entry) return Warn("no memory to keep the changes");
  entry->keys = keys;
  // An empty path gives an entry without a file, which still tracks the modified mark.
  if (!recoveryPath.empty()) {
    entry->file = new (std::nothrow) XANRecoveryFile(recoveryPath, editedPath);
    if (!entry->file) Warn("no memory to keep the changes");
  }
  entries_.push_back(entry);
  // Changes carried over from before are written at once. Without them no file is created until
  // the first modified step.
  if (unsaved) {
    entry->modified = true;
    if (entry->file && !entry->file->Rewrite(*unsaved)) Warn(entry->file->Error());
  }
}

// entry must be in entries_; it is deleted here, so the caller must not use it afterwards.
void XANRecoveryJournal::Drop(Entry* entry, bool remove) {
  if (remove && entry->file) entry->file->Remove();
  delete entry->file;
  entries_.erase(std::find(entries_.begin(), entries_.end(), entry));
  delete entry;
}

void XANRecoveryJournal::Discard(const void* editor) {
  if (Entry* entry = Find(editor)) Drop(entry, true);
}

bool XANRecoveryJournal::IsModified(const void* editor) const {
  const Entry* entry = Find(editor);
  return entry && entry->modified;
}

void XANRecoveryJournal::PictureChanged(const void* editor, const XANPixelImage& picture, int x0,
                                        int y0, int x1, int y1, bool modified) {
  Entry* entry = Find(editor);
  if (!entry) return;
  entry->modified = modified;
  if (!entry->file) return;
  if (!modified) {
    entry->file->Remove();  // the picture is as saved: nothing to recover
    return;
  }
  // After a Remove the file is closed, so this writes the whole picture even when the step changed
  // a small rectangle.
  if (!entry->file->Write(picture, x0, y0, x1, y1)) Warn(entry->file->Error());
}

void XANRecoveryJournal::ModifiedChanged(const void* editor, bool modified) {
  Entry* entry = Find(editor);
  if (!entry) return;
  entry->modified = modified;
  // Marked without a change of pixels, the file would have nothing yet to hold: the next step
  // starts it with the whole picture.
  if (!modified && entry->file) entry->file->Remove();
}

void XANRecoveryJournal::EditorClosed(const void* editor) {
  // The file stays: only the host knows whether the user kept or threw away the changes.
  if (Entry* entry = Find(editor)) Drop(entry, false);
}
