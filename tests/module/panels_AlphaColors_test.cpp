// Colours with alpha as a user meets them in the editor: the colour edit dialog's alpha slider
// and hex field (good entries applied, bad ones marked and never applied), the transparent
// swatch, and drawing that replaces pixels with the colour, alpha included.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "platform/image/XANColorEditor.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgEditor.h"
#include "platform/toolkit/XANDlgLabel.h"
#include "platform/toolkit/XANDlgSlider.h"
#include "tests/support/EditorHost.h"

namespace {

constexpr const char* kColor = "Editor/Frame/Color";
constexpr const char* kHex = "Editor/Frame/Color/Color/Hex";
constexpr const char* kMark = "Editor/Frame/Color/Color/HexMark";
constexpr const char* kAlpha = "Editor/Frame/Color/Color/Alpha";
constexpr unsigned int kWhite = Rgba(255, 255, 255);

using Rgba4 = std::array<int, 4>;

class AlphaColorsTest : public EditorHostTest {
 protected:
  void SetUp() override {
    EditorHostTest::SetUp();
    picture_ = MakeFilledPicture(20, 16, XANPixelImage::kRGBA, kWhite);
    ASSERT_NE(picture_, nullptr);
    ASSERT_NE(Host().Launch(*picture_), nullptr);
    ASSERT_NE(Host().Frame(), nullptr);
    Host().SetZoom(1);
  }
  void TearDown() override {
    if (picture_) picture_->Release();
    EditorHostTest::TearDown();
  }
  XANInputDriver& D() { return Host().Driver(); }
  // A double click on a drawing colours slot opens the colour edit dialog on it.
  bool EditSlot(int i) {
    return D().DoubleClickAt("Editor/Frame/DrawingColors/ColorViewer", 4 + 36 * i + 16.5, 20.5);
  }
  Rgba4 Slot(int i) {
    Rgba4 v = {-1, -1, -1, -1};
    auto* colors = D().FindAs<XANMMediaImageDlgFrmDrawingColors>("Editor/Frame/DrawingColors");
    if (colors) colors->GetTableColor(i, v[0], v[1], v[2], v[3]);
    return v;
  }
  std::string Hex() { return D().FindAs<XANDlgEditor>(kHex)->GetText().Std(); }
  // The mark beside the field, as the user sees it: shown or not.
  bool Marked() { return D().Find(kMark) && D().Find(kMark)->GetVisibility() == 2; }
  Rgba4 EditorColor() {
    auto* editor = D().FindAs<XANColorEditor>("Editor/Frame/Color/Color");
    int r, g, b, h, s, v;
    editor->GetIntPreviewColor(r, g, b, h, s, v);
    return {r, g, b, editor->GetPreviewAlpha()};
  }

  XANPixelImage* picture_ = nullptr;
};

TEST_F(AlphaColorsTest, TheHexFieldTakesBothFormsAndApplyCarriesAlpha) {
  ASSERT_TRUE(EditSlot(0));
  EXPECT_EQ(Hex(), "#000000");
  struct Case {
    const char* typed;
    Rgba4 color;
    const char* shown;
  };
  const Case cases[] = {{"#FF8000", {255, 128, 0, 255}, "#FF8000"},
                        {"#00ff0080", {0, 255, 0, 128}, "#00FF0080"},
                        {"  1a2B3c00 ", {26, 43, 60, 0}, "#1A2B3C00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(D().TypeText(kHex, c.typed));
    EXPECT_FALSE(Marked());
    EXPECT_EQ(Hex(), c.shown);
    EXPECT_EQ(EditorColor(), c.color);
    EXPECT_EQ(D().FindAs<XANDlgSlider>(kAlpha)->GetCurrentValue(), c.color[3]);
    ASSERT_TRUE(D().PressApply(kColor));
    EXPECT_EQ(Slot(0), c.color);
  }
}

TEST_F(AlphaColorsTest, ABadHexEntryIsMarkedAndNothingIsApplied) {
  ASSERT_TRUE(EditSlot(1));
  ASSERT_TRUE(D().TypeText(kHex, "#40506070"));
  ASSERT_TRUE(D().PressApply(kColor));
  const Rgba4 before = {64, 80, 96, 112};
  ASSERT_EQ(Slot(1), before);
  // A slider moved but not applied yet, then a bad entry: Apply applies neither.
  for (const char* typed :
       {"#12345", "#1234567", "#GG0000", "blue", "", "#FF00FF00FF", "##FF0000"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(D().SetSliderValue("Editor/Frame/Color/Color/Red", 200));
    EXPECT_FALSE(Marked());
    ASSERT_TRUE(D().TypeText(kHex, typed));
    EXPECT_TRUE(Marked());
    EXPECT_EQ(EditorColor(), (Rgba4{200, 80, 96, 112}));  // the colour shown stays
    ASSERT_TRUE(D().PressApply(kColor));
    EXPECT_EQ(Slot(1), before);
  }
  EXPECT_NE(std::string(D().FindAs<XANDlgLabel>(kMark)->GetTitle().c_str()).find("#RRGGBBAA"),
            std::string::npos);
  // A slider move puts the field right again, and Apply works again.
  ASSERT_TRUE(D().SetSliderValue(kAlpha, 255));
  EXPECT_FALSE(Marked());
  EXPECT_EQ(Hex(), "#C85060");
  ASSERT_TRUE(D().PressApply(kColor));
  EXPECT_EQ(Slot(1), (Rgba4{200, 80, 96, 255}));
}

TEST_F(AlphaColorsTest, DrawingReplacesPixelsWithTheColourAlphaIncluded) {
  // The default colours are opaque: a user who never touches alpha sees no change.
  EXPECT_EQ(Slot(0), (Rgba4{0, 0, 0, 255}));
  EXPECT_EQ(Slot(1), (Rgba4{127, 127, 127, 255}));
  ASSERT_TRUE(Host().ChooseTool("Brush"));
  ASSERT_TRUE(Host().ChooseTool("Point1"));
  ASSERT_TRUE(Host().ClickAt(3, 3));
  EXPECT_EQ(PixelAt(Host().WorkingPicture(), 3, 3), Rgba(0, 0, 0));

  // Red at half alpha through the hex field: the pixel becomes exactly that, not a blend with
  // the white below.
  ASSERT_TRUE(EditSlot(0));
  ASSERT_TRUE(D().TypeText(kHex, "#FF000080"));
  ASSERT_TRUE(D().PressApply(kColor));
  ASSERT_TRUE(Host().ClickAt(5, 5));
  EXPECT_EQ(PixelAt(Host().WorkingPicture(), 5, 5), Rgba(255, 0, 0, 128));

  // The palette's transparent swatch (right of the top row) paints all four bytes 0; a fill
  // with it makes a whole area transparent.
  ASSERT_TRUE(D().ClickAt("Editor/Frame/Palette/ColorViewer", 172.5, 32.5));
  EXPECT_EQ(Slot(0), (Rgba4{0, 0, 0, 0}));
  ASSERT_TRUE(Host().ClickAt(7, 5));
  EXPECT_EQ(PixelAt(Host().WorkingPicture(), 7, 5), 0u);
  ASSERT_TRUE(Host().ChooseTool("Fill"));
  ASSERT_TRUE(Host().ClickAt(15, 12));
  EXPECT_EQ(PixelAt(Host().WorkingPicture(), 19, 15), 0u);
  EXPECT_EQ(PixelAt(Host().WorkingPicture(), 5, 5), Rgba(255, 0, 0, 128));
  EXPECT_EQ(CountPixels(Host().WorkingPicture(), kWhite), 0);
}

}  // namespace
