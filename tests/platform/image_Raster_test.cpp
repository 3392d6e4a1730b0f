// The raster drawing helper, pixel-exact on tiny pictures. Grids are written as the picture
// looks: the first line is the top row (row height - 1), '#' the ink, '.' untouched.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// Rows 0-1 and 3 a red ramp (6 per column, so 30 at column 5), row 2 a green wall that keeps
// row 3 apart from the seed's region.
XANPixelImage* Ramp() {
  XANPixelImage* image = Blank(12, 4);
  XANMMIHelperRGBA helper(image);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x) helper.Plot(x, y, y == 2 ? kPaper : 0xFF000000u | (6u * x));
  return image;
}

TEST(RasterTest, ToleranceWidensTheFilledRegionChannelByChannel) {
  const struct {
    int tolerance;
    bool similar;
    std::string grid;
  } cases[] = {
      {0, false, Rows({"????????????", "oooooooooooo", "?????#??????", "?????#??????"})},
      {-4, false, Rows({"????????????", "oooooooooooo", "?????#??????", "?????#??????"})},
      {10, false, Rows({"????????????", "oooooooooooo", "????###?????", "????###?????"})},
      {255, false, Rows({"############", "############", "############", "############"})},
      {0, true, Rows({"?????#??????", "oooooooooooo", "?????#??????", "?????#??????"})},
      {10, true, Rows({"????###?????", "oooooooooooo", "????###?????", "????###?????"})},
      {1000, true, Rows({"############", "############", "############", "############"})},
  };
  for (const auto& c : cases) {
    ImageRef image(Ramp());
    XANMMIHelperRGBA helper(image.get());
    if (c.similar)
      helper.FillSimilar(5, 1, kInk, c.tolerance);
    else
      helper.Fill(5, 1, kInk, c.tolerance);
    EXPECT_EQ(Grid(image.get(), kInk, kPaper), c.grid) << c.tolerance << " " << c.similar;
  }
  // The bound is per channel: alpha 10 away from the seed's is in, 11 away is out.
  ImageRef alpha(Blank(3, 1));
  XANMMIHelperRGBA a(alpha.get());
  a.Plot(0, 0, 0xF5000000u);
  a.Plot(1, 0, 0xFF000000u);
  a.Plot(2, 0, 0xF4000000u);
  a.Fill(1, 0, kInk, 10);
  EXPECT_EQ(Grid(alpha.get(), kInk), "##?\n");
}

// A paint within the tolerance of the seed still matches once painted: the fill must still end
// and cover the same region, also when the seed already has the paint.
TEST(RasterTest, ToleranceFillEndsWhenThePaintItselfMatches) {
  // 0x1E is the seed's own red, and so also that of column 5 in the row behind the wall.
  for (const unsigned int paint : {0xFF000020u, 0xFF00001Eu}) {
    ImageRef image(Ramp());
    XANMMIHelperRGBA helper(image.get());
    helper.Fill(5, 1, paint, 10);
    EXPECT_EQ(Grid(image.get(), paint, kPaper),
              Rows({paint == 0xFF00001Eu ? "?????#??????" : "????????????", "oooooooooooo",
                    "????###?????", "????###?????"}));
  }
}

// Against a plain breadth-first reference on random few-colour pictures, seeds at every edge,
// pictures one pixel wide or high: the same pixels, for every tolerance and for the similar
// fill.
TEST(RasterTest, FillsMatchAPlainReferenceOnRandomPictures) {
  const unsigned int palette[] = {0xFF000000u, 0xFF000008u, 0xFF000010u, 0x80000008u};
  std::uint32_t s = 12345;
  auto next = [&] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  };
  // The wider pictures hold runs of one colour long enough for the scans eight pixels at a
  // time, broken anywhere within such a block.
  const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {13, 9}, {31, 17}, {67, 11}, {100, 4}};
  for (const auto& size : sizes)
    for (int round = 0; round < 40; ++round) {
      const int w = size[0], h = size[1];
      ImageRef image(Blank(w, h));
      XANMMIHelperRGBA helper(image.get());
      unsigned int colour = palette[0];
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          if (w < 64 || next() % 12 == 0) colour = palette[next() % (round % 2 ? 2 : 4)];
          helper.Plot(x, y, colour);
        }
      const int sx = round % 3 == 0 ? 0 : round % 3 == 1 ? w - 1 : static_cast<int>(next() % w);
      const int sy = round % 5 == 0 ? h - 1 : static_cast<int>(next() % h);
      const int tolerance = static_cast<int>(next() % 3) * 8;
      const bool similar = round % 7 == 3;
      const unsigned int paint = round % 4 == 0 ? 0xFF000004u : kInk;

      std::vector<unsigned int> expect(static_cast<std::size_t>(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) expect[y * w + x] = PixelWord(image.get(), x, y);
      const unsigned int seed = expect[sy * w + sx];
      auto near = [&](unsigned int p) {
        for (int c = 0; c < 32; c += 8) {
          const int d = static_cast<int>(p >> c & 0xFF) - static_cast<int>(seed >> c & 0xFF);
          if (d > tolerance || -d > tolerance) return false;
        }
        return true;
      };
      std::vector<char> in(expect.size());
      if (similar) {
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = near(expect[i]);
      } else if (tolerance > 0 || seed != paint) {
        std::vector<int> queue{sy * w + sx};
        in[sy * w + sx] = 1;
        while (!queue.empty()) {
          const int i = queue.back();
          queue.pop_back();
          const int x = i % w, y = i / w;
          const int nx[] = {x - 1, x + 1, x, x}, ny[] = {y, y, y - 1, y + 1};
          for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
            const int j = ny[k] * w + nx[k];
            if (!in[j] && near(expect[j])) queue.push_back(j), in[j] = 1;
          }
        }
      }
      for (std::size_t i = 0; i < in.size(); ++i)
        if (in[i]) expect[i] = paint;

      if (similar)
        helper.FillSimilar(sx, sy, paint, tolerance);
      else
        helper.Fill(sx, sy, paint, tolerance);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          ASSERT_EQ(PixelWord(image.get(), x, y), expect[y * w + x])
              << w << "x" << h << " round " << round << " at " << x << "," << y;
    }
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
  helper.Fill(1, 1, kInk, 10);
  helper.FillSimilar(1, 1, kInk, 10);
  EXPECT_EQ(helper.Pick(1, 1), 0u);
  const unsigned char* p = rgb->GetPixelsToRead();
  for (std::size_t i = 0; i < rgb->GetByteCount(); ++i) ASSERT_EQ(p[i], 0);
  XANMMIHelperRGBA none(nullptr);
  none.Clear(kInk);
  none.Fill(0, 0, kInk);
  none.Fill(0, 0, kInk, 10);
  none.FillSimilar(0, 0, kInk, 0);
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

