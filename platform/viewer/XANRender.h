#pragma once
// The renderer: draws primitives into a viewer's framebuffer (an RGBA XANPixelImage, row 0 at
// the bottom, origin bottom-left, y up), mapping model coordinates through the viewpoint and
// clipping everything to the framebuffer. Colours come from the viewer's 256-entry colour map
// by the attribute set's colour index; the entry's alpha times the attribute opacity blends
// the colour over what is there ("source over", straight alpha).
//
// Pixel rules (pixel (i, j) covers [i, i + 1) × [j, j + 1) after mapping):
//   filled rectangle  the pixels whose centres lie inside the mapped rectangle (left and
//                     bottom edges inclusive, right and top exclusive), so a rectangle with
//                     integer corners (4, 4)–(20, 20) at one unit a pixel fills 4..19 × 4..19
//   outline           the boundary pixels of that same fill area, one pixel wide
//   segment           Bresenham between the pixels containing the mapped end points, both
//                     end pixels lit
//   polyline          its segments, each joint pixel lit once
//   pixel picture     see DrawPixelImage
// Coordinates that are not finite draw nothing.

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
  // Backdrop of pixel pictures: squares of that many framebuffer pixels in greys 204 (the
  // square of pixel (0, 0)) and 153; 0, the default, blends over the framebuffer.
  void SetCheckerboard(int square) { checker_ = square > 0 ? square : 0; }
  // A pixel grid over pixel pictures: the framebuffer columns and rows that are multiples of
  // period, where a picture is drawn, in a colour that stands out from the pixel (a light one
  // darkened, a dark one lightened, a mostly transparent one grey); 0, the default: none.
  void SetPixelGrid(int period) { grid_ = period > 0 ? period : 0; }
  // Only the framebuffer pixels [x0, x1) × [y0, y1) (within the framebuffer) are drawn from
  // now on; each of them gets what an unclipped draw would give it. The default: all.
  void SetClip(long long x0, long long y0, long long x1, long long y1);

  // Model-space drawing with the current attributes.
  void DrawRectangle(float x0, float y0, float x1, float y1, int filled);
  void DrawSegment(float x0, float y0, float x1, float y1);
  // `count` points (2 floats each) joined in order; closed adds the segment back to the first.
  void DrawPolyline(const float* points, int count, bool closed);
  // Draws a pixel picture with its pixel (0, 0) at the model anchor, one picture pixel per
  // framebuffer pixel (not scaled by the viewpoint: the caller resamples), its row 0 at the
  // bottom, alpha blended over the framebuffer ("source over"), or, with a checkerboard set,
  // over that checkerboard (opaque pixels are copied either way). Only RGBA (format 3)
  // pictures are drawn. The three ints are not used.
  void DrawPixelImage(const XAN2DPoint& anchor, const XANPixelImage* image, int = 0, int = 0,
                      int = 0);
  // Number of DrawPixelImage calls made by this renderer (tests: one call per draw).
  int GetPixelImageCalls() const { return pixelImageCalls_; }

 private:
  struct Ink {
    int r, g, b, a;  // bytes; a 0 draws nothing
  };
  Ink CurrentInk() const;
  void Plot(long long i, long long j, const Ink& ink);
  // Pixels of the segment between two mapped points. A pixel equal to skipStart (at the
  // start) or skipEnd (at the end) is left out: polyline joints are lit once. The last pixel
  // of the walk goes to endOut. Null pointers skip nothing / record nothing.
  void Stroke(double px0, double py0, double px1, double py1, const Ink& ink,
              const long long* skipStart, const long long* skipEnd, long long* endOut);
  void StrokeClipped(double px0, double py0, double px1, double py1, const Ink& ink,
                     const long long* skipStart, const long long* skipEnd);

  XANPixelImage* target_;
  unsigned char* pixels_ = nullptr;  // null when the target is missing, empty or not RGBA
  int width_ = 0, height_ = 0;
  long long clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
  XANViewpoint viewpoint_;
  XANViewport viewport_;
  const float (*colorMap_)[4];
  XANGraphicAttributeSet attributes_;
  int pixelImageCalls_ = 0;
  int checker_ = 0;
  int grid_ = 0;
};
