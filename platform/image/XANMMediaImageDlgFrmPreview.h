#pragma once
// A small image panel: shows a picture fitted into width × height pixels (aspect kept,
// centred, area-averaged when reduced, nearest-neighbour when enlarged, over a grey
// checkerboard so transparency shows). Its framebuffer is what a user sees.

#include "platform/toolkit/XANDlgFrame.h"

class XANPixelImage;

class XANMMediaImageDlgFrmPreview : public XANDlgFrame {
  XAN_DECLARE_CLASS(XANMMediaImageDlgFrmPreview)
  // image may be null; text (may be null) is a caption under the picture; the flag is not
  // used.
  XANMMediaImageDlgFrmPreview(XANDialog* father, const XANString& identifier,
                              const XANPixelImage* image, const XANUnicodeString* text,
                              int width, int height, int flag, unsigned long long style = 0);
  ~XANMMediaImageDlgFrmPreview() override;

  using XANDialog::Refresh;
  // Shows this picture (null: only the background) and redraws. The panel does not keep the
  // picture: it draws it at once.
  void Refresh(const XANPixelImage* image);
  // A new RGBA picture of the given one fitted into the panel (aspect kept, at most width ×
  // height, at least 1 × 1), owned by the caller; null on failure or for a null picture.
  XANPixelImage* CreateAdjustedImage(const XANPixelImage* image) const;

  int GetPanelWidth() const { return width_; }
  int GetPanelHeight() const { return height_; }
  const XANUnicodeString& GetCaption() const { return caption_; }
  const XANPixelImage* GetFramebuffer() const override { return framebuffer_; }
  const char* GetPresentationKind() const override { return "ImagePanel"; }

 private:
  int width_, height_;
  XANUnicodeString caption_;
  XANPixelImage* framebuffer_ = nullptr;
};
