// The edit frame's Save: the file dialog, the extension rule, the overwrite question and the
// write. The platform's Write replaces an existing file only once the new one is complete, so
// an accepted overwrite never deletes the old file first: a failed write leaves it intact.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "platform/base/XANSystem.h"
#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/toolkit/XANDlgFile.h"
#include "platform/toolkit/XANDlgNotify.h"
#include "platform/toolkit/XANResources.h"

namespace {

constexpr unsigned long long kSaveStyle = 0x800200;
constexpr unsigned long long kQuestionStyle = 0x3040200;
constexpr const char* kFilterDescription = "Bitmap file (*.bmp)";
constexpr const char* kFilterPattern = "*.bmp";
constexpr const char* kDefaultExtension = ".bmp";
constexpr const char* kOverwriteText = "%s\nThis file already exist.\nReplace existing file ?";
constexpr const char* kOverwriteTitle = "Answer";
constexpr std::size_t kMessageCapacity = 280;
constexpr const char* kElision = "...";
constexpr const char* kCatalog = "XANMMediaImageDlgFrmEdit";
constexpr unsigned long long kMessageStyle = 0x8040200;  // one OK button
constexpr const char* kSaveFailedText = "Could not save /p1: /p2";
constexpr const char* kSaveFailedTitle = "Save";

// Why a write failed, in the words a user reads (the system's number from the file manager).
struct FailureReason {
  int error;
  const char* key;
  const char* text;
};
constexpr FailureReason kReasons[] = {
    {ENOENT, "SaveFailedNoFolder", "the folder does not exist"},
    {ENOTDIR, "SaveFailedNoFolder", "the folder does not exist"},
    {EACCES, "SaveFailedPermission", "you have no permission to write there"},
    {EPERM, "SaveFailedPermission", "you have no permission to write there"},
    {EROFS, "SaveFailedReadOnly", "the disk is read-only"},
    {ENOSPC, "SaveFailedDiskFull", "the disk is full"},
    {EDQUOT, "SaveFailedDiskFull", "the disk is full"},
    {ENAMETOOLONG, "SaveFailedNameTooLong", "the name is too long"},
    {EISDIR, "SaveFailedIsFolder", "a folder has that name"},
    {EIO, "SaveFailedIO", "the disk reported an error"},
};

XANUnicodeString ReasonText(int error) {
  for (const FailureReason& reason : kReasons) {
    if (reason.error == error) {
      return XANMsgCatalog::BuildMessage(kCatalog, reason.key, nullptr, 0, reason.text);
    }
  }
  return XANMsgCatalog::BuildMessage(kCatalog, "SaveFailedOther", nullptr, 0,
                                     "the file could not be written");
}

int TypeOfPath(const char* path) {
  const XANString extension = XANMMediaImageFileManager::GetFileExtension(path);
  return XANMMediaImageFileManager::GetTypeFromExtension(extension.c_str());
}

// The last `room` bytes of text at most, starting on a whole UTF-8 character.
const char* Tail(const char* text, std::size_t room) {
  const std::size_t length = std::strlen(text);
  if (length <= room) return text;
  const char* tail = text + (length - room);
  while (*tail && (static_cast<unsigned char>(*tail) & 0xC0) == 0x80) ++tail;
  return tail;
}

}  // namespace

bool XANMMediaImageDlgFrmEdit::OpenSaveDialog() {
  // One save dialog at a time: another press (a double click) brings it to the front.
  if (SaveDialog && XANCommand::IsAlive(SaveDialog) && !SaveDialog->IsDestructionRequested()) {
    SaveDialog->Raise();
    return true;
  }
  SaveDialog = new (std::nothrow) XANDlgFile(this, "SaveAs", kSaveStyle);
  if (!SaveDialog) return false;
  const XANUnicodeString description(kFilterDescription);
  const XANUnicodeString pattern(kFilterPattern);
  SaveDialog->SetFilterStrings(&description, &pattern, 1);
  if (PathBuffer) {
    // Before the first save the buffer holds the editor's identifier: it is proposed as name.
    char directory[kPathCapacity];
    char fileName[kPathCapacity];
    directory[0] = '\0';
    fileName[0] = '\0';
    XANSplitPath(PathBuffer, directory, sizeof directory, fileName, sizeof fileName);
    SaveDialog->SetDirectory(XANUnicodeString(directory));
    SaveDialog->SetFileName(XANUnicodeString(fileName));
  }
  SaveDialog->SetVisibility(2);
  AddAnalyseNotificationCB(SaveDialog, SaveDialog->GetDiaOKNotification(),
                           &XANMMediaImageDlgFrmEdit::OnSaveOk, nullptr);
  AddAnalyseNotificationCB(SaveDialog, SaveDialog->GetWindCloseNotification(),
                           &XANMMediaImageDlgFrmEdit::OnSaveClosed, nullptr);
  AddAnalyseNotificationCB(SaveDialog, SaveDialog->GetDiaCANCELNotification(),
                           &XANMMediaImageDlgFrmEdit::OnSaveClosed, nullptr);
  return true;
}

