// The raster drawing helper, pixel-exact on tiny pictures. Grids are written as the picture
// looks: the first line is the top row (row height - 1), '#' the ink, '.' untouched.

#include <gtest/gtest.h>

#include <string>

#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANPixelImage.h"
#include "tests/platform/image_TestPictures.h"

namespace {

constexpr unsigned int kInk = 0xFF0000FFu;    // opaque red
constexpr unsigned int kPaper = 0xFF00FF00u;  // opaque green

XANPixelImage* Blank(int w, int h) { return XANPixelImage::Create(w, h, XANPixelImage::kRGBA); }

TEST(RasterTest, PlotClearAndPickUseTheColourWordByteOrder) {
  ImageRef image(Blank(3, 2));
  XANMMIHelperRGBA helper(image.get());
  helper.Clear(kPaper);
  helper.Plot(2, 1, 0x44332211u);
  const unsigned char* top = image->GetPixelsToRead() + (1 * 3 + 2) * 4;
  EXPECT_EQ(top[0], 0x11);
  EXPECT_EQ(top[1], 0x22);
  EXPECT_EQ(top[2], 0x33);
  EXPECT_EQ(top[3], 0x44);
  EXPECT_EQ(helper.Pick(2, 1), 0x44332211u);
  EXPECT_EQ(helper.Pick(0, 0), kPaper);
  EXPECT_EQ(helper.Pick(3, 0), 0u);
  EXPECT_EQ(helper.Pick(-1, 0), 0u);
}

TEST(RasterTest, EachBrushHasItsFootprint) {
  const struct {
    int brush;
    std::string grid;
  } cases[] = {
      {XANMMIPoint1,
       Rows({".......", ".......", ".......", "...#...", ".......", ".......", "......."})},
      {XANMMIPoint2,
       Rows({".......", ".......", "...#...", "..###..", "...#...", ".......", "......."})},
      {XANMMIPoint3,
       Rows({".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."})},
      {XANMMISquare1,
       Rows({".......", ".......", "...##..", "...##..", ".......", ".......", "......."})},
      {XANMMISquare2,
       Rows({".......", ".......", "..###..", "..###..", "..###..", ".......", "......."})},
      {XANMMISquare3,
       Rows({".......", ".#####.", ".#####.", ".#####.", ".#####.", ".#####.", "......."})},
      {XANMMILine1,
       Rows({".......", ".......", "....#..", "...#...", "..#....", ".......", "......."})},
      {XANMMILine2,
       Rows({".......", ".....#.", "....#..", "...#...", "..#....", ".#.....", "......."})},
      {XANMMILine3,
       Rows({".......", ".......", "..#....", "...#...", "....#..", ".......", "......."})},
      {XANMMILine4,
       Rows({".......", ".#.....", "..#....", "...#...", "....#..", ".....#.", "......."})},
      {XANMMILine5,
       Rows({"......#", ".....#.", "....#..", "...#...", "..#....", ".#.....", "#......"})},
      {XANMMILine6,
       Rows({"#......", ".#.....", "..#....", "...#...", "....#..", ".....#.", "......#"})},
      {99, Rows({".......", ".......", ".......", "...#...", ".......", ".......", "......."})},
  };
  for (const auto& c : cases) {
    ImageRef image(Blank(7, 7));
    XANMMIHelperRGBA(image.get()).Brush(3, 3, kInk, c.brush);
    EXPECT_EQ(Grid(image.get(), kInk), c.grid) << "brush " << c.brush;
  }
}

TEST(RasterTest, LinesIncludeBothEndsInEveryOctant) {
  const std::string shallow = Rows({".....##", "..###..", "##....."});
  const std::string steep = Rows({"..#", "..#", ".#.", ".#.", ".#.", "#..", "#.."});
  const struct {
    int w, h, x0, y0, x1, y1;
    std::string grid;
  } cases[] = {
      {7, 3, 0, 0, 6, 2, shallow},
      {3, 7, 0, 0, 2, 6, steep},
      {7, 3, 6, 0, 0, 2, Rows({"##.....", "..###..", ".....##"})},
      {5, 1, 4, 0, 0, 0, Rows({"#####"})},
      {1, 4, 0, 3, 0, 0, Rows({"#", "#", "#", "#"})},
      {4, 4, 0, 0, 3, 3, Rows({"...#", "..#.", ".#..", "#..."})},
      {3, 3, 1, 1, 1, 1, Rows({"...", ".#.", "..."})},
  };
  for (const auto& c : cases) {
    ImageRef image(Blank(c.w, c.h));
    XANMMIHelperRGBA(image.get()).Line(c.x0, c.y0, c.x1, c.y1, kInk, XANMMIPoint1);
    EXPECT_EQ(Grid(image.get(), kInk), c.grid)
        << "(" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1 << ")";
  }
  // Reversed, the shallow line still covers both end points and one pixel per column.
  ImageRef back(Blank(7, 3));
  XANMMIHelperRGBA(back.get()).Line(6, 2, 0, 0, kInk, XANMMIPoint1);
  EXPECT_EQ(PixelWord(back.get(), 0, 0), kInk);
  EXPECT_EQ(PixelWord(back.get(), 6, 2), kInk);
  for (int x = 0; x < 7; ++x) {
    int ink = 0;
    for (int y = 0; y < 3; ++y) ink += PixelWord(back.get(), x, y) == kInk;
    EXPECT_EQ(ink, 1) << "column " << x;
  }
}

TEST(RasterTest, LinesAreStampedWithTheBrush) {
  ImageRef image(Blank(6, 4));
  XANMMIHelperRGBA(image.get()).Line(1, 1, 3, 1, kInk, XANMMISquare1);
  EXPECT_EQ(Grid(image.get(), kInk), Rows({"......", ".####.", ".####.", "......"}));
}

// Everything is clipped at all four edges, with negative and far-away coordinates alike.
TEST(RasterTest, DrawingIsClippedAtEveryEdge) {
  ImageRef image(Blank(5, 4));
  XANMMIHelperRGBA helper(image.get());
  helper.Brush(-1, -1, kInk, XANMMISquare2);  // only (0, 0) is inside
  helper.Brush(5, 4, kInk, XANMMISquare2);    // only (4, 3)
  helper.Brush(-2, 2, kInk, XANMMIPoint1);    // nothing
  helper.Plot(5, 0, kInk);
  helper.Plot(0, -1, kInk);
  EXPECT_EQ(Grid(image.get(), kInk), Rows({"....#", ".....", ".....", "#...."}));

  ImageRef lines(Blank(5, 4));
  XANMMIHelperRGBA l(lines.get());
  l.Line(-2000000000, 1, 2000000000, 1, kInk, XANMMIPoint1);  // across, far beyond both sides
  l.Line(2, -7, 2, 40, kInk, XANMMIPoint1);                   // bottom to top
  l.Line(-10, -10, -1, 20, kInk, XANMMIPoint3);               // wholly left of the picture
  EXPECT_EQ(Grid(lines.get(), kInk), Rows({"..#..", "..#..", "#####", "..#.."}));

  ImageRef shapes(Blank(5, 4));
  XANMMIHelperRGBA s(shapes.get());
  XANMMIRectangle2DP r;
  r.x0 = -3;
  r.y0 = 1;
  r.x1 = 2;
  r.y1 = 9;
  r.color = kInk;  // left and top edges outside
  s.Draw(r);
  s.Ellipse(4, 0, 1, 1, kInk, 1);  // a plus centred on the bottom-right corner
  EXPECT_EQ(Grid(shapes.get(), kInk), Rows({"..#..", "..#..", "###.#", "...##"}));
}

TEST(RasterTest, RectangleCornersInAnyOrderAndTruncatedTowardZero) {
  const std::string outline = Rows({".....", ".####", ".#..#", ".####"});
  const double corners[4][4] = {{1, 0, 4, 2}, {4, 2, 1, 0}, {1, 2, 4, 0}, {4, 0, 1, 2}};
  for (const auto& c : corners) {
    ImageRef image(Blank(5, 4));
    XANMMIRectangle2DP r;
    r.x0 = c[0];
    r.y0 = c[1];
    r.x1 = c[2];
    r.y1 = c[3];
    r.color = kInk;
    XANMMIHelperRGBA(image.get()).Draw(r);
    EXPECT_EQ(Grid(image.get(), kInk), outline)
        << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
  }
  ImageRef filled(Blank(4, 3));
  XANMMIRectangle2DP r;
  r.x0 = 2.9;
  r.y0 = 1.99;
  r.x1 = -0.7;
  r.y1 = 0.2;
  r.color = kInk;
  r.filled = 1;  // (0, 0)-(2, 1)
  XANMMIHelperRGBA(filled.get()).Draw(r);
  EXPECT_EQ(Grid(filled.get(), kInk), Rows({"....", "###.", "###."}));
  ImageRef dot(Blank(3, 3));
  r.x0 = r.x1 = 1;
  r.y0 = r.y1 = 1;
  r.filled = 0;
  XANMMIHelperRGBA(dot.get()).Draw(r);
  EXPECT_EQ(Grid(dot.get(), kInk), Rows({"...", ".#.", "..."}));
}

TEST(RasterTest, EllipsesAreSymmetricAboutTheirCentre) {
  // What a drag from (0, 0) to (5, 3) gives: centre (2, 1), half-sizes 2 and 1.
  const struct {
    int w, h, cx, cy, rx, ry, filled;
    std::string grid;
  } cases[] = {
      {5, 3, 2, 1, 2, 1, 0, Rows({".###.", "#...#", ".###."})},
      {5, 3, 2, 1, 2, 1, 1, Rows({".###.", "#####", ".###."})},
      {5, 5, 2, 2, 2, 2, 0, Rows({".###.", "#...#", "#...#", "#...#", ".###."})},
      {3, 3, 1, 1, 0, 0, 0, Rows({"...", ".#.", "..."})},
      {3, 5, 1, 2, 0, 2, 0, Rows({".#.", ".#.", ".#.", ".#.", ".#."})},
      {3, 3, 1, 1, -1, 1, 1, Rows({"...", "...", "..."})},
  };
  for (const auto& c : cases) {
    ImageRef image(Blank(c.w, c.h));
    XANMMIHelperRGBA(image.get()).Ellipse(c.cx, c.cy, c.rx, c.ry, kInk, c.filled);
    EXPECT_EQ(Grid(image.get(), kInk), c.grid) << c.rx << "x" << c.ry << " filled " << c.filled;
  }
  // Larger shapes: mirror-symmetric both ways, a circle also about its diagonal, and the
  // outline lies within the filled shape.
  for (int filled = 0; filled < 2; ++filled) {
    ImageRef e(Blank(21, 15));
    XANMMIHelperRGBA(e.get()).Ellipse(10, 7, 9, 6, kInk, filled);
    ImageRef c(Blank(15, 15));
    XANMMIHelperRGBA(c.get()).Ellipse(7, 7, 7, 7, kInk, filled);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 21; ++x) {
        ASSERT_EQ(PixelWord(e.get(), x, y), PixelWord(e.get(), 20 - x, y));
        ASSERT_EQ(PixelWord(e.get(), x, y), PixelWord(e.get(), x, 14 - y));
        if (x < 15) {
          ASSERT_EQ(PixelWord(c.get(), x, y), PixelWord(c.get(), y, x));
        }
      }
    EXPECT_EQ(PixelWord(e.get(), 1, 7), kInk);
    EXPECT_EQ(PixelWord(e.get(), 10, 13), kInk);
    EXPECT_EQ(PixelWord(e.get(), 10, 14), 0u);
    EXPECT_EQ(PixelWord(e.get(), 10, 7), filled ? kInk : 0u);
  }
}

