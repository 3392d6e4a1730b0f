#include "editframe/XANMMediaImageDlgFrmEdit.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/base/XANSystem.h"
#include "platform/image/XANMMediaImageDlgFrmPreview.h"
#include "platform/image/XANPixelImage.h"
#include "platform/services/XANEditJournal.h"
#include "platform/toolkit/XANResources.h"
#include "viewing/XANMMediaImage2DViewer.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgFrmEdit, XANBaseUnknown, "FolioBench")

namespace {

constexpr const char* kCatalog = "XANMMediaImageDlgFrmEdit";

// Length of the first `length` bytes of text without an incomplete UTF-8 sequence at the end
// (a cut title must not end in half a character).
std::size_t WholeCharacters(const char* text, std::size_t length) {
  std::size_t lead = length;
  while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead == 0) return length;
  const unsigned char first = static_cast<unsigned char>(text[lead - 1]);
  const std::size_t needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  return length - (lead - 1) < needed ? lead - 1 : length;
}

}  // namespace

XANMMediaImageDlgFrmEdit::XANMMediaImageDlgFrmEdit(XANDialog* parent, const XANString& identifier,
                                                   const XANPixelImage* picture,
                                                   unsigned long style)
    : XANDlgFrame(parent, "Frame", 0xC0000), Style(static_cast<unsigned int>(style)) {
  PathBuffer = new (std::nothrow) char[kPathCapacity];
  if (PathBuffer) {
    // A longer identifier is cut; the buffer never overruns.
    XANUnicodeString(identifier.Std()).ConvertToChar(PathBuffer, kPathCapacity);
  }
  InstallImage(picture);
  BuildChildren();
  UpdateHistoryButtons();
  UpdateTitle();
}

XANMMediaImageDlgFrmEdit::~XANMMediaImageDlgFrmEdit() {
  if (XANEditJournal* journal = XANGetEditJournal()) journal->EditorClosed(this);
  delete[] PathBuffer;
  PathBuffer = nullptr;
  if (Image) Image->Release();
  Image = nullptr;
  if (PreviewImage) PreviewImage->Release();
  PreviewImage = nullptr;
  ReleasePiece();
  DetachViewer();
  // The panels and dialogs go with the dialog tree; only the pointers are forgotten.
  ToolBar = nullptr;
  Palette = nullptr;
  DrawingColors = nullptr;
  ColorEdit = nullptr;
  PreviewFrame = nullptr;
  CommandBar = nullptr;
  InfoDialog = nullptr;
  SaveDialog = nullptr;
  ColorAdjust = nullptr;
}

void XANMMediaImageDlgFrmEdit::InstallImage(const XANPixelImage* picture) {
  if (!picture) return;
  // Copied before the old picture is let go: the new one may be the old one. An RGBA picture
  // shares its pixels until either side writes: a large one opens without a copy of it all.
  XANPixelImage* copy =
      picture->GetFormat() == XANPixelImage::kRGBA
          ? picture->CreateSubImage(0, 0, picture->GetWidth(), picture->GetHeight())
          : nullptr;
  if (!copy) copy = picture->Duplicate(XANPixelImage::kRGBA);
  if (Image) Image->Release();
  Image = copy;
  // A stroke on the picture before is no start for a Shift+click straight stroke, and its
  // selection is no selection of this one.
  StrokeEndSet = 0;
  SelectionSet = 0;
  ReleasePiece();
  if (Viewer) Viewer->SetSelection(false, 0, 0, 0, 0);
  picture->GetSize(ImageWidth, ImageHeight);
  // The picture installed is the starting state of the history, not a step.
  GestureRunning = false;
  History.Reset(Modified == 0);
  if (Viewer && Image) {
    Viewer->SetImage(Image, 1);
    if (PreviewFrame) PreviewFrame->Refresh(Image);
  }
  UpdateHistoryButtons();
  UpdateTitle();
  ReportModified();
}

bool XANMMediaImageDlgFrmEdit::SetPath(const XANUnicodeString& path) {
  const std::string& text = path.Std();
  if (!PathBuffer || text.empty() || text.size() >= static_cast<std::size_t>(kPathCapacity) ||
      text.find('\0') != std::string::npos) {
    return false;
  }
  std::memcpy(PathBuffer, text.c_str(), text.size() + 1);
  UpdateTitle();
  return true;
}

void XANMMediaImageDlgFrmEdit::ShowPicture(XANPixelImage* picture) {
  if (!Viewer || !Image) return;
  Viewer->SetImage(picture, 0);
  if (PreviewFrame) PreviewFrame->Refresh(picture);
}

void XANMMediaImageDlgFrmEdit::MarkUnsaved() {
  // A picture brought back from a recovery file: no state of its history is the saved one, so
  // undoing back to the start still shows the mark.
  History.Reset(false);
  MarkAndReport(XANEditArea{});
}

void XANMMediaImageDlgFrmEdit::UpdateTitle() {
  if (!PathBuffer) return;
  const bool withPath = XANGetEnv("PZR_ODT_IN") != nullptr;
  const XANUnicodeString imageEdit = XANMsgCatalog::BuildMessage(kCatalog, "Image_Edit");
  const XANUnicodeString imageEditor = XANMsgCatalog::BuildMessage(kCatalog, "Image_Editor");
  const XANUnicodeString iconEdit = XANMsgCatalog::BuildMessage(kCatalog, "Icon_Edit");
  const XANUnicodeString iconEditor = XANMsgCatalog::BuildMessage(kCatalog, "Icon_Editor");

  char label[kLabelCapacity];
  if (Style & XANMMIIconStyle) {
    (withPath ? iconEdit : iconEditor).ConvertToChar(label, sizeof label);
  } else {
    (withPath ? imageEdit : imageEditor).ConvertToChar(label, sizeof label);
  }
  const char mark = Modified ? '*' : ' ';

  // The label and the path are arguments, never the format: either may hold a '%'.
  char title[kTitleCapacity];
  int length;
  if (withPath) {
    length = std::snprintf(title, sizeof title, "%s - %s [%dx%d] %c", label, PathBuffer, ImageWidth,
                           ImageHeight, mark);
  } else {
    length =
        std::snprintf(title, sizeof title, "%s [%dx%d] %c", label, ImageWidth, ImageHeight, mark);
  }
  if (length < 0) return;
  if (static_cast<std::size_t>(length) >= sizeof title) {
    title[WholeCharacters(title, sizeof title - 1)] = '\0';
  }

  XANDialog* editor = GetDialogFather();
  if (editor) editor->SetTitle(XANUnicodeString(title));
}

int XANMMediaImageDlgFrmEdit::PreviewSide(int width, int height) {
  const int m = width > height ? width : height;
  return m <= 100 ? m + 2 : 100;
}
