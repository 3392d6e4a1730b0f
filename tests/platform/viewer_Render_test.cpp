// What a 2D viewer shows: rectangles, segments, polylines and pixel pictures in its
// framebuffer, with the colour map, the drawing order, the model-to-pixel mapping, the
// background and clipping.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/base/XANSystem.h"
#include "platform/viewer/XANRender.h"
#include "tests/platform/viewer_TestSupport.h"

using namespace viewertest;

namespace {

// A viewer with a black background, red at colour index 1, green at 2, blue at 3.
class ViewerRender : public ::testing::Test {
 protected:
  // Allocates without deleting an earlier viewer, so a test that wants another size deletes
  // viewer_ first and then calls this again. Until ReframeOn is called, one model unit is one
  // pixel, which is what the small pictures in most tests rely on.
  void Init(int w, int h) {
    viewer_ = new XANViz2DViewer("View", w, h);
    viewer_->SetBackgroundColor(0, 0, 0);
    viewer_->SetColorMap(1, 255, 0, 0);
    viewer_->SetColorMap(2, 0, 255, 0);
    viewer_->SetColorMap(3, 0, 0, 255);
  }
  // The text pictures below are written for this size: 12 characters a line, 10 lines, with the
  // last line being pixel row 0.
  void SetUp() override { Init(12, 10); }
  // Runs before the fixture's members are destroyed, so the viewer goes first and the
  // representations in reps_ follow it.
  void TearDown() override { delete viewer_; }
  const XANPixelImage* Frame() const { return viewer_->GetFramebuffer(); }
  // The letters stand for the four exact opaque colours of the fixture's map. Tests that expect
  // blended greys or white call Picture themselves with a longer list.
  std::string Shown() const {
    return Picture(Frame(), {{kBlack, '.'}, {kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}});
  }
  // reps_ keeps ownership and the viewer only shows the representation. The returned pointer is
  // for RemoveRep, after which the object still lives until the fixture ends.
  XAN2DCustomRep* Add(XANGraphicPrimitive* gp, int colour, unsigned int opacity = 0xff) {
    XAN2DCustomRep* rep = reps_.Make(gp, Ink(colour, opacity));
    viewer_->AddRep(rep);
    return rep;
  }

