#include "editor/XANMMediaImageDlgEdit.h"

#include <cstring>
#include <new>

#include "common/XANMMediaImageEditTypes.h"
#include "dialogs/XANMMediaImageDlgNew.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANRasterPad.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgNotify.h"
#include "platform/viewer/XANKeybdEvent.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgEdit, XANBaseUnknown, "FolioBench")

namespace {

// A window with OK and Cancel.
constexpr unsigned long long kEditorWindowStyle = 0x3040200;
// A blocking message with one button.
constexpr unsigned long long kWarningStyle = 0x8040200;
// Side of the placeholder shown until the new image dialog has been answered.
constexpr int kPlaceholderSide = 22;
// Mid grey with alpha 128: every byte of a blank picture.
constexpr int kBlankByte = 128;

constexpr const char* kBigImageTitle = "Edit Warning";
constexpr const char* kBigImageText =
    "This is a big image, consuming memory.\nThe edition is not available for this image.";

// A picture of that size and format with every byte kBlankByte, or null.
XANPixelImage* CreateBlankPicture(int width, int height, int format) {
  XANPixelImage* picture = XANPixelImage::Create(width, height, format);
  if (!picture) return nullptr;
  unsigned char* pixels = picture->GetPixelsToModify();
  if (pixels) std::memset(pixels, kBlankByte, picture->GetByteCount());
  return picture;
}

}  // namespace

XANMMediaImageDlgEdit::XANMMediaImageDlgEdit(XANDialog* parent, const XANString& identifier,
                                             const XANPixelImage& picture, unsigned long style)
    : XANDlgDialog(parent, identifier, kEditorWindowStyle),
      Style(static_cast<unsigned int>(style)) {
  BuildEditFrame(&picture);
  Create();
  CancelWhenNoPicture();
}

XANMMediaImageDlgEdit::XANMMediaImageDlgEdit(XANDialog* parent, const XANString& identifier,
                                             const XANUnicodeString& path, unsigned long style)
    : XANDlgDialog(parent, identifier, kEditorWindowStyle),
      Style(static_cast<unsigned int>(style)) {
  OwnedImage = XANPixelImage::CreateFromFile(path.ConvertToString().CastToCharPtr(), 1, 0);
  if (!OwnedImage) return;
  BuildEditFrame(OwnedImage);
  Create();
  CancelWhenNoPicture();
}

XANMMediaImageDlgEdit::XANMMediaImageDlgEdit(XANDialog* parent, const XANString& identifier,
                                             int width, int height, unsigned long style)
    : XANDlgDialog(parent, identifier, kEditorWindowStyle),
      Style(static_cast<unsigned int>(style)) {
  OwnedImage = CreateBlankPicture(kPlaceholderSide, kPlaceholderSide, XANPixelImage::kRGBA);
  if (!OwnedImage) return;
  BuildEditFrame(OwnedImage);
  Create();
  OpenNewImageDialog(width, height);
  CancelWhenNoPicture();
}

XANMMediaImageDlgEdit::~XANMMediaImageDlgEdit() {
  XANRasterPadForgetEditor(this);
  if (OwnedImage) OwnedImage->Release();
  OwnedImage = nullptr;
  EditFrame = nullptr;  // goes with the dialog tree
}

const char* XANMMediaImageDlgEdit::GetResourceFilename(int index) const {
  return index < 1 ? ClassName() : XANDlgDialog::GetResourceFilename(index - 1);
}

const XANPixelImage* XANMMediaImageDlgEdit::GetImage() const {
  return EditFrame ? EditFrame->GetImage() : nullptr;
}

bool XANMMediaImageDlgEdit::SetFilePath(const XANUnicodeString& path) {
  return EditFrame && EditFrame->SetPath(path);
}

void XANMMediaImageDlgEdit::MarkUnsaved() {
  if (EditFrame) EditFrame->MarkUnsaved();
}

void XANMMediaImageDlgEdit::BuildEditFrame(const XANPixelImage* picture) {
  EditFrame = new (std::nothrow) XANMMediaImageDlgFrmEdit(this, GetIdentifier(), picture, Style);
}

