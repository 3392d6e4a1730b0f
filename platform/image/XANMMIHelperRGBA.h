#pragma once
// The raster drawing helper: built on an RGBA picture (format 3) for one drawing operation;
// every call draws into that picture and ignores what falls outside it. On a picture of any
// other format nothing is drawn and Pick answers 0.
//
// Colour words: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31 (bytes r, g, b, a in
// memory). Pixels are written, not blended. Coordinates are picture pixels, row 0 at the
// bottom.
//
// Brush shapes (XANMMIBrush), footprints relative to the pointed pixel:
//   0 Point1  one pixel
//   1 Point2  a round dot of diameter 3 (a plus: the pixel and its 4 neighbours)
//   2 Point3  a round dot of diameter 5 (the 5 × 5 square without its 4 corners)
//   3 Square1 2 × 2 (pixel, right, up, up-right)   4 Square2 3 × 3   5 Square3 5 × 5
//   6 Line1   3-pixel nib slanted "/" (dx = dy, -1..1)   7 Line2  5-pixel "/" (-2..2)
//   8 Line3   3-pixel nib slanted "\" (dx = -dy, -1..1)   9 Line4  5-pixel "\" (-2..2)
//  10 Line5   7-pixel "/" (-3..3)   11 Line6  7-pixel "\" (-3..3)
//  12         airbrush: 24 drops sprayed at random within a radius of 6 (two may land on
//             the same pixel), from a generator seeded by the stamp position, so the same
//             stamp gives the same pixels
// Any other value draws like Point1.

enum XANMMIBrush {
  XANMMIPoint1 = 0,
  XANMMIPoint2,
  XANMMIPoint3,
  XANMMISquare1,
  XANMMISquare2,
  XANMMISquare3,
  XANMMILine1,
  XANMMILine2,
  XANMMILine3,
  XANMMILine4,
  XANMMILine5,
  XANMMILine6,
  XANMMIAirbrush = 12
};

// The rectangle record taken by Draw. Corners in any order; the rectangle covers the pixels
// from min to max corner inclusive (coordinates truncated toward zero).
struct XANMMIRectangle2DP {
  int leading = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  unsigned int color = 0;
  int filled = 0;
};

class XANPixelImage;

class XANMMIHelperRGBA {
 public:
  explicit XANMMIHelperRGBA(XANPixelImage* image);
  // For a reduced view of a width × height picture, whose pixel (i, j) shows the picture's
  // pixel (x0 + i·step, y0 + j·step): every drawing call draws as on that picture but writes
  // only the pixels the view shows, into view (RGBA), so that the view shows what it would show
  // of the picture drawn on, at a cost in proportion to the view's pixels. Fill, FillSimilar and
  // Pick need the whole picture: they do nothing here (Pick answers 0). A step below 1 is 1.
  XANMMIHelperRGBA(XANPixelImage* view, int width, int height, int x0, int y0, int step);
  XANMMIHelperRGBA(const XANMMIHelperRGBA&) = delete;
  XANMMIHelperRGBA& operator=(const XANMMIHelperRGBA&) = delete;

  void Clear(unsigned int color);
  void Plot(int x, int y, unsigned int color);
  void Brush(int x, int y, unsigned int color, int brush);
  // A line from (x0, y0) to (x1, y1) (Bresenham, both end points included: one pixel per step
  // along the longer axis, the other coordinate rounded half up from the start) with the brush
  // stamped at every pixel of it. Only the part near the picture is walked, so far-away end
  // points cost nothing.
  void Line(int x0, int y0, int x1, int y1, unsigned int color, int brush);
  // An ellipse of half-width rx and half-height ry about (cx, cy). Inside are the pixels
  // (x, y) relative to the centre with x²/(rx(rx+1)) + y²/(ry(ry+1)) < 1 (for a circle
  // x² + y² < r² + r); filled draws them all, the outline those with a 4-neighbour outside
  // (one pixel wide, mirror-symmetric about both axes through the centre, and about the
  // diagonals for a circle). A zero half-size gives a straight segment (rx = ry = 0 one pixel);
  // a negative one draws nothing.
  void Ellipse(int cx, int cy, int rx, int ry, unsigned int color, int filled);
  void Draw(const XANMMIRectangle2DP& rectangle);
  // Scanline flood fill: every pixel 4-connected to the seed with exactly the seed's colour
  // (all four bytes) becomes `color`. Nothing when the seed is outside or already that colour.
  void Fill(int x, int y, unsigned int color);
  // The same with a tolerance: a pixel joins the 4-connected region when each of its four
  // channels is within `tolerance` of the seed's (0 or less is the exact fill above, 255 or
  // more takes every pixel connected to the seed). With a tolerance the region is filled even
  // when the seed already has `color`.
  void Fill(int x, int y, unsigned int color, int tolerance);
  // Every pixel of the picture within `tolerance` of the seed's colour (each channel, as for
  // Fill), connected or not, becomes `color`. Nothing when the seed is outside.
  void FillSimilar(int x, int y, unsigned int color, int tolerance);
  // Colour word at (x, y); 0 outside the picture.
  unsigned int Pick(int x, int y) const;

 private:
  unsigned char* Pixels();  // the write buffer for this call, null when nothing can be drawn
  void Put(int x, int y, unsigned int color);
  void Span(long long x0, long long x1, long long y, unsigned int color);
  void Stamp(int x, int y, unsigned int color, int brush);
  // For a reduced view: the picture's pixel (x, y) (inside the picture) as the view's, or null
  // when the view does not show it.
  unsigned char* ViewPixel(long long x, long long y) const;
  // For a reduced view: whether some picture coordinate in [a, b] is shown along an axis whose
  // shown coordinates are origin + k·step.
  bool Shown(long long a, long long b, long long origin) const;

  XANPixelImage* image_;
  unsigned char* pixels_ = nullptr;
  int width_ = 0, height_ = 0;  // the picture drawn on
  // A reduced view: the target is viewW_ × viewH_, showing every step_-th pixel from
  // (originX_, originY_).
  bool view_ = false;
  int step_ = 1;
  long long originX_ = 0, originY_ = 0;
  int viewW_ = 0, viewH_ = 0;
};
