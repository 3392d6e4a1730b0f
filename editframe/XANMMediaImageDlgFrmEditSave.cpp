// The edit frame's Save: the file dialog, the extension rule, the overwrite question and the
// write. The platform's Write replaces an existing file only once the new one is complete, so
// an accepted overwrite never deletes the old file first: a failed write leaves it intact.

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "platform/base/XANSystem.h"
#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/services/XANEditJournal.h"
#include "platform/toolkit/XANDlgFile.h"
#include "platform/toolkit/XANDlgNotify.h"
#include "platform/toolkit/XANResources.h"

namespace {

constexpr unsigned long long kSaveStyle = 0x800200;
constexpr unsigned long long kQuestionStyle = 0x3040200;
// The types the user may pick; a picked one gives its extension to a name typed without a
// known one. "All pictures" gives none: the ".bmp" rule holds, as without a pick.
struct SaveFilter {
  const char* description;
  const char* pattern;
  const char* extension;  // "" for none
};
constexpr SaveFilter kFilters[] = {
    {"PNG picture (*.png)", "*.png", ".png"},
    {"BMP picture (*.bmp)", "*.bmp", ".bmp"},
    {"JPEG picture (*.jpg *.jpeg)", "*.jpg *.jpeg", ".jpg"},
    {"ICO picture (*.ico)", "*.ico", ".ico"},
    {"All pictures", "*.png *.bmp *.jpg *.jpeg *.ico", ""},
};
constexpr int kFilterCount = static_cast<int>(sizeof kFilters / sizeof kFilters[0]);
constexpr int kBmpFilter = 1;
constexpr const char* kDefaultExtension = ".bmp";
constexpr const char* kOverwriteText = "%s\nThis file already exist.\nReplace existing file ?";
constexpr const char* kOverwriteTitle = "Answer";
constexpr std::size_t kMessageCapacity = 280;
constexpr const char* kElision = "...";
constexpr const char* kCatalog = "XANMMediaImageDlgFrmEdit";
constexpr unsigned long long kMessageStyle = 0x8040200;  // one OK button
constexpr const char* kSaveFailedText = "Could not save /p1: /p2";
constexpr const char* kSaveFailedTitle = "Save";

int TypeOfPath(const char* path) {
  const XANString extension = XANMMediaImageFileManager::GetFileExtension(path);
  return XANMMediaImageFileManager::GetTypeFromExtension(extension.c_str());
}

bool EndsWith(const std::string& text, const char* suffix) {
  const std::size_t n = std::strlen(suffix);
  return n > 0 && text.size() >= n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

// The filter that names the path's type: the one whose patterns hold its extension; BMP for
// a name without one, as that is what Save then writes.
int FilterOfPath(const char* path) {
  const XANString extension = XANMMediaImageFileManager::GetFileExtension(path);
  if (extension.Std().empty()) return kBmpFilter;
  const std::string wanted = "*." + extension.Std();
  for (int i = 0; i + 1 < kFilterCount; ++i) {
    std::string patterns = kFilters[i].pattern;
    for (std::size_t at = 0; at < patterns.size();) {
      std::size_t end = patterns.find(' ', at);
      if (end == std::string::npos) end = patterns.size();
      if (strcasecmp(patterns.substr(at, end - at).c_str(), wanted.c_str()) == 0) return i;
      at = end + 1;
    }
  }
  return kBmpFilter;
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
  XANUnicodeString descriptions[kFilterCount];
  XANUnicodeString patterns[kFilterCount];
  for (int i = 0; i < kFilterCount; ++i) {
    descriptions[i] = XANUnicodeString(kFilters[i].description);
    patterns[i] = XANUnicodeString(kFilters[i].pattern);
  }
  SaveDialog->SetFilterStrings(descriptions, patterns, kFilterCount);
  if (PathBuffer) {
    // Before the first save the buffer holds the editor's identifier (or the file a host
    // opened): its folder, name and type are proposed.
    SaveDialog->SetSelectedFilter(FilterOfPath(PathBuffer));
    char directory[kPathCapacity];
    char fileName[kPathCapacity];
    directory[0] = '\0';
    fileName[0] = '\0';
    XANSplitPath(PathBuffer, directory, sizeof directory, fileName, sizeof fileName);
    SaveDialog->SetDirectory(XANUnicodeString(directory));
    SaveDialog->SetFileName(XANUnicodeString(fileName));
  }
  SaveDialog->SetVisibility(XANDialog::kShown);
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
  // A filter the user picked names the type of a name typed without one.
  const int filter = dialog->WasFilterChosen() ? dialog->GetSelectedFilter() : -1;
  const char* picked = filter >= 0 && filter < kFilterCount ? kFilters[filter].extension : "";
  const char* extension = knownType || EndsWith(chosen, picked) ? ""
                          : *picked                             ? picked
                                                                : kDefaultExtension;
  // A path that does not fit with its extension is refused rather than cut: a cut path names
  // another file than the one chosen. Nothing changes and the dialog stays for another choice.
  if (chosen.size() + std::strlen(extension) >= static_cast<std::size_t>(kPathCapacity)) {
    const XANUnicodeString reason = XANMsgCatalog::BuildMessage(kCatalog, "SaveFailedNameTooLong",
                                                                nullptr, 0, "the name is too long");
    TellSaveFailed((chosen + extension).c_str(), reason);
    return;
  }
  std::snprintf(PathBuffer, kPathCapacity, "%s%s", chosen.c_str(), extension);

  if (XANGetFileInfo(PathBuffer) == 0 && ConfirmOverwrite() != XANDlgNotify::kAffirmative) {
    return;  // declined: nothing written, the dialog stays open with the new path kept
  }
  if (!WriteImage()) {
    // Nothing is lost: the mark stays, the old file is intact (the write replaces it only
    // once complete), and the dialog stays open on the same name for another place.
    TellSaveFailed(PathBuffer, XANUnicodeString(XANMMediaImageFileManager::GetLastReason()));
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

void XANMMediaImageDlgFrmEdit::TellSaveFailed(const char* path, const XANUnicodeString& reason) {
  XANDlgNotify* message = new (std::nothrow) XANDlgNotify(this, "Message", kMessageStyle);
  if (!message) return;
  const XANUnicodeString params[2] = {XANUnicodeString(path ? path : ""), reason};
  const XANUnicodeString text =
      XANMsgCatalog::BuildMessage(kCatalog, "SaveFailed", params, 2, kSaveFailedText);
  const XANUnicodeString title =
      XANMsgCatalog::BuildMessage(kCatalog, "SaveFailedTitle", nullptr, 0, kSaveFailedTitle);
  message->DisplayBlocked(text, title);
  message->RequestDelayedDestruction();
}
