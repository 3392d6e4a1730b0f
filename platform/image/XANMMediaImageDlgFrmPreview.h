#pragma once
// A small image panel: shows a picture fitted into width × height pixels (aspect kept,
// centred, area-averaged when reduced, nearest-neighbour when enlarged, alpha blended over a
// checkerboard of 8-pixel squares in greys 204 and 153 so transparency shows). Its
// framebuffer (RGBA, width × height, opaque) is what a user sees.

#include "platform/toolkit/XANDlgFrame.h"

class XANPixelImage;

class XANMMediaImageDlgFrmPreview : public XANDlgFrame {
  XAN_DECLARE_CLASS(XANMMediaImageDlgFrmPreview)
  // image may be null; text (may be null) is a caption under the picture; the flag is not
  // used.
  XANMMediaImageDlgFrmPreview(XANDialog* father, const XANString& identifier,
                              const XANPixelImage* image, const XANUnicodeString* text, int width,
                              int height, int flag, unsigned long long style = 0);
  ~XANMMediaImageDlgFrmPreview() override;

  using XANDialog::Refresh;
  // Shows this picture (null: only the background) and redraws. The panel does not keep the
  // picture: it draws it at once.
  void Refresh(const XANPixelImage* image);
  // A new RGBA picture of the given one fitted into the panel (aspect kept, at most width ×
  // height, at least 1 × 1), owned by the caller; null on failure or for a null or empty
  // picture. Any format the picture converts from (1 to 4) is accepted.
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
