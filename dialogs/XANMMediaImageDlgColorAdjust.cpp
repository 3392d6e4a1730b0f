/*
 * Adjusts colours at two levels: a slider notification rebuilds only a small preview copy, while
 * Apply and OK write into the picture shared with the owner. The constructor takes a reference to
 * that picture, builds the panels and connects the notifications to the handlers. Slider values
 * are read from the adjust frame's fields when needed, so none are cached here. Apply and OK share
 * one path into the picture. OK and Cancel both finish in EndDialog, which comes last because it
 * requests the dialog's destruction.
 */
#include "dialogs/XANMMediaImageDlgColorAdjust.h"

#include <cstring>

#include "dialogs/XANMMediaImageDlgFrmColorAdjust.h"
#include "platform/image/XANMMediaImageDlgFrmPreview.h"
#include "platform/image/XANMMediaImageProcessor.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgFrame.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgColorAdjust, XANBaseUnknown, "FolioBench")

namespace {

constexpr unsigned long long kDialogStyle = 0x1041E00;
// One more bit for the dialog style: with Apply the style becomes 0x1041E00 | 0x2000 = 0x1043E00.
constexpr unsigned long long kApplyButton = 0x2000;
constexpr unsigned long long kFrameStyle = 0xC0000;
constexpr int kRefusedFormat = 4;
constexpr int kAllChannels = 31;

}  // namespace

XANMMediaImageDlgColorAdjust::XANMMediaImageDlgColorAdjust(XANDialog* parent,
                                                           XANPixelImage* picture, bool WithApply)
    : XANDlgDialog(parent, "Color adjust",
                   WithApply ? (kDialogStyle | kApplyButton) : kDialogStyle) {
  previewWidth_ = 120;
  previewHeight_ = 120;
  EditedImage = picture;
  // The owner may install another picture while this dialog is open and release this one:
  // keep it alive until the dialog goes.
  if (EditedImage) {
    EditedImage->AddRef();
  }

  // Leaves an empty dialog with no panels and no handlers connected. The reference is already
  // taken by now, and the destructor tests each pointer, so it can run after this early return.
  if (!picture || picture->GetFormat() == kRefusedFormat) {
    return;
  }

  // Without Apply the picture changes at most once, on OK, which also ends the dialog. Cancel then
  // has nothing to put back and no full-size copy is needed.
  if (WithApply) {
    Snapshot = picture->Duplicate();
  }

  XANDlgFrame* previewFrame = new (std::nothrow) XANDlgFrame(this, "Frame", kFrameStyle);
  if (previewFrame) {
    beforePanel_ = new (std::nothrow) XANMMediaImageDlgFrmPreview(
        previewFrame, "Original", nullptr, nullptr, previewWidth_, previewHeight_, 1, 0);
    if (beforePanel_) {
      OriginalPreviewImage = beforePanel_->CreateAdjustedImage(picture);
      beforePanel_->Refresh(OriginalPreviewImage);
    }
    // Both panels start from the same small image; ModifiedPreviewImage stays null until the first
    // slider notification.
    afterPanel_ = new (std::nothrow)
        XANMMediaImageDlgFrmPreview(previewFrame, "Modified", OriginalPreviewImage, nullptr,
                                    previewWidth_, previewHeight_, 1, 0);
    previewFrame->SetHorizontalAttachment(0, XANAttachment::kSit, {beforePanel_, afterPanel_});
  }

  adjustFrame_ =
      new (std::nothrow) XANMMediaImageDlgFrmColorAdjust(this, "ColorAdjust", kFrameStyle);
  if (adjustFrame_) {
    AddAnalyseNotificationCB(adjustFrame_, XANGetMMIUpdateNotification(),
                             &XANMMediaImageDlgColorAdjust::OnAdjustChanged, nullptr);
  }

  AddAnalyseNotificationCB(this, GetDiaOKNotification(), &XANMMediaImageDlgColorAdjust::OnAdjustOk,
                           nullptr);
  AddAnalyseNotificationCB(this, GetDiaCANCELNotification(),
                           &XANMMediaImageDlgColorAdjust::OnAdjustCancel, nullptr);
  AddAnalyseNotificationCB(this, GetWindCloseNotification(),
                           &XANMMediaImageDlgColorAdjust::OnAdjustCancel, nullptr);
  if (WithApply) {
    AddAnalyseNotificationCB(this, GetDiaAPPLYNotification(),
                             &XANMMediaImageDlgColorAdjust::OnAdjustApply, XANClientDataFromInt(1));
  }

  // Previews above, sliders below.
  SetVerticalAttachment(0, XANAttachment::kStretch, {previewFrame, adjustFrame_});
}

XANMMediaImageDlgColorAdjust::~XANMMediaImageDlgColorAdjust() {
  if (adjustFrame_) {
    RemoveAnalyseNotificationCB(adjustFrame_, XANGetMMIUpdateNotification());
    adjustFrame_ = nullptr;
  }
  if (OriginalPreviewImage) {
    OriginalPreviewImage->Release();
  }
  OriginalPreviewImage = nullptr;
  if (ModifiedPreviewImage) {
    ModifiedPreviewImage->Release();
  }
  ModifiedPreviewImage = nullptr;
  beforePanel_ = nullptr;
  afterPanel_ = nullptr;
  if (Snapshot) {
    Snapshot->Release();
  }
  Snapshot = nullptr;
  if (EditedImage) {
    EditedImage->Release();  // the reference taken at construction
  }
  EditedImage = nullptr;
}