// The sender is the dialog the user confirmed: a second Save may have opened a newer one that
// SaveDialog names meanwhile, and the choice made here belongs to this one.
void XANMMediaImageDlgFrmEdit::OnSaveOk(XANCommand* sender, XANNotification*, XANClientData) {
  XANDlgFile* dialog = dynamic_cast<XANDlgFile*>(sender);
  if (!dialog || !PathBuffer) return;

  const std::string chosen = dialog->GetSelection().ConvertToString().Std();
  // OK without a chosen name would save to ".bmp" in the working folder, and a name with a
  // zero byte in it would be cut to another file: neither is taken, the dialog stays.
  if (chosen.empty() || chosen.find('\0') != std::string::npos) return;
  const bool knownType = TypeOfPath(chosen.c_str()) != XANMMediaImageFileManager::kUnknown;
  const char* extension = knownType ? "" : kDefaultExtension;
  // A path that does not fit with its extension is refused rather than cut: a cut path names
  // another file than the one chosen. Nothing changes and the dialog stays for another choice.
  if (chosen.size() + std::strlen(extension) >= static_cast<std::size_t>(kPathCapacity)) {
    TellSaveFailed((chosen + extension).c_str(), ENAMETOOLONG);
    return;
  }
  std::snprintf(PathBuffer, kPathCapacity, "%s%s", chosen.c_str(), extension);

  if (XANGetFileInfo(PathBuffer) == 0 && ConfirmOverwrite() != XANDlgNotify::kAffirmative) {
    return;  // declined: nothing written, the dialog stays open with the new path kept
  }
  if (!WriteImage()) {
    // Nothing is lost: the mark stays, the old file is intact (the write replaces it only
    // once complete), and the dialog stays open on the same name for another place.
    TellSaveFailed(PathBuffer, XANMMediaImageFileManager::GetLastWriteError());
    return;
  }
  dialog->RequestDelayedDestruction();
  if (dialog == SaveDialog) SaveDialog = nullptr;
}

void XANMMediaImageDlgFrmEdit::OnSaveClosed(XANCommand* sender, XANNotification*, XANClientData) {
  if (!sender) return;
  sender->RequestDelayedDestruction();
  if (sender == SaveDialog) SaveDialog = nullptr;
}

int XANMMediaImageDlgFrmEdit::ConfirmOverwrite() {
  XANDlgNotify* message = new (std::nothrow) XANDlgNotify(this, "Message", kQuestionStyle);
  if (!message) return XANDlgNotify::kNegative;
  // The path is an argument, never the format. A path too long for the message loses its
  // beginning rather than the question: the file name and "Replace existing file ?" stay.
  const char* path = PathBuffer ? PathBuffer : "";
  const std::size_t fixed = std::strlen(kOverwriteText) - 2;  // without "%s"
  const std::size_t room = kMessageCapacity - 1 - fixed;
  char text[kMessageCapacity];
  if (std::strlen(path) <= room) {
    std::snprintf(text, sizeof text, kOverwriteText, path);
  } else {
    std::string elided(kElision);
    elided += Tail(path, room - std::strlen(kElision));
    std::snprintf(text, sizeof text, kOverwriteText, elided.c_str());
  }
  const int answer = message->DisplayBlocked(XANUnicodeString(text), kOverwriteTitle);
  message->RequestDelayedDestruction();
  return answer;
}

bool XANMMediaImageDlgFrmEdit::WriteImage() {
  if (!Image || !PathBuffer || PathBuffer[0] == '\0') return false;
  const int type = TypeOfPath(PathBuffer);
  if (XANMMediaImageFileManager::Write(Image, XANUnicodeString(PathBuffer), type, nullptr) < 0) {
    return false;
  }
  History.MarkSaved();
  Mark();
  ReportModified();
  return true;
}

void XANMMediaImageDlgFrmEdit::TellSaveFailed(const char* path, int error) {
  XANDlgNotify* message = new (std::nothrow) XANDlgNotify(this, "Message", kMessageStyle);
  if (!message) return;
  const XANUnicodeString params[2] = {XANUnicodeString(path ? path : ""), ReasonText(error)};
  const XANUnicodeString text =
      XANMsgCatalog::BuildMessage(kCatalog, "SaveFailed", params, 2, kSaveFailedText);
  const XANUnicodeString title =
      XANMsgCatalog::BuildMessage(kCatalog, "SaveFailedTitle", nullptr, 0, kSaveFailedTitle);
  message->DisplayBlocked(text, title);
  message->RequestDelayedDestruction();
}
