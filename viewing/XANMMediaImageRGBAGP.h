#pragma once
// The scene-graph primitive that draws one RGBA picture, unchanged, with its pixel (0, 0) at
// the origin of its representation, one picture pixel per unit. It neither scales nor copies:
// its owner hands it a picture that already has its on-screen size. The picture is not
// owned; its owner keeps it alive while it is drawn.

#include "common/XANRasterPadExport.h"
#include "platform/viewer/XANGraphicPrimitive.h"

class XANPixelImage;
class XANRender;
class XANViewpoint;
class XANViewport;

class XAN_MODULE_EXPORT XANMMediaImageRGBAGP : public XANDynamicGP {
  XAN_DECLARE_CLASS(XANMMediaImageRGBAGP)
  explicit XANMMediaImageRGBAGP(const XANPixelImage* image);
  ~XANMMediaImageRGBAGP() override;

  const XANPixelImage* GetImage() const;
  // Replaces the picture; draws nothing itself.
  void Refresh(const XANPixelImage* image);

  // One renderer call per draw; only RGBA pictures (format 3) are drawn.
  void ImmediateDraw(XANRender& renderer, const XANViewpoint* viewpoint,
                     const XANViewport* viewport) override;

 private:
  const XANPixelImage* image;
};
