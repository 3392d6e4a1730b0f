#pragma once
// Brightness, contrast and gamma of the picture being edited, with "Original" and "Modified"
// previews that follow the sliders. The picture itself changes only on Apply or OK (each
// starts again from the picture as it was when the dialog opened, so Applies never
// accumulate); Cancel and the close box put its pixels back. Every change of the picture, and
// Cancel, is announced to the parent with XANGetMMIUpdateNotification; the end of the dialog
// with its window-close notification (GetWindCloseNotification), which travels up to the
// parent. The dialog holds a reference to the picture while it lives.

#include "platform/toolkit/XANDlgDialog.h"

class XANPixelImage;
class XANMMediaImageDlgFrmPreview;
class XANMMediaImageDlgFrmColorAdjust;

class XANMMediaImageDlgColorAdjust : public XANDlgDialog {
  XAN_DECLARE_CLASS(XANMMediaImageDlgColorAdjust)
  XANMMediaImageDlgColorAdjust(XANDialog* parent, XANPixelImage* picture, bool WithApply);
  ~XANMMediaImageDlgColorAdjust() override;

  const char* GetResourceFilename(int index) const override;

  // State, for tests.
  const XANPixelImage* GetEditedImage() const { return EditedImage; }
  const XANPixelImage* GetSnapshot() const { return Snapshot; }
  const XANPixelImage* GetOriginalPreviewImage() const { return OriginalPreviewImage; }
  const XANPixelImage* GetModifiedPreviewImage() const { return ModifiedPreviewImage; }
  XANMMediaImageDlgFrmPreview* GetBeforePanel() const { return beforePanel_; }
  XANMMediaImageDlgFrmPreview* GetAfterPanel() const { return afterPanel_; }
  XANMMediaImageDlgFrmColorAdjust* GetAdjustFrame() const { return adjustFrame_; }

 private:
  void OnAdjustChanged(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnAdjustApply(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnAdjustOk(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnAdjustCancel(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void RestoreOriginal();
  void ApplyToEditedImage();
  void EndDialog();

  int previewWidth_ = 120;
  int previewHeight_ = 120;
  XANPixelImage* EditedImage = nullptr;
  XANPixelImage* Snapshot = nullptr;
  XANPixelImage* OriginalPreviewImage = nullptr;
  XANPixelImage* ModifiedPreviewImage = nullptr;
  XANMMediaImageDlgFrmPreview* beforePanel_ = nullptr;
  XANMMediaImageDlgFrmPreview* afterPanel_ = nullptr;
  XANMMediaImageDlgFrmColorAdjust* adjustFrame_ = nullptr;
};