// The seed's region, 4-connected and of exactly the seed's colour, and nothing else: the
// diagonal wall holds, and a colour that differs only in alpha is a border too.
TEST(RasterTest, FloodFillStaysInsideFourConnectedRegionOfExactColour) {
  ImageRef image(Blank(6, 5));
  XANMMIHelperRGBA helper(image.get());
  for (int i = 0; i < 5; ++i) helper.Plot(i, i, kPaper);  // diagonal wall from (0,0) to (4,4)
  helper.Plot(5, 0, 0x01000000u);                         // transparent black, alpha 1
  helper.Fill(4, 0, kInk);
  EXPECT_EQ(Grid(image.get(), kInk, kPaper),
            Rows({"....o#", "...o##", "..o###", ".o####", "o####?"}));
  helper.Fill(1, 1, kInk);  // filling the wall itself: every wall pixel touches only diagonally
  EXPECT_EQ(PixelWord(image.get(), 1, 1), kInk);
  EXPECT_EQ(PixelWord(image.get(), 2, 2), kPaper);
  helper.Fill(9, 0, kPaper);  // seed outside: nothing
  helper.Fill(4, 0, kInk);    // already that colour: nothing
  EXPECT_EQ(PixelWord(image.get(), 0, 4), 0u);
}

TEST(RasterTest, FloodFillOfALargeMazeNeedsNoRecursion) {
  const int n = 401;
  ImageRef image(Blank(n, n));
  XANMMIHelperRGBA helper(image.get());
  // Serpentine walls: every other column is a wall open alternately at the top or bottom, so
  // the free region is one long snake.
  for (int x = 1; x < n; x += 2)
    for (int y = 0; y < n; ++y)
      if (y != ((x / 2) % 2 ? 0 : n - 1)) helper.Plot(x, y, kPaper);
  helper.Fill(0, 0, kInk);
  EXPECT_EQ(PixelWord(image.get(), n - 1, n / 2), kInk);
  EXPECT_EQ(PixelWord(image.get(), 1, 5), kPaper);
  long filled = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) filled += PixelWord(image.get(), x, y) == kInk;
  EXPECT_EQ(filled, 201L * n + 200L);
}

