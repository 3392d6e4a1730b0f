#pragma once
// The mapping between picture pixels and view pixels at one zoom factor and origin, both
// ways, for every factor. The viewer, the navigator's synchronisation, the status line and
// the tests all convert through it, so they agree to the pixel.
//
// Zoom factor z: z >= 1 is z:1 (a picture pixel is a z × z block of view pixels, blocks
// counted from the view's bottom-left corner); z <= -2 is 1:|z| (a view pixel shows every
// |z|-th picture pixel). -1, which no zoom step produces, counts as 1:1; 0 (a picture or view
// with a zero side) maps every view pixel onto the origin.
// View positions: pixels of the drawing area, origin bottom-left, y up. Picture positions:
// picture pixels, row 0 at the bottom.

#include "common/XANRasterPadExport.h"

class XAN_MODULE_EXPORT XANMMediaImageZoomMapping {
 public:
  constexpr XANMMediaImageZoomMapping(int zoom = 1, int originX = 0, int originY = 0)
      : zoom_(zoom), originX_(originX), originY_(originY) {}

  int Zoom() const { return zoom_; }
  int OriginX() const { return originX_; }
  int OriginY() const { return originY_; }

  // The picture pixel shown at view pixel (vx, vy) (integer view pixels).
  void ViewToPicture(int vx, int vy, int& x, int& y) const;
  // Continuous view position to continuous picture position (the inverse of PictureToView).
  void ViewToPicture(double vx, double vy, double& x, double& y) const;
  // The view position of a continuous picture position; for the centre of the view pixel
  // that shows picture pixel (x, y) use PixelCentre.
  void PictureToView(double x, double y, double& vx, double& vy) const;
  // Centre of the view pixel that shows picture pixel (x, y): the middle of the first view
  // pixel of its block when magnified; for a reduction, of the view pixel whose sample it
  // is (x and y multiples of the factor from the origin).
  void PixelCentre(int x, int y, double& vx, double& vy) const;

  // Picture pixels in view across a view of n pixels (magnified: whole blocks only).
  int PictureSpan(int viewPixels) const;
  // View pixels of n picture pixels.
  long long ViewSpan(long long picturePixels) const;
  // View pixels per picture pixel (below 1 for a reduction).
  double Scale() const;

  // The origin (along one axis) at which view pixel viewPixel shows picture pixel
  // picturePixel: zooming about the pointer keeps the pixel under it.
  static int OriginKeeping(int zoom, int picturePixel, int viewPixel);

 private:
  int Factor() const { return zoom_ >= 1 ? zoom_ : -zoom_; }
  bool Magnifies() const { return zoom_ >= 1; }
  int zoom_, originX_, originY_;
};