// Index 0 or below names this class; higher ones go to the base class counted from its own start,
// so 1 here is 0 there and 2 is 1.
const char* XANMMediaImageDlgColorAdjust::GetResourceFilename(int index) const {
  if (index < 1) {
    return "XANMMediaImageDlgColorAdjust";
  }
  return XANDlgDialog::GetResourceFilename(index - 1);
}

// Preview only: the small copy is adjusted afresh from the original copy on every drag.
void XANMMediaImageDlgColorAdjust::OnAdjustChanged(XANCommand*, XANNotification*, XANClientData) {
  if (!adjustFrame_) {
    return;
  }
  const float brightness = adjustFrame_->BrightnessValue;
  const float contrast = adjustFrame_->ContrastValue;
  const float gamma = adjustFrame_->GammaValue;

  if (ModifiedPreviewImage) {
    ModifiedPreviewImage->Release();
  }
  ModifiedPreviewImage = nullptr;
  // AdjustColor changes the image it is given, so it works on a duplicate and the original copy
  // stays neutral for the next drag.
  if (OriginalPreviewImage) {
    ModifiedPreviewImage = OriginalPreviewImage->Duplicate();
    if (ModifiedPreviewImage) {
      XANMMediaImageProcessor::AdjustColor(ModifiedPreviewImage, brightness, contrast, gamma,
                                           kAllChannels, nullptr, 1);
    }
  }
  if (afterPanel_) {
    afterPanel_->Refresh(ModifiedPreviewImage);
  }
}

void XANMMediaImageDlgColorAdjust::RestoreOriginal() {
  if (!Snapshot || !EditedImage) {
    return;
  }
  int width = 0, height = 0;
  Snapshot->GetSize(width, height);
  const int bytesPerPixel = Snapshot->GetbytesPerPixel();
  // The copy is sized by the snapshot: never write into a picture of another size or format.
  if (EditedImage->GetWidth() != width || EditedImage->GetHeight() != height ||
      EditedImage->GetbytesPerPixel() != bytesPerPixel) {
    return;
  }
  const unsigned char* source = Snapshot->GetPixelsToRead();
  unsigned char* target = EditedImage->GetPixelsToModify();
  if (!source || !target) {
    return;
  }
  // Copied as one block, which relies on rows lying back to back in both buffers. The factors are
  // widened before multiplying: 30000 x 30000 x 4 bytes is 3.6 billion, beyond a 32-bit int.
  std::memcpy(target, source,
              static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                  static_cast<std::size_t>(bytesPerPixel));
}

// Starts from the picture as it was when the dialog opened, so Applies never accumulate: the
// snapshot adjusted straight into the picture, in one pass over its pixels. A picture that no
// longer matches the snapshot is adjusted as it stands.
void XANMMediaImageDlgColorAdjust::ApplyToEditedImage() {
  float brightness = 0.0f, contrast = 0.0f, gamma = 1.0f;  // neutral without sliders
  if (adjustFrame_) {
    brightness = adjustFrame_->BrightnessValue;
    contrast = adjustFrame_->ContrastValue;
    gamma = adjustFrame_->GammaValue;
  }
  // A result of 0 means the snapshot was adjusted into the picture. Otherwise the pixels are put
  // back where possible and adjusted in place. Applying brightness 0.2 and then 0.3 thus gives
  // 0.3, not 0.5.
  if (!Snapshot ||
      XANMMediaImageProcessor::AdjustColor(*Snapshot, EditedImage, brightness, contrast, gamma,
                                           kAllChannels, nullptr, 1) != 0) {
    RestoreOriginal();
    XANMMediaImageProcessor::AdjustColor(EditedImage, brightness, contrast, gamma, kAllChannels,
                                         nullptr, 1);
  }
  SendNotification(GetFather(), XANGetMMIUpdateNotification());
}

void XANMMediaImageDlgColorAdjust::OnAdjustApply(XANCommand*, XANNotification*, XANClientData) {
  if (EditedImage) {
    ApplyToEditedImage();
  }
}

void XANMMediaImageDlgColorAdjust::OnAdjustOk(XANCommand*, XANNotification*, XANClientData) {
  if (EditedImage) {
    ApplyToEditedImage();
  }
  EndDialog();
}

void XANMMediaImageDlgColorAdjust::OnAdjustCancel(XANCommand*, XANNotification*, XANClientData) {
  // Undoes earlier Applies, so the parent is notified after the pixels are back.
  RestoreOriginal();
  SendNotification(GetFather(), XANGetMMIUpdateNotification());
  EndDialog();
}

// The owner hears the window close (this dialog stops handling it, so it travels up) and the
// dialog goes after the current event.
void XANMMediaImageDlgColorAdjust::EndDialog() {
  // Window close is connected to OnAdjustCancel. Left connected, the notification sent next would
  // call it, undo what OK has just written and enter EndDialog again.
  RemoveAnalyseNotificationCB(this, GetWindCloseNotification());
  SendNotification(this, GetWindCloseNotification());
  // Delayed because a handler of this same object is still running and has yet to return.
  RequestDelayedDestruction();
}