TEST(RasterTest, TheAirbrushSpraysTheSameDropsForTheSameStamp) {
  ImageRef a(Blank(20, 20)), b(Blank(20, 20)), moved(Blank(20, 20));
  XANMMIHelperRGBA(a.get()).Brush(9, 9, kInk, XANMMIAirbrush);
  XANMMIHelperRGBA(b.get()).Brush(9, 9, kInk, XANMMIAirbrush);
  XANMMIHelperRGBA(moved.get()).Brush(10, 9, kInk, XANMMIAirbrush);
  EXPECT_EQ(Grid(a.get(), kInk), Grid(b.get(), kInk));
  int drops = 0, same = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      if (PixelWord(a.get(), x, y) != kInk) continue;
      ++drops;
      EXPECT_LE((x - 9) * (x - 9) + (y - 9) * (y - 9), 36) << x << "," << y;
      same += x + 1 < 20 && PixelWord(moved.get(), x + 1, y) == kInk;
    }
  EXPECT_GT(drops, 12);
  EXPECT_LE(drops, 24);
  EXPECT_LT(same, drops) << "another position sprays another pattern";
}

TEST(RasterTest, OnlyRgbaPicturesAreDrawn) {
  ImageRef rgb(XANPixelImage::Create(3, 3, XANPixelImage::kRGB));
  XANMMIHelperRGBA helper(rgb.get());
  helper.Clear(kInk);
  helper.Line(0, 0, 2, 2, kInk, XANMMISquare3);
  helper.Fill(1, 1, kInk);
  EXPECT_EQ(helper.Pick(1, 1), 0u);
  const unsigned char* p = rgb->GetPixelsToRead();
  for (std::size_t i = 0; i < rgb->GetByteCount(); ++i) ASSERT_EQ(p[i], 0);
  XANMMIHelperRGBA none(nullptr);
  none.Clear(kInk);
  none.Fill(0, 0, kInk);
  EXPECT_EQ(none.Pick(0, 0), 0u);
}

// A helper kept across the cutting of a sub-image (the viewer showing the picture between two
// strokes) must not draw into the sub-image.
TEST(RasterTest, DrawingAfterASubImageWasCutLeavesTheSubImageAlone) {
  ImageRef image(Blank(4, 4));
  XANMMIHelperRGBA helper(image.get());
  helper.Plot(0, 0, kInk);
  ImageRef shown(image->CreateSubImage(0, 0, 4, 4));
  helper.Plot(1, 1, kInk);
  EXPECT_EQ(PixelWord(shown.get(), 1, 1), 0u);
  EXPECT_EQ(PixelWord(image.get(), 1, 1), kInk);
  EXPECT_EQ(PixelWord(shown.get(), 0, 0), kInk);
}

}  // namespace
