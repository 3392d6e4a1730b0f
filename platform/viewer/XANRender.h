#pragma once
// The renderer: draws primitives into a viewer's framebuffer (an RGBA XANPixelImage, row 0 at
// the bottom, origin bottom-left, y up), mapping model coordinates through the viewpoint and
// clipping everything to the framebuffer. Colours come from the viewer's 256-entry colour map
// by the attribute set's colour index; opacity blends over what is there.

#include "platform/viewer/XAN2DIndication.h"
#include "platform/viewer/XANGraphicAttributeSet.h"

class XANPixelImage;

// Mapping of model space onto the framebuffer: model (x, y) → pixel
// ((x - xmin) * scaleX, (y - ymin) * scaleY). With the viewer's local transformation off the
// scale is 1 and the offset 0: one unit is one pixel.
class XANViewpoint {
 public:
  XANViewpoint(double xmin = 0, double ymin = 0, double scaleX = 1, double scaleY = 1)
      : xmin_(xmin), ymin_(ymin), sx_(scaleX), sy_(scaleY) {}
  double ToPixelX(double x) const { return (x - xmin_) * sx_; }
  double ToPixelY(double y) const { return (y - ymin_) * sy_; }
  double ToModelX(double px) const { return sx_ != 0 ? px / sx_ + xmin_ : xmin_; }
  double ToModelY(double py) const { return sy_ != 0 ? py / sy_ + ymin_ : ymin_; }
  double GetScaleX() const { return sx_; }
  double GetScaleY() const { return sy_; }

 private:
  double xmin_, ymin_, sx_, sy_;
};

// The pixel area drawn into.
class XANViewport {
 public:
  XANViewport(int width = 0, int height = 0) : w_(width), h_(height) {}
  int GetWidth() const { return w_; }
  int GetHeight() const { return h_; }

 private:
  int w_, h_;
};

class XANRender {
 public:
  // colorMap: 256 entries of r, g, b, a in [0, 1].
  XANRender(XANPixelImage* target, const XANViewpoint& viewpoint, const XANViewport& viewport,
            const float (*colorMap)[4]);
  const XANViewpoint* GetViewpoint() const { return &viewpoint_; }
  const XANViewport* GetViewport() const { return &viewport_; }
  XANPixelImage* GetTarget() const { return target_; }

  void SetAttributes(const XANGraphicAttributeSet& attributes) { attributes_ = attributes; }
  const XANGraphicAttributeSet& GetAttributes() const { return attributes_; }

  // Model-space drawing with the current attributes.
  void DrawRectangle(float x0, float y0, float x1, float y1, int filled);
  void DrawSegment(float x0, float y0, float x1, float y1);
  // Draws a pixel picture with its pixel (0, 0) at the model anchor, one picture pixel per
  // framebuffer pixel (not scaled by the viewpoint: the caller resamples), its row 0 at the
  // bottom, alpha blended over the framebuffer ("source over"). Only RGBA (format 3)
  // pictures are drawn. The three ints are not used.
  void DrawPixelImage(const XAN2DPoint& anchor, const XANPixelImage* image, int = 0, int = 0,
                      int = 0);
  // Number of DrawPixelImage calls made by this renderer (tests: one call per draw).
  int GetPixelImageCalls() const { return pixelImageCalls_; }

 private:
  XANPixelImage* target_;
  XANViewpoint viewpoint_;
  XANViewport viewport_;
  const float (*colorMap_)[4];
  XANGraphicAttributeSet attributes_;
  int pixelImageCalls_ = 0;
};
