/*
 * Converts positions and lengths between view and picture, using the zoom's absolute value as an
 * integer factor and its sign to choose between multiplying and dividing. The integer methods
 * count whole pixels, while the floating-point pair shares Scale and keeps fractions.
 */
#include "viewing/XANMMediaImageZoomMapping.h"

void XANMMediaImageZoomMapping::ViewToPicture(int vx, int vy, int& x, int& y) const {
  // Integer division truncated toward zero, as the drawing tools have always counted.
  const int f = Factor();
  // With origin 10, view pixel 7 shows picture pixel 10 + 7/4 = 11 at zoom 4, and 10 + 7*3 = 31 at
  // zoom -3.
  if (Magnifies()) {
    x = vx / f + originX_;
    y = vy / f + originY_;
  } else {
    x = originX_ + vx * f;
    y = originY_ + vy * f;
  }
}

void XANMMediaImageZoomMapping::ViewToPicture(double vx, double vy, double& x, double& y) const {
  const double s = Scale();
  x = originX_ + vx / s;
  y = originY_ + vy / s;
}

void XANMMediaImageZoomMapping::PictureToView(double x, double y, double& vx, double& vy) const {
  const double s = Scale();
  vx = (x - originX_) * s;
  vy = (y - originY_) * s;
}

void XANMMediaImageZoomMapping::PixelCentre(int x, int y, double& vx, double& vy) const {
  const int f = Factor();
  if (Magnifies()) {
    // At zoom 4 and origin 10, pixel 12 gives 2*4 + 0.5 = 8.5.
    vx = static_cast<double>(x - originX_) * f + 0.5;
    vy = static_cast<double>(y - originY_) * f + 0.5;
  } else {
    // The view pixel whose sample it is: whole view pixels.
    // NOLINTBEGIN(bugprone-integer-division): the division truncates to whole view pixels
    vx = f > 0 ? static_cast<double>((x - originX_) / f) + 0.5 : 0.5;
    vy = f > 0 ? static_cast<double>((y - originY_) / f) + 0.5 : 0.5;
    // NOLINTEND(bugprone-integer-division)
  }
}

int XANMMediaImageZoomMapping::PictureSpan(int viewPixels) const {
  const int f = Factor();
  // Ten view pixels span 2 picture pixels at zoom 4 and 30 at zoom -3.
  return Magnifies() ? viewPixels / f : viewPixels * f;
}

long long XANMMediaImageZoomMapping::ViewSpan(long long picturePixels) const {
  const int f = Factor();
  if (Magnifies()) return picturePixels * f;
  return f > 0 ? picturePixels / f : 0;
}

double XANMMediaImageZoomMapping::Scale() const {
  const int f = Factor();
  if (Magnifies()) return f;
  // A zero factor yields 1.0, so callers can divide by the scale.
  return f > 0 ? 1.0 / f : 1.0;
}

int XANMMediaImageZoomMapping::OriginKeeping(int zoom, int picturePixel, int viewPixel) {
  // With origin 0 the result is the pixel's offset from the origin: at zoom 4, view pixel 9 has
  // offset 2, so keeping picture pixel 50 there needs origin 48.
  const XANMMediaImageZoomMapping m(zoom);
  int x = 0, y = 0;
  m.ViewToPicture(viewPixel, 0, x, y);
  return picturePixel - x;
}
