// Palette and drawing colours as the user sees them: swatches, sunk edges and the selection
// outline read from the viewers' framebuffers, and clicks that carry colours across.

#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "panels/XANMMediaImageDlgFrmPalette.h"
#include "platform/base/XANFaultInjector.h"
#include "tests/module/panels_TestSupport.h"

namespace {

using namespace panels_test;

// The desktop scheme: button face, shadow (left and top edges), highlight (bottom, right).
const Rgb kFace = {240, 240, 240};
const Rgb kShadow = {160, 160, 160};
const Rgb kHighlight = {255, 255, 255};

const Rgb kDefaults[16] = {{0, 0, 0},       {127, 127, 127}, {255, 0, 0}, {255, 255, 0},
                           {0, 255, 0},     {0, 255, 255},   {0, 0, 255}, {255, 0, 255},
                           {255, 255, 255}, {191, 191, 191}, {127, 0, 0}, {127, 127, 0},
                           {0, 127, 0},     {0, 127, 127},   {0, 0, 127}, {127, 0, 127}};

constexpr int kPaletteSize = 16;
constexpr int kSlotSize = 32;

// Lower left corners: palette columns from x 4 in steps of 20, top row at y 24, bottom at 4;
// drawing colours slots at x 4 and 40, y 4.
int PaletteX(int i) { return i == 16 ? 164 : 4 + 20 * (i % 8); }
int PaletteY(int i) { return i < 8 || i == 16 ? 24 : 4; }
int SlotX(int i) { return 4 + 36 * i; }

class PanelsPaletteTest : public PanelsFixture {
 protected:
  void SetUp() override {
    PanelsFixture::SetUp();
    // As the edit frame builds them: drawing colours, palette, then the link.
    InEvent([this] {
      colors_ = new (std::nothrow) XANMMediaImageDlgFrmDrawingColors(Host(), "DrawingColors");
      palette_ = new (std::nothrow) XANMMediaImageDlgFrmPalette(Host(), "Palette", 1);
      if (palette_) {
        palette_->SetLinkedFrame(colors_);
      }
    });
    ASSERT_NE(colors_, nullptr);
    ASSERT_NE(palette_, nullptr);
    ASSERT_NE(FramebufferOf(palette_->GetViewer()), nullptr);
    ASSERT_NE(FramebufferOf(colors_->GetViewer()), nullptr);
    outline_ = ColorMapEntry(palette_->GetViewer(), 253);
  }

  // The swatch at (x0, y0) of side s: its colour inside, dark left and top edges, light bottom
  // and right edges, and around it the outline when selected, else the background.
  void ExpectSwatch(const XANViewer* viewer, int x0, int y0, int s, const Rgb& color,
                    bool selected) const {
    const XANPixelImage* fb = FramebufferOf(viewer);
    const int m = s / 2;
    EXPECT_EQ(PixelAt(fb, x0 + m, y0 + m), color) << "inside";
    EXPECT_EQ(PixelAt(fb, x0 + 1, y0 + 1), color) << "inside, bottom left";
    EXPECT_EQ(PixelAt(fb, x0 + s - 1, y0 + s - 1), color) << "inside, top right";
    EXPECT_EQ(PixelAt(fb, x0, y0 + m), kShadow) << "left edge";
    EXPECT_EQ(PixelAt(fb, x0 + m, y0), kHighlight) << "bottom edge";
    // The outline covers the top and right edges and the pixels left of and below the swatch.
    EXPECT_EQ(PixelAt(fb, x0 + m, y0 + s), selected ? outline_ : kShadow) << "top edge";
    EXPECT_EQ(PixelAt(fb, x0 + s, y0 + m), selected ? outline_ : kHighlight) << "right edge";
    EXPECT_EQ(PixelAt(fb, x0 - 1, y0 + m), selected ? outline_ : kFace) << "left of it";
    EXPECT_EQ(PixelAt(fb, x0 + m, y0 - 1), selected ? outline_ : kFace) << "below it";
    if (selected) {
      EXPECT_EQ(PixelAt(fb, x0 - 1, y0 - 1), outline_) << "outline corner";
      EXPECT_EQ(PixelAt(fb, x0 + s, y0 + s), outline_) << "outline corner";
    }
    EXPECT_EQ(PixelAt(fb, x0 + s + 1, y0 + m), kFace) << "right of it";
    EXPECT_EQ(PixelAt(fb, x0 + m, y0 + s + 1), kFace) << "above it";
  }
  void ExpectPaletteSwatch(int i, const Rgb& color, bool selected) const {
    SCOPED_TRACE("palette swatch " + std::to_string(i));
    ExpectSwatch(palette_->GetViewer(), PaletteX(i), PaletteY(i), kPaletteSize, color, selected);
  }
  void ExpectSlot(int i, const Rgb& color, bool selected) const {
    SCOPED_TRACE("drawing colour slot " + std::to_string(i));
    ExpectSwatch(colors_->GetViewer(), SlotX(i), 4, kSlotSize, color, selected);
  }
  bool ClickPalette(int i) {
    return Driver().ClickAt("Host/Palette/ColorViewer", PaletteX(i) + 8.5, PaletteY(i) + 8.5);
  }
  bool ClickSlot(int i) {
    return Driver().ClickAt("Host/DrawingColors/ColorViewer", SlotX(i) + 16.5, 20.5);
  }
  static Rgb Primary(const XANMMediaImageDlgFrmDrawingColors* c) {
    Rgb v = {-1, -1, -1};
    c->GetPrimaryColor(v[0], v[1], v[2]);
    return v;
  }
  static Rgb Secondary(const XANMMediaImageDlgFrmDrawingColors* c) {
    Rgb v = {-1, -1, -1};
    c->GetSecondaryColor(v[0], v[1], v[2]);
    return v;
  }
  static Rgb Current(const XANMMediaImageDlgFrmPalette* p) {
    Rgb v = {-1, -1, -1};
    p->GetCurrentColor(v[0], v[1], v[2]);
    return v;
  }