namespace {

// Drawing on a reduced view of a picture writes exactly the pixels the view would show of the
// picture drawn on: every call, every brush, shapes that run off the picture and off the view,
// at several steps and view origins, views that show only part of the picture.
TEST(RasterTest, DrawingOnAReducedViewShowsWhatDrawingOnThePictureWould) {
  const int w = 61, h = 47;
  using Draw = void (*)(XANMMIHelperRGBA&);
  const struct {
    const char* name;
    Draw draw;
  } calls[] = {
      {"lines",
       [](XANMMIHelperRGBA& g) {
         for (int brush = 0; brush <= XANMMIAirbrush; ++brush)
           g.Line(3 + brush, 2, 58 - 2 * brush, 44 - brush, kInk + static_cast<unsigned>(brush),
                  brush);
         g.Line(-20, 10, 80, 12, kInk, XANMMISquare3);
         g.Line(30, -9, 31, 60, kInk, XANMMILine6);
       }},
      {"brushes and dots",
       [](XANMMIHelperRGBA& g) {
         for (int brush = 0; brush <= XANMMIAirbrush; ++brush)
           g.Brush(4 * brush, 3 * brush, kInk, brush);
         g.Plot(0, 0, kInk);
         g.Plot(60, 46, kInk);
       }},
      {"rectangles",
       [](XANMMIHelperRGBA& g) {
         XANMMIRectangle2DP r;
         r.x0 = 50, r.y0 = 40, r.x1 = 2, r.y1 = -3, r.color = kInk;
         g.Draw(r);
         r.x0 = 10, r.y0 = 10, r.x1 = 70, r.y1 = 30, r.filled = 1;
         g.Draw(r);
       }},
      {"ellipses",
       [](XANMMIHelperRGBA& g) {
         g.Ellipse(30, 23, 25, 18, kInk, 0);
         g.Ellipse(5, 40, 12, 9, kInk, 1);
         g.Ellipse(40, 10, 0, 7, kInk, 0);
       }},
      {"clear", [](XANMMIHelperRGBA& g) { g.Clear(kInk); }},
  };
  const struct {
    int x0, y0, step, viewW, viewH;
  } views[] = {{0, 0, 2, 30, 23}, {0, 0, 3, 20, 15}, {5, 3, 4, 14, 11}, {7, 2, 10, 5, 4},
               {10, 9, 3, 9, 6},  {0, 0, 1, 61, 47}, {4, 4, 1, 20, 30}};
  for (const auto& v : views) {
    for (const auto& c : calls) {
      SCOPED_TRACE(std::string(c.name) + " step " + std::to_string(v.step) + " from " +
                   std::to_string(v.x0) + "," + std::to_string(v.y0));
      ImageRef picture(Blank(w, h));
      XANMMIHelperRGBA(picture.get()).Clear(kPaper);
      ImageRef view(Blank(v.viewW, v.viewH));
      XANMMIHelperRGBA(view.get()).Clear(kPaper);
      XANMMIHelperRGBA onPicture(picture.get());
      c.draw(onPicture);
      XANMMIHelperRGBA onView(view.get(), w, h, v.x0, v.y0, v.step);
      c.draw(onView);
      for (int j = 0; j < v.viewH; ++j)
        for (int i = 0; i < v.viewW; ++i) {
          const int x = v.x0 + i * v.step, y = v.y0 + j * v.step;
          const unsigned int want =
              x < w && y < h ? XANMMIHelperRGBA(picture.get()).Pick(x, y) : kPaper;
          ASSERT_EQ(XANMMIHelperRGBA(view.get()).Pick(i, j), want)
              << "view pixel " << i << "," << j;
        }
    }
  }
  // What needs the whole picture does nothing on a view.
  ImageRef view(Blank(4, 4));
  XANMMIHelperRGBA onView(view.get(), 40, 40, 0, 0, 10);
  onView.Fill(0, 0, kInk);
  onView.FillSimilar(0, 0, kInk, 255);
  EXPECT_EQ(XANMMIHelperRGBA(view.get()).Pick(0, 0), 0u);
  EXPECT_EQ(onView.Pick(0, 0), 0u);
}

}  // namespace