  Reps reps_;
  XANViz2DViewer* viewer_ = nullptr;
};

// The last constructor argument selects filled (1) or outline (0). The fill from 2 to 6 lights
// columns 2 to 5, whose centres are 2.5 to 5.5. The outline of 7 to 11 by 1 to 6 lights columns 7
// and 10 and rows 1 and 5, so it stays within the pixels a fill of the same corners would cover.
TEST_F(ViewerRender, RectanglesFillThePixelsWhoseCentresLieInsideAndOutlineTheirBoundary) {
  Add(new XAN2DRectangleGP(2, 2, 6, 5, 1), 1);
  Add(new XAN2DRectangleGP(11, 6, 7, 1, 0), 3);  // corners in any order, outline only
  viewer_->Draw();
  EXPECT_EQ(Shown(), Art(R"(
      ............
      ............
      ............
      ............
      .......bbbb.
      ..rrrr.b..b.
      ..rrrr.b..b.
      ..rrrr.b..b.
      .......bbbb.
      ............
      )"));
}

// The green strip from 8.6 to 9.4 narrowly misses the centres of columns 8 and 9, at 8.5 and 9.5,
// so a rule based on touched pixels or on rounding outwards would show up here.
TEST_F(ViewerRender, FractionalCornersFollowThePixelCentres) {
  // Centres 5.5 in x; 4.5, 5.5 and 6.5 in y lie inside (4.6, 4.4)-(6.4, 6.6).
  Add(new XAN2DRectangleGP(4.6f, 4.4f, 6.4f, 6.6f, 1), 1);
  // Too thin to contain any centre: nothing at all.
  Add(new XAN2DRectangleGP(8.6f, 1.0f, 9.4f, 8.0f, 1), 2);
  viewer_->Draw();
  EXPECT_EQ(Shown(), Art(R"(
      ............
      ............
      ............
      .....r......
      .....r......
      .....r......
      ............
      ............
      ............
      ............
      )"));
}

TEST_F(ViewerRender, PaletteSwatchesAreExactSquaresWithTheirEdgesAndOutline) {
  // The drawing-colours layout: a 76 × 40 viewer, one unit one pixel, 32-pixel swatches.
  delete viewer_;
  // The fixture's 12 by 10 viewer is too small for the layout. Nothing has been added yet, so no
  // representation has to be moved across.
  Init(76, 40);
  viewer_->ReframeOn(0, 76, 0, 40);
  Add(new XAN2DRectangleGP(4, 4, 36, 36, 1), 1);
  Add(new XAN2DRectangleGP(40, 4, 72, 36, 1), 2);
  // Goes up the left side of the green swatch and then right along its top. Line points light the
  // pixel they fall in, so this paints column 40 and row 36, while the green fill ends at row 35.
  const float shadow[] = {40, 4, 40, 36, 72, 36};
  Add(new XAN2DPolylineGP(shadow, 3, 1), 3);
  // As an outline from 3 to 37 it lights pixels 3 and 36 on each axis, directly beside the red
  // fill of 4 to 35. That is why 36 is expected blue and 37 black.
  Add(new XAN2DRectangleGP(3, 3, 37, 37, 0), 3);  // selection: one pixel outside swatch 0
  viewer_->Draw();
  const XANPixelImage* f = Frame();
  // Each probe sits on an edge or one pixel to either side of it, so a shift of a single pixel
  // fails. Green is probed from column 41, because the shadow is added later and covers column 40.
  const struct {
    int x, y;
    unsigned int colour;
  } cases[] = {{4, 4, kRed},
               {35, 35, kRed},
               {20, 20, kRed},
               {36, 20, kBlue},
               {3, 20, kBlue},
               {20, 36, kBlue},
               {20, 3, kBlue},
               {37, 20, kBlack},
               {2, 20, kBlack},
               {41, 4, kGreen},
               {71, 35, kGreen},
               {72, 20, kBlack},
               {41, 3, kBlack},
               // The shadow edge: the swatch's left column and the row above it.
               {40, 4, kBlue},
               {40, 35, kBlue},
               {40, 36, kBlue},
               {72, 36, kBlue},
               {56, 36, kBlue},
               {56, 37, kBlack},
               {39, 20, kBlack}};
  for (const auto& c : cases) {
    EXPECT_EQ(Pixel(f, c.x, c.y), c.colour) << "pixel " << c.x << ", " << c.y;
  }
}

TEST_F(ViewerRender, SegmentsLightBothEndPixelsAndTheBresenhamLineBetween) {
  // Coordinates are truncated to the pixel that contains them: x 10.9 and 10.2 both fall in column
  // 10, and y 8.5 in row 8. The sloped case steps up where the exact height passes one half: at x
  // = 1 it is 0.33 and stays in row 0, at x = 2 it is 0.67 and moves to row 1.
  const struct {
    float x0, y0, x1, y1;
    const char* name;
    std::string shown;
  } cases[] = {
      {1, 2, 8, 2, "horizontal", Art(R"(
          ............
          ............
          ............
          ............
          ............
          ............
          ............
          .rrrrrrrr...
          ............
          ............
          )")},
      {10.9f, 8.5f, 10.2f, 1.0f, "vertical, fractional ends", Art(R"(
           ............
           ..........r.
           ..........r.
           ..........r.
           ..........r.
           ..........r.
           ..........r.
           ..........r.
           ..........r.
           ............
           )")},
      {0, 0, 6, 2, "one in three", Art(R"(
          ............
          ............
          ............
          ............
          ............
          ............
          ............
          .....rr.....
          ..rrr.......
          rr..........
          )")},
      {2, 3, 2, 3, "a single point", Art(R"(
          ............
          ............
          ............
          ............
          ............
          ............
          ..r.........
          ............
          ............
          ............
          )")},
  };
  for (const auto& c : cases) {
    XAN2DCustomRep* rep = nullptr;
    const float points[] = {c.x0, c.y0, c.x1, c.y1};
    rep = Add(new XAN2DLineGP(points, 2, 1), 1);
    viewer_->Draw();
    EXPECT_EQ(Shown(), c.shown) << c.name;
    // Takes the segment out again so that the next case's picture holds its own segment alone.
    viewer_->RemoveRep(rep);
  }
}

// The last argument of XAN2DLineGP decides how the points are read. With 1 the four points make
// two separate segments, and with 0 they make three joined ones, which adds the right-hand edge
// from (5, 1) to (5, 5).
TEST_F(ViewerRender, SegmentListsArePairsOrAChain) {
  const float points[] = {1, 1, 5, 1, 5, 5, 1, 5};
  XAN2DCustomRep* pairs = Add(new XAN2DLineGP(points, 4, 1), 1);
  viewer_->Draw();
  EXPECT_EQ(Shown(), Art(R"(
      ............
      ............
      ............
      ............
      .rrrrr......
      ............
      ............
      ............
      .rrrrr......
      ............
      )"));
  // The chain lights every pixel the pairs do, so leaving the pairs in the viewer would hide a
  // horizontal edge missing from the chain.
  viewer_->RemoveRep(pairs);
  Add(new XAN2DLineGP(points, 4, 0), 1);
  viewer_->Draw();
  EXPECT_EQ(Shown(), Art(R"(
      ............
      ............
      ............
      ............
      .rrrrr......
      .....r......
      .....r......
      .....r......
      .rrrrr......
      ............
      )"));
}

// The last argument of XAN2DPolylineGP is 1 for an open line and 2 for a closed one. Closing adds
// the edge from the last point back to the first, here the diagonal from (8, 8) to (1, 1).
TEST_F(ViewerRender, PolylinesJoinTheirPointsAndCloseOnlyWhenAsked) {
  const float sunk[] = {1, 1, 1, 6, 6, 6};  // left and top edges of a swatch
  XAN2DCustomRep* open = Add(new XAN2DPolylineGP(sunk, 3, 1), 2);
  viewer_->Draw();
  EXPECT_EQ(Shown(), Art(R"(
      ............
      ............
      ............
      .gggggg.....
      .g..........
      .g..........
      .g..........
      .g..........
      .g..........
      ............
      )"));
  viewer_->RemoveRep(open);
  const float triangle[] = {1, 1, 8, 1, 8, 8};
  Add(new XAN2DPolylineGP(triangle, 3, 2), 2);
  viewer_->Draw();
  EXPECT_EQ(Shown(), Art(R"(
      ............
      ........g...
      .......gg...
      ......g.g...
      .....g..g...
      ....g...g...
      ...g....g...
      ..g.....g...
      .gggggggg...
      ............
      )"));
}

TEST_F(ViewerRender, TranslucentPolylinesBlendEachJointOnce) {
  viewer_->SetColorMap(4, 255, 255, 255);
  const float triangle[] = {1, 1, 8, 1, 8, 8};
  Add(new XAN2DPolylineGP(triangle, 3, 2), 4, 0x80);
  viewer_->Draw();
  // White at opacity 128 of 255 over black gives 128. A corner pixel blended once for each of its
  // two edges would come out near 192 and fail the comparison.
  const unsigned int half = Rgba(128, 128, 128);
  int lit = 0;
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      const unsigned int p = Pixel(Frame(), x, y);
      if (p == kBlack) continue;
      EXPECT_EQ(p, half) << "pixel " << x << ", " << y;
      ++lit;
    }
  }
  // The bottom edge has 8 pixels, the right edge adds 7 above the shared corner, and the diagonal
  // adds 6 between its two ends.
  EXPECT_EQ(lit, 21);  // 8 + 7 + 6: three edges sharing three corners
}

// A dynamic primitive that draws a picture at a model anchor, as the RGBA image primitive
// does, and records what the renderer handed it.
class PictureGP : public XANDynamicGP {
 public:
  // Keeps the bare image pointer and does not release it, so the test must hold its reference
  // until the last Draw.
  PictureGP(const XANPixelImage* image, double x, double y) : image_(image), anchor_(x, y) {}
  void ImmediateDraw(XANRender& renderer, const XANViewpoint* viewpoint,
                     const XANViewport* viewport) override {
    ++draws;
    // Compares addresses, not contents: the arguments have to be the very objects the renderer
    // itself reports.
    sameViewpoint = viewpoint == renderer.GetViewpoint();
    sameViewport = viewport == renderer.GetViewport();
    renderer.DrawPixelImage(anchor_, image_, 0, 0, 0);
    // Read after the drawing call so that it includes that call, which makes 1 the expected value
    // for a single picture.
    calls = renderer.GetPixelImageCalls();
  }
  int draws = 0, calls = 0;
  bool sameViewpoint = false, sameViewport = false;

 private:
  const XANPixelImage* image_;
  XAN2DPoint anchor_;
};

// 3 × 2: bottom row red, green, blue; top row white, transparent red, half-transparent white.
XANPixelImage* MakeTestPicture(int format = XANPixelImage::kRGBA) {
  // The caller owns the result and releases it. Formats other than RGBA are returned without the
  // pixels below, whose table has four bytes for each pixel; the RGB picture is only used to show
  // that it is skipped.
  XANPixelImage* image = XANPixelImage::Create(3, 2, format);
  if (format != XANPixelImage::kRGBA) return image;
  const unsigned char pixels[] = {255, 0,   0,   255, 0,   255, 0, 255, 0,   0,   255, 255,
                                  255, 255, 255, 255, 255, 0,   0, 0,   255, 255, 255, 128};
  std::copy(pixels, pixels + sizeof pixels, image->GetPixelsToModify());
  return image;
}

TEST_F(ViewerRender, APictureSitsAtItsAnchorRowZeroAtTheBottomAlphaBlended) {
  XANPixelImage* image = MakeTestPicture();
  // Scaled model space: the anchor is mapped, the picture is not scaled.
  viewer_->ReframeOn(0, 6, 0, 5);
  // The window of 6 by 5 units on 12 by 10 pixels gives two pixels a unit, so the anchor (2, 1.5)
  // lands on pixel (4, 3). The picture still covers 3 by 2 pixels, and its transparent red pixel
  // leaves the background black.
  PictureGP* gp = new PictureGP(image, 2, 1.5);
  Add(gp, 255);
  viewer_->Draw();
  EXPECT_EQ(gp->draws, 1);
  EXPECT_EQ(gp->calls, 1);
  EXPECT_TRUE(gp->sameViewpoint);
  EXPECT_TRUE(gp->sameViewport);
  const unsigned int grey = Rgba(128, 128, 128);
  EXPECT_EQ(
      Picture(
          Frame(),
          {{kBlack, '.'}, {kRed, 'r'}, {kGreen, 'g'}, {kBlue, 'b'}, {kWhite, 'w'}, {grey, 'h'}}),
      Art(R"(
                ............
                ............
                ............
                ............
                ............
                ....w.h.....
                ....rgb.....
                ............
                ............
                ............
                )"));
  // The primitive still holds the pointer, so this has to come after the last Draw of the test.
  image->Release();
}

// At (-1, -1) the pixels left in view are the transparent red and the half-transparent white of
// the top row, hence one grey pixel at column 1. At (10, 9) red and green of the bottom row
// remain. The huge and NaN anchors must leave no pixel behind.
TEST_F(ViewerRender, PicturesAreClippedAndOnlyRgbaIsDrawn) {
  XANPixelImage* image = MakeTestPicture();
  XANPixelImage* rgb = MakeTestPicture(XANPixelImage::kRGB);
  Add(new PictureGP(image, -1, -1), 255);   // only its top right pixels are in
  Add(new PictureGP(image, 10, 9), 255);    // only its bottom left pixels are in
  Add(new PictureGP(rgb, 4, 4), 255);       // never drawn
  Add(new PictureGP(image, 1e12, 5), 255);  // far away
  Add(new PictureGP(image, std::numeric_limits<double>::quiet_NaN(), 5), 255);
  viewer_->Draw();
  const unsigned int grey = Rgba(128, 128, 128);
  EXPECT_EQ(Picture(Frame(), {{kBlack, '.'}, {kRed, 'r'}, {kGreen, 'g'}, {grey, 'h'}}), Art(R"(
                ..........rg
                ............
                ............
                ............
                ............
                ............
                ............
                ............
                ............
                .h..........
                )"));
  image->Release();
  rgb->Release();
}

TEST_F(ViewerRender, ColoursComeFromTheColourMapByIndex) {
  int basic[16 * 3] = {};
  ASSERT_GE(XANGetBasicColors(basic, 16), 16);
  // A separate viewer is needed because the fixture has already replaced entries 1 to 3 of its own
  // map.
  XANViz2DViewer fresh("Fresh", 4, 4);
  for (int i = 0; i < 16; ++i) {
    float r, g, b, a;
    fresh.GetColorMap(i, r, g, b, a);
    // GetColorMap reports fractions of 1, so multiplying by 255 and rounding gets back the byte to
    // compare.
    EXPECT_EQ(std::lround(r * 255), basic[3 * i]) << "entry " << i;
    EXPECT_EQ(std::lround(g * 255), basic[3 * i + 1]) << "entry " << i;
    EXPECT_EQ(std::lround(b * 255), basic[3 * i + 2]) << "entry " << i;
    EXPECT_EQ(a, 1.0f);
  }
  viewer_->SetColorMap(40, 300, -4, 128);             // bytes are clamped
  // The float arguments pick the overload with fractions. 0.5 becomes 127.5 and rounds to 128,
  // 0.25 becomes 63.75 and rounds to 64, and 1.5 is cut to 255.
  viewer_->SetColorMap(41, 0.5f, 0.25f, 1.5f, 1.0f);  // floats too
  viewer_->SetColorMap(256, 1, 2, 3);                 // no such entry: ignored
  // Entries 100, 253, 254 and 255 are not set in this test, so they show what the map holds from
  // the start.
  const struct {
    int index;
    unsigned int shown;
  } cases[] = {{1, kRed},     {40, Rgba(255, 0, 128)}, {41, Rgba(128, 64, 255)},
               {100, kBlack}, {253, Rgba(255, 77, 0)}, {254, Rgba(191, 191, 191)},
               {255, kWhite}};
  int x = 0;
  for (const auto& c : cases) {
    // One pixel for each case, side by side in row 0, so the column number leads back to the table
    // entry.
    Add(new XAN2DRectangleGP(x, 0, x + 1, 1, 1), c.index);
    ++x;
  }
  viewer_->Draw();
  x = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(Pixel(Frame(), x++, 0), c.shown) << "index " << c.index;
  }
}

TEST_F(ViewerRender, OpacityBlendsOverWhatIsThere) {
  Add(new XAN2DRectangleGP(0, 0, 4, 4, 1), 3);
  Add(new XAN2DRectangleGP(2, 0, 6, 4, 1), 1, 0x80);  // half red over blue and over black
  viewer_->Draw();
  // Red contributes 255 × 128/255 = 128 and the blue below keeps 255 × 127/255 = 127. Pixel 5 has
  // only black beneath it, and pixel 1 lies outside the red rectangle.
  EXPECT_EQ(Pixel(Frame(), 3, 1), Rgba(128, 0, 127));
  EXPECT_EQ(Pixel(Frame(), 5, 1), Rgba(128, 0, 0));
  EXPECT_EQ(Pixel(Frame(), 1, 1), kBlue);
}

// The furtive rectangle is added first on purpose: in plain order of addition the other two would
// cover it.
TEST_F(ViewerRender, RepsDrawInOrderOfAdditionAndFurtiveOnesLast) {
  XAN2DCustomRep* furtive = reps_.Make(new XAN2DRectangleGP(0, 0, 4, 4, 1), Ink(1));
  viewer_->AddRepFurtive(furtive);
  Add(new XAN2DRectangleGP(0, 0, 8, 8, 1), 3);
  Add(new XAN2DRectangleGP(2, 2, 10, 10, 1), 2);
  // Adding it a second time must neither list it twice, as the count of 3 shows, nor move it among
  // the ordinary ones, as the red at (3, 3) shows.
  viewer_->AddRep(furtive);  // already there: stays furtive
  EXPECT_EQ(viewer_->GetRepCount(), 3);
  viewer_->Draw();
  EXPECT_EQ(Pixel(Frame(), 1, 1), kRed);
  EXPECT_EQ(Pixel(Frame(), 3, 3), kRed);
  EXPECT_EQ(Pixel(Frame(), 5, 5), kGreen);
  EXPECT_EQ(Pixel(Frame(), 7, 1), kBlue);
  viewer_->RemoveRep(furtive);
  viewer_->Draw();
  // With the furtive one gone, green lies over blue where the two overlap, and (1, 1) is outside
  // green, which starts at 2.
  EXPECT_EQ(Pixel(Frame(), 3, 3), kGreen);
  EXPECT_EQ(Pixel(Frame(), 1, 1), kBlue);
}

TEST_F(ViewerRender, ReframeOnScalesEachAxisAndLocalTransformationOffIsOneUnitOnePixel) {
  delete viewer_;
  Init(100, 50);
  // One unit square is enough to read off both scale and offset. With x from 0 to 50 over 100
  // pixels it spans columns 2 and 3, and with y from 0 to 10 over 50 pixels it spans rows 5 to 9.
  Add(new XAN2DRectangleGP(1, 1, 2, 2, 1), 1);
  const struct {
    double xmin, xmax, ymin, ymax;
    int local;
    int x0, x1, y0, y1;  // the pixels covered, inclusive
  } cases[] = {
      {0, 10, 0, 5, 1, 10, 19, 10, 19},  {0, 50, 0, 10, 1, 2, 3, 5, 9},
      {-1, 9, -1, 4, 1, 20, 29, 20, 29}, {0, 10, 0, 5, 0, 1, 1, 1, 1},
      {5, 5, 0, 5, 1, 10, 19, 10, 19},  // empty window: the previous mapping stays
  };
  for (const auto& c : cases) {
    // An earlier case may have switched the transformation off, so each one starts with it on.
    viewer_->SetLocalTransformation(1);
    // Sets a known mapping first. The case with an empty window expects this mapping to survive,
    // so its pixels are the same 10 to 19 as in the first case.
    viewer_->ReframeOn(0, 10, 0, 5);
    viewer_->ReframeOn(c.xmin, c.xmax, c.ymin, c.ymax);
    viewer_->SetLocalTransformation(c.local);
    viewer_->Draw();
    int lit = 0;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 100; ++x) {
        const bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
        const unsigned int p = Pixel(Frame(), x, y);
        if (p == kRed) ++lit;
        if (inside != (p == kRed)) {
          ADD_FAILURE() << "window " << c.xmin << ".." << c.xmax << " local " << c.local
                        << ": pixel " << x << ", " << y;
          // Ends the outer loop as well, so a wrong mapping reports its first bad pixel and not
          // thousands. The count in lit is then partial.
          y = 50;
          break;
        }
      }
    }
    EXPECT_EQ(lit, (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1));
  }
  double x, y;
  viewer_->SetLocalTransformation(1);
  viewer_->ReframeOn(0, 10, 0, 5);
  // Ten pixels a unit on both axes, with y counted from the bottom as in the framebuffer and no
  // half pixel added: 15 gives 1.5 and 35 gives 3.5.
  viewer_->PixelToModel(15, 35, x, y);
  EXPECT_DOUBLE_EQ(x, 1.5);
  EXPECT_DOUBLE_EQ(y, 3.5);
  viewer_->SetLocalTransformation(0);
  viewer_->PixelToModel(15.5, 35, x, y);
  EXPECT_DOUBLE_EQ(x, 15.5);
  EXPECT_DOUBLE_EQ(y, 35);
}

TEST_F(ViewerRender, BackgroundIsPlainOrGraduatedFromBottomToTop) {
  delete viewer_;
  Init(3, 5);
  viewer_->SetBackgroundColor(0.5f, 0.5f, 0.5f);
  viewer_->Draw();
  for (int y = 0; y < 5; ++y) EXPECT_EQ(Pixel(Frame(), 1, y), Rgba(128, 128, 128)) << y;
  viewer_->SetGraduatedBackground(1);
  viewer_->Draw();
  // The factor grows by 0.125 a row from 0.75 at the bottom to 1.25 at the top, applied to 0.5 ×
  // 255 = 127.5. Row 1 is 0.875 × 127.5 = 111.6, shown as 112.
  const int expected[] = {96, 112, 128, 143, 159};  // 0.75 × … 1.25 × the colour
  for (int y = 0; y < 5; ++y) {
    const int v = expected[y];
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Pixel(Frame(), x, y), Rgba(v, v, v)) << y;
  }
  viewer_->SetBackgroundColor(1.0f, 0.0f, 0.8f);
  viewer_->Draw();
  // The bottom row takes 0.75 of 255 and of 204, giving 191 and 153. At the top, red would be 319
  // and is cut to 255, while blue reaches exactly 204 × 1.25 = 255.
  EXPECT_EQ(Pixel(Frame(), 0, 0), Rgba(191, 0, 153));
  EXPECT_EQ(Pixel(Frame(), 0, 4), Rgba(255, 0, 255));  // clamped
}

TEST_F(ViewerRender, EverythingIsClippedToTheFramebuffer) {
  const double far = 1e12, nan = std::numeric_limits<double>::quiet_NaN();
  // The coordinates here go far beyond the range of int, so they must be limited before they
  // become pixel numbers. What remains of this rectangle is rows 0 and 1 across the full width.
  Add(new XAN2DRectangleGP(-far, -5, far, 2, 1), 1);
  Add(new XAN2DRectangleGP(-far, -far, far, far, 0), 2);  // outline entirely outside
  const float across[] = {-1e9f, 3.5f, 1e9f, 3.5f};
  Add(new XAN2DLineGP(across, 2, 1), 3);
  // Runs out to the right along row 8 and comes back; the NaN point's segments are left out.
  const float wild[] = {static_cast<float>(nan), 1, 2, 8, 1e9f, 8.5f, 2, 9};
  // Closed, so the NaN point belongs to two segments, the first and the closing one, and both drop
  // out. The two that remain join (2, 8) to the far point and the far point to (2, 9).
  Add(new XAN2DPolylineGP(wild, 4, 2), 3);
  // Added last, so if it painted anything in rows 0 and 1 the red expected there would turn blue.
  Add(new XAN2DRectangleGP(static_cast<float>(nan), 0, 4, 4, 1), 3);
  viewer_->Draw();
  for (int x = 0; x < 12; ++x) {
    EXPECT_EQ(Pixel(Frame(), x, 0), kRed);
    EXPECT_EQ(Pixel(Frame(), x, 1), kRed);
    EXPECT_EQ(Pixel(Frame(), x, 3), kBlue);
  }
  // These two pixels lie left of x = 2, where the remaining segments start and end, so they stay
  // background. Row 8 is blue from column 2 to the right border.
  EXPECT_EQ(Pixel(Frame(), 0, 9), kBlack);
  EXPECT_EQ(Pixel(Frame(), 1, 8), kBlack);
  EXPECT_EQ(Pixel(Frame(), 2, 8), kBlue);
  EXPECT_EQ(Pixel(Frame(), 11, 8), kBlue);
  // A viewer without pixels draws nothing and does not fail.
  XANViz2DViewer empty("Empty", 0, 7);
  // Made through reps_, so it outlives the local viewer that shows it, which is destroyed when the
  // test body ends.
  XAN2DCustomRep* rep = reps_.Make(new XAN2DRectangleGP(0, 0, 5, 5, 1), Ink(1));
  empty.AddRep(rep);
  empty.Draw();
  // Even with a width of zero there has to be a framebuffer object that can be asked for its size.
  ASSERT_NE(empty.GetFramebuffer(), nullptr);
  EXPECT_EQ(empty.GetFramebuffer()->GetWidth(), 0);
}

}  // namespace

namespace {

// A magnified picture with the pixel grid over the checkerboard, drawn whole and drawn one
// framebuffer row at a time (where no row can take anything from the row below) and through
// a few clip rectangles: the same pixels, whatever the grid's period, the picture's position
// and its alpha.
TEST(ViewerRenderClip, RowsTakenFromTheRowBelowAreWhatDrawingThemGives) {
  XANPixelImage* source = XANPixelImage::Create(6, 5, XANPixelImage::kRGBA);
  ASSERT_NE(source, nullptr);
  unsigned char* p = source->GetPixelsToModify();
  for (int i = 0; i < 30; ++i) {
    // Transparent, half-transparent and opaque pixels alternate in a cycle of four. A row has six
    // pixels, so the pattern shifts from one row to the next and different alphas meet vertically.
    const unsigned char alpha = i % 4 == 0 ? 0 : i % 4 == 1 ? 128 : 255;
    const unsigned char pixel[4] = {static_cast<unsigned char>(i * 40),
                                    static_cast<unsigned char>(255 - i * 8),
                                    static_cast<unsigned char>(i * 13), alpha};
    std::copy(pixel, pixel + 4, p + i * 4);
  }
  // The grid period equals the zoom in each case, so there is one grid cell for each source pixel.
  // The offsets and the zoom of 9 put the cells out of step with the checkerboard of 8.
  const struct {
    int zoom, grid, x, y;
  } cases[] = {{8, 8, 0, 0}, {8, 8, 3, 5}, {16, 16, 2, 7}, {12, 12, 5, 1}, {9, 9, 0, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE("zoom " + std::to_string(c.zoom) + " at " + std::to_string(c.x) + "," +
                 std::to_string(c.y));
    XANPixelImage* magnified = source->CreateZoomedImage(6 * c.zoom, 5 * c.zoom, 2);
    // The extra 9 columns and 11 rows exceed the largest offsets, 5 and 7, so the whole magnified
    // picture fits and some untouched margin is compared too.
    const int w = 6 * c.zoom + 9, h = 5 * c.zoom + 11;
    auto draw = [&](XANPixelImage* target, long long x0, long long y0, long long x1, long long y1) {
      // A new renderer for each call, so nothing remembered from one clip rectangle can help or
      // spoil the next. Only the target's pixels carry over.
      XANRender renderer(target, XANViewpoint(), XANViewport(w, h), nullptr);
      renderer.SetClip(x0, y0, x1, y1);
      renderer.SetCheckerboard(8);
      renderer.SetPixelGrid(c.grid);
      renderer.DrawPixelImage(XAN2DPoint(c.x, c.y), magnified);
    };
    XANPixelImage* whole = XANPixelImage::Create(w, h, XANPixelImage::kRGBA);
    XANPixelImage* byRows = XANPixelImage::Create(w, h, XANPixelImage::kRGBA);
    XANPixelImage* byParts = XANPixelImage::Create(w, h, XANPixelImage::kRGBA);
    draw(whole, 0, 0, w, h);
    // The upper limits of the clip are exclusive, so y to y + 1 is exactly one row.
    for (int y = 0; y < h; ++y) draw(byRows, 0, y, w, y + 1);
    // The three rectangles tile the target without gap or overlap: the lowest 13 rows, then the
    // left 20 columns above them, then the rest.
    draw(byParts, 0, 0, w, 13);
    draw(byParts, 0, 13, 20, h);
    draw(byParts, 20, 13, w, h);
    // Converting w first makes the whole product std::size_t arithmetic. The comparison covers all
    // four bytes of each pixel, alpha included.
    const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
    EXPECT_TRUE(std::equal(whole->GetPixelsToRead(), whole->GetPixelsToRead() + bytes,
                           byRows->GetPixelsToRead()));
    EXPECT_TRUE(std::equal(whole->GetPixelsToRead(), whole->GetPixelsToRead() + bytes,
                           byParts->GetPixelsToRead()));
    // These four are made anew in each round, while source serves all rounds and is released after
    // the loop.
    for (XANPixelImage* image : {magnified, whole, byRows, byParts}) image->Release();
  }
  source->Release();
}

}  // namespace