  XANMMediaImageDlgFrmDrawingColors* colors_ = nullptr;
  XANMMediaImageDlgFrmPalette* palette_ = nullptr;
  Rgb outline_ = {-1, -1, -1};
};

TEST_F(PanelsPaletteTest, NewPaletteShowsSixteenSunkSwatchesWithTheFirstOutlined) {
  const XANViz2DViewer* inner = palette_->GetViewer()->GetMainViewer();
  EXPECT_EQ(inner->GetWidth(), 184);  // and a column for the transparent swatch
  EXPECT_EQ(inner->GetHeight(), 44);
  for (int i = 0; i < 16; ++i) {
    ExpectPaletteSwatch(i, kDefaults[i], i == 0);
  }
  const XANPixelImage* fb = FramebufferOf(palette_->GetViewer());
  EXPECT_EQ(PixelAt(fb, 1, 1), kFace);
  EXPECT_EQ(PixelAt(fb, 162, 42), kFace);
  EXPECT_EQ(PixelAt(fb, 162, 30), kFace) << "right of the last column";
  EXPECT_EQ(palette_->CurrentIndex, 0);
  EXPECT_EQ(Current(palette_), (Rgb{0, 0, 0}));
}

TEST_F(PanelsPaletteTest, DrawingColorsStartBlackAndGreyWithSlotZeroSelected) {
  const XANViz2DViewer* inner = colors_->GetViewer()->GetMainViewer();
  EXPECT_EQ(inner->GetWidth(), 76);
  EXPECT_EQ(inner->GetHeight(), 40);
  ExpectSlot(0, {0, 0, 0}, true);
  ExpectSlot(1, {127, 127, 127}, false);
  // The slots span x 4-36 and 40-72, y 4-36; the gaps show the background.
  const XANPixelImage* fb = FramebufferOf(colors_->GetViewer());
  EXPECT_EQ(PixelAt(fb, 38, 20), kFace);
  EXPECT_EQ(PixelAt(fb, 74, 20), kFace);
  EXPECT_EQ(PixelAt(fb, 56, 38), kFace);
  EXPECT_EQ(Primary(colors_), (Rgb{0, 0, 0}));
  EXPECT_EQ(Secondary(colors_), (Rgb{127, 127, 127}));
  EXPECT_EQ(colors_->CurrentIndex, 0);
}

TEST_F(PanelsPaletteTest, ClickOnRedOutlinesItAndMakesItThePrimaryColor) {
  ASSERT_TRUE(ClickPalette(2));
  EXPECT_EQ(palette_->CurrentIndex, 2);
  ExpectPaletteSwatch(0, kDefaults[0], false);
  ExpectPaletteSwatch(2, kDefaults[2], true);
  EXPECT_EQ(Primary(colors_), (Rgb{255, 0, 0}));
  EXPECT_EQ(Secondary(colors_), (Rgb{127, 127, 127}));
  ExpectSlot(0, {255, 0, 0}, true);
  ExpectSlot(1, {127, 127, 127}, false);
}

TEST_F(PanelsPaletteTest, SlotOneThenWhiteMakesTheSecondaryColorWhite) {
  ASSERT_TRUE(ClickSlot(1));
  EXPECT_EQ(colors_->CurrentIndex, 1);
  ExpectSlot(0, {0, 0, 0}, false);
  ExpectSlot(1, {127, 127, 127}, true);
  // Selecting a slot carries nothing back into the palette.
  ExpectPaletteSwatch(0, kDefaults[0], true);

  ASSERT_TRUE(ClickPalette(8));
  EXPECT_EQ(Secondary(colors_), (Rgb{255, 255, 255}));
  EXPECT_EQ(Primary(colors_), (Rgb{0, 0, 0}));
  ExpectSlot(1, {255, 255, 255}, true);
  ExpectPaletteSwatch(8, kDefaults[8], true);
}

// A colour that is not opaque shows over light and dark squares of 4 pixels; the swatch
// right of the top row is transparent and carries its alpha into the drawing colours.
TEST_F(PanelsPaletteTest, ColoursWithAlphaShowOverACheckerboard) {
  auto over = [](int c, int a, int ground) { return (c * a + ground * (255 - a) + 127) / 255; };
  auto expectChecker = [&](const XANViewer* viewer, int x0, int y0, Rgb color, int alpha) {
    const XANPixelImage* fb = FramebufferOf(viewer);
    Rgb light, dark;
    for (int c = 0; c < 3; ++c) {
      light[c] = over(color[c], alpha, 255);
      dark[c] = over(color[c], alpha, 204);
    }
    EXPECT_EQ(PixelAt(fb, x0 + 1, y0 + 1), light);
    EXPECT_EQ(PixelAt(fb, x0 + 5, y0 + 1), dark);
    EXPECT_EQ(PixelAt(fb, x0 + 5, y0 + 5), light);
    EXPECT_EQ(PixelAt(fb, x0 + 2, y0 + 6), dark);
  };
  expectChecker(palette_->GetViewer(), 164, 24, {0, 0, 0}, 0);
  ASSERT_TRUE(Driver().ClickAt("Host/Palette/ColorViewer", 172.5, 32.5));
  EXPECT_EQ(palette_->CurrentIndex, 16);
  int r = -1, g = -1, b = -1, a = -1;
  colors_->GetPrimaryColor(r, g, b, a);
  EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{0, 0, 0, 0}));
  expectChecker(colors_->GetViewer(), SlotX(0), 4, {0, 0, 0}, 0);

  palette_->SetCurrentColor(255, 0, 0, 128);
  expectChecker(palette_->GetViewer(), 164, 24, {255, 0, 0}, 128);
  expectChecker(colors_->GetViewer(), SlotX(0), 4, {255, 0, 0}, 128);
  // An opaque colour again fills the swatch plainly; the other swatches never changed.
  palette_->SetCurrentColor(0, 0, 255);
  ExpectPaletteSwatch(16, {0, 0, 255}, true);
  ExpectSlot(0, {0, 0, 255}, true);
  for (int i = 0; i < 16; ++i) ExpectPaletteSwatch(i, kDefaults[i], false);
}

