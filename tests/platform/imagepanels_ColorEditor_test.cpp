// The colour editor panel: sliders, swatch and the colour read back.

#include <gtest/gtest.h>

#include <array>

#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANColorEditor.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgEditor.h"
#include "platform/toolkit/XANDlgSlider.h"
#include "tests/support/ToolkitFixture.h"

namespace {

// Drives a colour editor panel through its sliders and through SetSelectedColor, then checks that
// the colour comes out the same in the numbers read back, in the pixels of the swatch and in the
// hex field. The fixture puts a fresh editor named Color into a window named Host before a test
// body runs, which is where paths such as Host/Color/Red come from. The last test builds further
// editors in the same window while slider or pixel buffer allocations are made to fail.
class ColorEditorTest : public ToolkitFixture {
 protected:
  // A failed ASSERT in SetUp makes googletest skip the test body, so the tests use host and editor
  // without checking them again.
  void SetUp() override {
    ToolkitFixture::SetUp();
    host = MakeWindow("Host");
    ASSERT_NE(host, nullptr);
    XANEventScope scope;
    editor = new (std::nothrow) XANColorEditor(host, "Color", 0);
    ASSERT_NE(editor, nullptr);
  }
  void Rgb(int& r, int& g, int& b) const {
    int h, s, v;
    editor->GetIntPreviewColor(r, g, b, h, s, v);
  }
  // Reads pixel (24, 24). With a width of 48 the byte offset is (24 * 48 + 24) * 4 = 4704, which
  // holds for four bytes a pixel and rows without padding. The pixel is the centre column only
  // while the swatch is 48 wide, a width the first test pins.
  void SwatchCentre(int& r, int& g, int& b, int& a) const {
    const XANPixelImage* fb = editor->GetFramebuffer();
    const unsigned char* p =
        fb->GetPixelsToRead() + (24 * static_cast<std::size_t>(fb->GetWidth()) + 24) * 4;
    r = p[0], g = p[1], b = p[2], a = p[3];
  }
  XANDlgDialog* host = nullptr;
  XANColorEditor* editor = nullptr;
};

TEST_F(ColorEditorTest, SlidersAreWholeNumbersFrom0To255StartingBlack) {
  for (const char* name : {"Red", "Green", "Blue", "Alpha"}) {
    auto* slider = Driver().FindAs<XANDlgSlider>((std::string("Host/Color/") + name).c_str());
    ASSERT_NE(slider, nullptr) << name;
    float lo, hi;
    int steps;
    slider->GetRange(lo, hi, steps);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 255.0f);
    EXPECT_EQ(steps, 255);
    EXPECT_EQ(slider->GetDecimalPoint(), 0);
  }
  int r, g, b, a;
  SwatchCentre(r, g, b, a);
  // The channels come from unsigned bytes, so a sum of 0 means that all three are 0.
  EXPECT_EQ(r + g + b, 0);
  EXPECT_EQ(a, 255);
  EXPECT_EQ(editor->GetFramebuffer()->GetWidth(), 48);
}

TEST_F(ColorEditorTest, UserDragsChangeTheColourAndTheSwatch) {
  ASSERT_TRUE(Driver().SetSliderValue("Host/Color/Red", 200, false));  // mid-drag already counts
  // The range 0 to 255 in 255 steps leaves whole numbers, so 100.4 has to settle on 100.
  ASSERT_TRUE(Driver().SetSliderValue("Host/Color/Green", 100.4));
  ASSERT_TRUE(Driver().SetSliderValue("Host/Color/Blue", 999));  // beyond the end
  int r, g, b, a;
  Rgb(r, g, b);
  EXPECT_EQ(r, 200);
  EXPECT_EQ(g, 100);
  EXPECT_EQ(b, 255);
  SwatchCentre(r, g, b, a);
  EXPECT_EQ(r, 200);
  EXPECT_EQ(g, 100);
  EXPECT_EQ(b, 255);
  EXPECT_EQ(a, 255);
}

