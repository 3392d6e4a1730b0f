#pragma once
// Pictures of the platform as Qt images. A platform picture keeps row 0 at the bottom; a
// QImage keeps it at the top: the rows are flipped on the way.

#include <QImage>

class XANPixelImage;

class XANQtPixels {
 public:
  // An upright RGBA copy of the picture (any format); a null image for a null or empty one.
  static QImage ToImage(const XANPixelImage* picture);
};