TEST_F(PanelsPaletteTest, DoubleClickSelectsTheSwatchAndAsksForOneColorEdit) {
  int fromPalette = 0, fromColors = 0;
  const char* kind = XANGetMMIColorEditNotification()->GetKind();
  CountAtHost(palette_, kind, &fromPalette);
  CountAtHost(colors_, kind, &fromColors);

  ASSERT_TRUE(Driver().DoubleClickAt("Host/Palette/ColorViewer", PaletteX(6) + 8.5, 32.5));
  EXPECT_EQ(fromPalette, 1);
  EXPECT_EQ(fromColors, 0);
  EXPECT_EQ(palette_->CurrentIndex, 6);
  EXPECT_EQ(Current(palette_), (Rgb{0, 0, 255}));

  ASSERT_TRUE(Driver().DoubleClickAt("Host/DrawingColors/ColorViewer", SlotX(1) + 16.5, 20.5));
  EXPECT_EQ(fromColors, 1);
  EXPECT_EQ(fromPalette, 1);
  EXPECT_EQ(colors_->CurrentIndex, 1);
  EXPECT_EQ(Current(colors_), (Rgb{127, 127, 127}));
}

TEST_F(PanelsPaletteTest, ClicksBetweenSwatchesChangeNothing) {
  int edits = 0;
  CountAtHost(palette_, XANGetMMIColorEditNotification()->GetKind(), &edits);
  ASSERT_TRUE(ClickPalette(3));
  Driver().ClickAt("Host/Palette/ColorViewer", 2.5, 2.5);
  Driver().ClickAt("Host/Palette/ColorViewer", 22.5, 30.5);
  Driver().DoubleClickAt("Host/Palette/ColorViewer", 30.5, 22.5);
  EXPECT_EQ(edits, 0);
  EXPECT_EQ(palette_->CurrentIndex, 3);
  ExpectPaletteSwatch(3, kDefaults[3], true);
  EXPECT_EQ(Primary(colors_), (Rgb{255, 255, 0}));
}

