#include "platform/image/XANMMediaImageDlgInfo.h"

#include <cstdio>
#include <string>

#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgLabel.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgInfo, XANDlgDialog, "FolioBench")

namespace {

// Always an OK button, whatever else the owner's style asks for.
constexpr unsigned long long kOKButton = 0x400;

const char* FormatName(int format) {
  switch (format) {
    case XANPixelImage::kGrey:
      return "Grey";
    case XANPixelImage::kRGB:
      return "RGB";
    case XANPixelImage::kRGBA:
      return "RGBA";
    case XANPixelImage::kGreyAlpha:
      return "Grey + alpha";
    default:
      return "Unknown";
  }
}

// One row of the table: a caption (its text is the identifier, or the resource's) on the left,
// the value on the right.
void AddRow(XANDialog* window, int row, const char* caption, const char* valueId,
            const XANUnicodeString& value) {
  XANDlgLabel* label = new (std::nothrow) XANDlgLabel(window, caption, 0);
  XANDlgLabel* text = new (std::nothrow) XANDlgLabel(window, valueId, 0);
  if (text) {
    text->SetTitle(value);
  }
  window->SetHorizontalAttachment(row, XANAttachment::kStretch, {label, text});
  window->SetVerticalAttachment(0, XANAttachment::kSit, {label});
  window->SetVerticalAttachment(1, XANAttachment::kStretch, {text});
}

}  // namespace

XANMMediaImageDlgInfo::XANMMediaImageDlgInfo(XANDialog* father, const XANString& identifier,
                                             XANPixelImage* image, const char* path,
                                             unsigned long long style)
    : XANDlgDialog(father, identifier, style | kOKButton), image_(image), path_(path ? path : "") {
  if (image_) {
    image_->AddRef();
  }

  // A title from the resources wins; without one the window is not left showing its
  // identifier.
  XANUnicodeString resourceTitle;
  const std::string key = identifier.Std() + ".Title";
  if (GetResourceValueFromKey(key.c_str(), resourceTitle) == 0) {
    SetTitle("Properties");
  }

  AddRow(this, 0, "Size", "SizeValue", GetSizeText());
  AddRow(this, 1, "Format", "FormatValue", GetFormatText());
  AddRow(this, 2, "Bytes", "BytesValue", GetBytesText());
  AddRow(this, 3, "Path", "PathValue", GetPathText());

  AddAnalyseNotificationCB(this, GetDiaOKNotification(), &XANMMediaImageDlgInfo::OnOwnOK, nullptr);
  AddAnalyseNotificationCB(this, GetWindCloseNotification(), &XANMMediaImageDlgInfo::OnOwnClose,
                           nullptr);
}

XANMMediaImageDlgInfo::~XANMMediaImageDlgInfo() {
  if (image_) {
    image_->Release();
  }
  image_ = nullptr;
}

XANUnicodeString XANMMediaImageDlgInfo::GetSizeText() const {
  char text[64];
  std::snprintf(text, sizeof text, "%d x %d pixels", image_ ? image_->GetWidth() : 0,
                image_ ? image_->GetHeight() : 0);
  return XANUnicodeString(text);
}

XANUnicodeString XANMMediaImageDlgInfo::GetFormatText() const {
  if (!image_) {
    return XANUnicodeString("None");
  }
  char text[64];
  std::snprintf(text, sizeof text, "%s (format %d)", FormatName(image_->GetFormat()),
                image_->GetFormat());
  return XANUnicodeString(text);
}

XANUnicodeString XANMMediaImageDlgInfo::GetBytesText() const {
  char text[64];
  std::snprintf(text, sizeof text, "%zu bytes",
                image_ ? image_->GetByteCount() : static_cast<std::size_t>(0));
  return XANUnicodeString(text);
}

XANUnicodeString XANMMediaImageDlgInfo::GetPathText() const { return path_; }

void XANMMediaImageDlgInfo::OnOwnOK(XANCommand*, XANNotification*, XANClientData) { Close(); }

void XANMMediaImageDlgInfo::OnOwnClose(XANCommand*, XANNotification*, XANClientData) { Close(); }

// OK and the close box end the window alike: the owner hears "DiaOK" (the dialog stops
// handling it itself, so it travels up), then the window goes after the current event.
void XANMMediaImageDlgInfo::Close() {
  if (closing_) {
    return;
  }
  closing_ = true;
  RemoveAnalyseNotificationCB(this, GetWindCloseNotification());
  RemoveAnalyseNotificationCB(this, GetDiaOKNotification());
  SendNotification(this, GetDiaOKNotification());
  RequestDelayedDestruction();
}
