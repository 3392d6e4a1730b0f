#pragma once
// Geometry of pixel pictures: mirror and flip a rectangle in place, rotate a picture by a
// quarter turn, copy one picture into another and fill a rectangle. Rectangles are
// [x0, x1) × [y0, y1) in picture pixels (row 0 the bottom row) and are clipped to the
// picture; nothing outside them is touched. A rotated picture over the picture budget is not
// made (null), as for a failed allocation, and its source is left as it was.

class XANPixelImage;

class XANPixelGeometry {
 public:
  // Left and right exchanged within the rectangle.
  static void Mirror(XANPixelImage& picture, int x0, int y0, int x1, int y1);
  // Top and bottom exchanged within the rectangle.
  static void Flip(XANPixelImage& picture, int x0, int y0, int x1, int y1);
  // A new picture, the source turned a quarter turn as the user sees it: clockwise the top
  // left corner goes to the top right. W × H gives H × W. Null for an empty source, over the
  // budget or when the allocation fails.
  static XANPixelImage* Rotate(const XANPixelImage& picture, bool clockwise);
  // The source's pixels replace the target's from (x, y) on (the source's bottom-left
  // corner there), clipped to the target; alpha is copied, not blended. Both must have the
  // same format; otherwise nothing.
  static void Copy(XANPixelImage& target, const XANPixelImage& source, int x, int y);
  // The rectangle's pixels of source replace the same pixels of target, clipped to both; the
  // pictures must have the same format.
  static void CopyRegion(XANPixelImage& target, const XANPixelImage& source, int x0, int y0, int x1,
                         int y1);
  // Every pixel of the rectangle of an RGBA picture becomes the colour word (red in the low
  // byte); other formats: nothing.
  static void Fill(XANPixelImage& picture, int x0, int y0, int x1, int y1, unsigned int colour);
  // Clips [x0, x1) × [y0, y1) to a width × height picture; false when nothing is left.
  static bool Clip(int width, int height, int& x0, int& y0, int& x1, int& y1);
};