TEST_F(ColorEditorTest, AlphaShowsOverACheckerboardAndInTheHexField) {
  auto* hex = Driver().FindAs<XANDlgEditor>("Host/Color/Hex");
  ASSERT_NE(hex, nullptr);
  EXPECT_EQ(hex->GetText().Std(), "#000000");
  EXPECT_EQ(Driver().FindAs<XANDlgSlider>("Host/Color/Alpha")->GetCurrentValue(), 255.0f);
  ASSERT_TRUE(Driver().SetSliderValue("Host/Color/Red", 255));
  ASSERT_TRUE(Driver().SetSliderValue("Host/Color/Alpha", 51));
  EXPECT_EQ(editor->GetPreviewAlpha(), 51);
  // Alpha 51 is 0x33 and adds two digits at the end; at alpha 255 the field keeps to six digits,
  // as the checks before and after this one show.
  EXPECT_EQ(hex->GetText().Std(), "#FF000033");
  // Squares of 8 pixels, light and dark, seen through the colour; the swatch itself is opaque.
  const XANPixelImage* fb = editor->GetFramebuffer();
  auto at = [fb](int x, int y) {
    const unsigned char* p =
        fb->GetPixelsToRead() + (static_cast<std::size_t>(y) * fb->GetWidth() + x) * 4;
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  // Alpha 51 is 51 / 255 = 0.2, so 0.8 of the board shows through. A light square of 255 gives
  // green 255 * 0.8 = 204; a dark one of 204 gives red 51 + 163.2 = 214 and green 163. Moving 8
  // pixels in one direction changes the shade, moving 8 in both brings it back.
  EXPECT_EQ(at(3, 3), (std::array<int, 4>{255, 204, 204, 255}));
  EXPECT_EQ(at(11, 3), (std::array<int, 4>{214, 163, 163, 255}));
  EXPECT_EQ(at(11, 11), (std::array<int, 4>{255, 204, 204, 255}));
  {
    XANEventScope scope;
    editor->SetSelectedColor(1, 2, 3);  // a preset without alpha is opaque
  }
  EXPECT_EQ(editor->GetPreviewAlpha(), 255);
  EXPECT_EQ(hex->GetText().Std(), "#010203");
}

TEST_F(ColorEditorTest, PresetIsClampedAndShownOnTheSliders) {
  {
    XANEventScope scope;
    editor->SetSelectedColor(300, -5, 128);
  }
  int r, g, b, a;
  Rgb(r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 128);
  EXPECT_EQ(Driver().FindAs<XANDlgSlider>("Host/Color/Red")->GetCurrentValue(), 255.0f);
  EXPECT_EQ(Driver().FindAs<XANDlgSlider>("Host/Color/Blue")->GetCurrentValue(), 128.0f);
  SwatchCentre(r, g, b, a);
  EXPECT_EQ(b, 128);
}

TEST_F(ColorEditorTest, HueSaturationAndValue) {
  struct Case {
    int r, g, b, h, s, v;
  };
  // Hue is in degrees, saturation and value run from 0 to 255. For 255, 128, 0 the hue is 60 * 128
  // / 255 = 30.1, expected as 30; its mirror 255, 0, 128 lies at 329.9 and is expected as 330.
  // Greys have no hue, so theirs is reported as 0.
  const Case cases[] = {{255, 0, 0, 0, 255, 255},     {0, 255, 0, 120, 255, 255},
                        {0, 0, 255, 240, 255, 255},   {255, 128, 0, 30, 255, 255},
                        {255, 0, 128, 330, 255, 255}, {100, 100, 100, 0, 0, 100},
                        {0, 0, 0, 0, 0, 0},           {255, 255, 128, 60, 127, 255}};
  for (const Case& c : cases) {
    editor->SetSelectedColor(c.r, c.g, c.b);
    int r, g, b, h, s, v;
    editor->GetIntPreviewColor(r, g, b, h, s, v);
    EXPECT_EQ(h, c.h) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(s, c.s) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(v, c.v) << c.r << "," << c.g << "," << c.b;
  }
}

TEST_F(ColorEditorTest, MissingSlidersOrSwatchStillKeepTheColour) {
  for (const char* what : {"XANDlgSlider", "XANPixelBuffer"}) {
    SCOPED_TRACE(what);
    XANFaultInjector::FailAllAllocationsOf(what);
    XANColorEditor* bare = nullptr;
    {
      XANEventScope scope;
      bare = new (std::nothrow) XANColorEditor(host, "Bare", 0);
    }
    // Faults are switched off before the ASSERT, so a failure there cannot leave them on for the
    // code that follows.
    XANFaultInjector::Reset();
    ASSERT_NE(bare, nullptr);
    bare->SetSelectedColor(10, 20, 30);
    int r, g, b, h, s, v;
    bare->GetIntPreviewColor(r, g, b, h, s, v);
    EXPECT_EQ(r + g + b, 60);
    XANCommand::Destroy(bare);
  }
}

}  // namespace