TEST_F(PanelsPaletteTest, SetCurrentColorFollowsTheLinkOnly) {
  // The palette's change reaches the drawing colours' selected slot...
  palette_->SetCurrentColor(10, 20, 30);
  ExpectPaletteSwatch(0, {10, 20, 30}, true);
  ExpectSlot(0, {10, 20, 30}, true);
  // ...a change on the drawing colours stays there.
  ASSERT_TRUE(ClickSlot(1));
  colors_->SetCurrentColor(40, 50, 60);
  ExpectSlot(1, {40, 50, 60}, true);
  ExpectSlot(0, {10, 20, 30}, false);
  ExpectPaletteSwatch(0, {10, 20, 30}, true);
  EXPECT_EQ(Secondary(colors_), (Rgb{40, 50, 60}));
}

TEST_F(PanelsPaletteTest, LoopedLinksAndUnshownIndicesAreHandledSafely) {
  // Frames linked both ways: one change visits each frame once and ends.
  colors_->SetLinkedFrame(palette_);
  colors_->SetCurrentColor(1, 2, 3);
  EXPECT_EQ(Current(palette_), (Rgb{1, 2, 3}));
  EXPECT_EQ(Primary(colors_), (Rgb{1, 2, 3}));
  colors_->SetLinkedFrame(nullptr);

  // An index past the shown swatches reads nothing; one past the table writes nothing.
  colors_->CurrentIndex = 5;
  EXPECT_EQ(Current(colors_), (Rgb{-1, -1, -1}));
  colors_->CurrentIndex = 300;
  colors_->SetCurrentColor(9, 9, 9);
  colors_->CurrentIndex = -1;
  colors_->SetCurrentColor(9, 9, 9);
  EXPECT_EQ(Current(colors_), (Rgb{-1, -1, -1}));
  EXPECT_EQ(Primary(colors_), (Rgb{1, 2, 3}));
  EXPECT_EQ(Secondary(colors_), (Rgb{127, 127, 127}));
}

TEST_F(PanelsPaletteTest, ALinkedFrameThatWentIsNotWrittenThrough) {
  XANCommand::Destroy(colors_);
  colors_ = nullptr;
  ASSERT_TRUE(ClickPalette(4));
  EXPECT_EQ(palette_->CurrentIndex, 4);
  ExpectPaletteSwatch(4, kDefaults[4], true);
}

TEST_F(PanelsPaletteTest, ASwatchThatCouldNotBeMadeDoesNotShiftTheOthers) {
  XANCommand::Destroy(palette_);
  XANMMediaImageDlgFrmPalette* sparse = nullptr;
  InEvent([this, &sparse] {
    // The first rectangle of the new palette is swatch 0's.
    XANFaultInjector::FailNextAllocationOf("XAN2DRectangleGP");
    sparse = new (std::nothrow) XANMMediaImageDlgFrmPalette(Host(), "Palette", 1);
    if (sparse) {
      sparse->SetLinkedFrame(colors_);
    }
  });
  palette_ = sparse;
  ASSERT_NE(palette_, nullptr);
  EXPECT_EQ(PixelAt(FramebufferOf(palette_->GetViewer()), 12, 32), kFace);
  ASSERT_TRUE(ClickPalette(2));
  EXPECT_EQ(palette_->CurrentIndex, 2);
  EXPECT_EQ(Primary(colors_), (Rgb{255, 0, 0}));
  ExpectPaletteSwatch(2, kDefaults[2], true);
}

}  // namespace
