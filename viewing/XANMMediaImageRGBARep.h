#pragma once
// The 2D representation a viewer shows for a picture: it owns one XANMMediaImageRGBAGP and
// forwards drawing, the picture query and picture changes to it. The picture itself is not
// owned. The owner sets the real extent (SetBoundingElement) and asks its viewer to redraw.

#include "common/XANRasterPadExport.h"
#include "platform/viewer/XAN2DRep.h"

class XANMMediaImageRGBAGP;
class XANPixelImage;
class XANRender;
class XANRepPath;

class XAN_MODULE_EXPORT XANMMediaImageRGBARep : public XAN2DRep {
 public:
  XANMMediaImageRGBARep();
  explicit XANMMediaImageRGBARep(const XANPixelImage* image);
  ~XANMMediaImageRGBARep() override;

  // The primitive's picture; null when there is no primitive.
  const XANPixelImage* GetPixelImage() const;
  // Gives the primitive a new picture; no redraw is requested here.
  void Refresh(const XANPixelImage* image);

  void DrawShading(XANRender& renderer, int) override;
  // Nothing is drawn for pick or highlight paths.
  void DrawPath(XANRender& renderer, int, XANRepPath& path) override;

  // Null only when its allocation failed (tests).
  XANMMediaImageRGBAGP* GetPrimitive() const { return primitive; }

 private:
  void Build(const XANPixelImage* image);
  XANMMediaImageRGBAGP* primitive = nullptr;
};