void XANMMediaImageDlgEdit::Create() {
  AddAnalyseNotificationCB(this, GetDiaOKNotification(), &XANMMediaImageDlgEdit::OnOk, nullptr);
  AddAnalyseNotificationCB(this, GetDiaCANCELNotification(), &XANMMediaImageDlgEdit::OnCancel,
                           nullptr);
  AddAnalyseNotificationCB(this, GetWindCloseNotification(), &XANMMediaImageDlgEdit::OnClose,
                           nullptr);
  // Keys of this window only (not of the windows the editor opens): the undo shortcuts work
  // wherever the focus is in the editor window.
  AddAnalyseNotificationCB(this, GetWindKeyNotification(), &XANMMediaImageDlgEdit::OnWindowKey,
                           nullptr);
}

void XANMMediaImageDlgEdit::OnWindowKey(XANCommand*, XANNotification* notification, XANClientData) {
  XANKeybdEvent* key = notification ? notification->GetKeybdEvent() : nullptr;
  if (key && EditFrame) EditFrame->InterpretWindowKey(*key);
}

void XANMMediaImageDlgEdit::CancelWhenNoPicture() {
  if (!EditFrame || EditFrame->GetImage()) return;
  WarningBigImage();
  // OnCancel passes it up to the host and ends the editor after the current event.
  SendNotification(this, GetDiaCANCELNotification());
}

void XANMMediaImageDlgEdit::OpenNewImageDialog(int width, int height) {
  XANMMediaImageDlgNew* dialog = new (std::nothrow) XANMMediaImageDlgNew(
      this, Style, width < 1 ? kPlaceholderSide : width, height < 1 ? kPlaceholderSide : height);
  if (!dialog) return;  // the editor keeps the placeholder
  dialog->SetVisibility(XANDialog::kShown);
  AddAnalyseNotificationCB(dialog, dialog->GetWindCloseNotification(),
                           &XANMMediaImageDlgEdit::OnNewClose, nullptr);
}

unsigned char XANMMediaImageDlgEdit::IsIconStyle() const {
  return (Style & XANMMIIconStyle) ? 1 : 0;
}

unsigned char XANMMediaImageDlgEdit::IsImageStyle() const {
  return (Style & XANMMIImageStyle) ? 1 : 0;
}

void XANMMediaImageDlgEdit::WarningBigImage() {
  XANDlgNotify* notify = new (std::nothrow) XANDlgNotify(this, "ImageToEditWarning", kWarningStyle);
  if (!notify) return;
  XANUnicodeString title;
  if (!GetResourceValueFromKey("BigImageTitle.PText", title)) title = kBigImageTitle;
  XANUnicodeString text;
  if (!GetResourceValueFromKey("BigImageText.PText", text)) text = kBigImageText;
  notify->DisplayBlocked(text, title);
  notify->RequestDelayedDestruction();
}

void XANMMediaImageDlgEdit::End(XANNotification* notification) {
  RemoveAnalyseNotificationCB(this, notification);
  // No own callback is left for it: it travels up to the host, which may still read the
  // result with GetImage while it handles it.
  SendNotification(this, notification);
  RequestDelayedDestruction();
}

void XANMMediaImageDlgEdit::SettleBeforeEnd() {
  if (EditFrame) EditFrame->PutDownPiece();
}

void XANMMediaImageDlgEdit::OnOk(XANCommand*, XANNotification*, XANClientData) {
  // A floating piece belongs to the result.
  if (EditFrame) EditFrame->PutDownPiece();
  End(GetDiaOKNotification());
}

void XANMMediaImageDlgEdit::OnCancel(XANCommand*, XANNotification*, XANClientData) {
  End(GetDiaCANCELNotification());
}

void XANMMediaImageDlgEdit::OnClose(XANCommand*, XANNotification*, XANClientData) {
  End(GetWindCloseNotification());
}

void XANMMediaImageDlgEdit::OnNewClose(XANCommand* sender, XANNotification*, XANClientData) {
  XANMMediaImageDlgNew* dialog = dynamic_cast<XANMMediaImageDlgNew*>(sender);
  if (!dialog) return;
  RemoveAnalyseNotificationCB(sender, dialog->GetWindCloseNotification());
  sender->RequestDelayedDestruction();

  int width = 0;
  int height = 0;
  dialog->GetImageSize(width, height);
  const int format = dialog->GetImageFormat();

  if (OwnedImage) OwnedImage->Release();
  OwnedImage = CreateBlankPicture(width, height, format);
  // A picture that cannot be made leaves the placeholder's working copy in place.
  if (EditFrame) EditFrame->InstallImage(OwnedImage);
}
