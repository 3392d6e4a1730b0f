// The colour edit dialog on a swatch frame: preset, Apply into the target, dismissal.

#include "panels/XANMMediaImageDlgColorEdit.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "panels/XANMMediaImageDlgFrmPalette.h"
#include "platform/image/XANColorEditor.h"
#include "tests/module/panels_TestSupport.h"

namespace {

using namespace panels_test;

// Drives the colour edit dialog together with a palette and a drawing colours frame, all children
// of the test host. A double click on a swatch or slot sends a colour edit notification to the
// host. The fixture's callback then loads that frame's colour into the dialog and makes the frame
// its target, and Apply writes the slider values there. The palette is linked to the drawing
// colours, so its changes travel on to the selected slot but not back.
class PanelsColorEditTest : public PanelsFixture {
 protected:
  void SetUp() override {
    PanelsFixture::SetUp();
    InEvent([this] {
      dialog_ = new (std::nothrow) XANMMediaImageDlgColorEdit(Host(), "Color");
      if (dialog_) {
        dialog_->SetVisibility(XANDialog::kHidden);
      }
      colors_ = new (std::nothrow) XANMMediaImageDlgFrmDrawingColors(Host(), "DrawingColors");
      palette_ = new (std::nothrow) XANMMediaImageDlgFrmPalette(Host(), "Palette", 1);
      if (palette_) {
        palette_->SetLinkedFrame(colors_);
      }
    });
    // A failed nothrow new leaves null here. The checks stand outside the lambda because a failing
    // ASSERT inside it would leave only the lambda, not SetUp.
    ASSERT_NE(dialog_, nullptr);
    ASSERT_NE(colors_, nullptr);
    ASSERT_NE(palette_, nullptr);
    // The edit frame's side: open the dialog on the asking frame's colour, make it the target.
    Host()->AddCallback(
        nullptr, XANGetMMIColorEditNotification()->GetKind(),
        [this](XANCommand* sender, XANNotification*, XANClientData) {
          // Senders are matched by pointer, so a request from elsewhere leaves the dialog and its
          // target as they were.
          XANMMediaImageDlgFrmPalette* frame =
              sender == colors_ ? colors_ : (sender == palette_ ? palette_ : nullptr);
          if (!frame) {
            return;
          }
          int r = 0, g = 0, b = 0;
          frame->GetCurrentColor(r, g, b);
          dialog_->ShowColor(r, g, b);
          dialog_->TargetFrame = frame;
        },
        nullptr);
  }

  // Reads what the editor shows, applied or not. The -1 start values match no real colour, so a
  // read that fills nothing in cannot pass.
  Rgb EditorColor() const {
    int r = -1, g = -1, b = -1, h = 0, s = 0, v = 0;
    dialog_->GetColorEditor()->GetIntPreviewColor(r, g, b, h, s, v);
    return {r, g, b};
  }
  // The user moves the three sliders of the colour editor.
  bool SetColor(const Rgb& c) {
    // Moves the sliders only; no frame changes until Apply. The chain stops at the first slider
    // that cannot be set.
    return Driver().SetSliderValue("Host/Color/Color/Red", c[0]) &&
           Driver().SetSliderValue("Host/Color/Color/Green", c[1]) &&
           Driver().SetSliderValue("Host/Color/Color/Blue", c[2]);
  }
  // Aims at the middle of a 16 pixel swatch, eight to a row, with y counted from the bottom.
  // Swatch 12 is column 4 of the lower row: x = 4 + 80 + 8.5 = 92.5, y = 4 + 8.5 = 12.5.
  bool EditPaletteSwatch(int i) {
    return Driver().DoubleClickAt("Host/Palette/ColorViewer", 4 + 20 * (i % 8) + 8.5,
                                  (i < 8 ? 24 : 4) + 8.5);
  }
  // Slots are 36 apart, so slot 1 is hit at x = 4 + 36 + 16.5 = 56.5.
  bool EditSlot(int i) {
    return Driver().DoubleClickAt("Host/DrawingColors/ColorViewer", 4 + 36 * i + 16.5, 20.5);
  }
  // Reads the drawn result, where Table reads the stored colour. A test that checks both notices a
  // frame that stores a colour without redrawing it.
  Rgb PaletteSwatchPixel(int i) const {
    return PixelAt(FramebufferOf(palette_->GetViewer()), 4 + 20 * (i % 8) + 8,
                   (i < 8 ? 24 : 4) + 8);
  }
  Rgb SlotPixel(int i) const {
    return PixelAt(FramebufferOf(colors_->GetViewer()), 4 + 36 * i + 16, 20);
  }
  Rgb Table(const XANMMediaImageDlgFrmPalette* f, int i) const {
    Rgb v = {-1, -1, -1};
    f->GetTableColor(i, v[0], v[1], v[2]);
    return v;
  }

  XANMMediaImageDlgColorEdit* dialog_ = nullptr;
  XANMMediaImageDlgFrmDrawingColors* colors_ = nullptr;
  XANMMediaImageDlgFrmPalette* palette_ = nullptr;
};

TEST_F(PanelsColorEditTest, StartsHiddenWithMidGreyAndItsTitle) {
  ASSERT_NE(dialog_->GetColorEditor(), nullptr);
  EXPECT_EQ(dialog_->GetVisibility(), XANDialog::kHidden);
  EXPECT_EQ(EditorColor(), (Rgb{128, 128, 128}));
  EXPECT_EQ(std::string(dialog_->GetTitle().c_str()), "Edit Color");
  EXPECT_TRUE(dialog_->HasApplyButton());
  EXPECT_TRUE(dialog_->HasCancelButton());
  EXPECT_EQ(dialog_->TargetFrame, nullptr);
}

TEST_F(PanelsColorEditTest, ApplyOnAPaletteSwatchChangesItAndThePrimaryColor) {
  ASSERT_TRUE(EditPaletteSwatch(6));
  EXPECT_EQ(dialog_->GetVisibility(), XANDialog::kShown);
  EXPECT_EQ(EditorColor(), (Rgb{0, 0, 255}));
  EXPECT_EQ(dialog_->TargetFrame, palette_);

  ASSERT_TRUE(SetColor({200, 100, 50}));
  ASSERT_TRUE(Driver().PressApply("Host/Color"));
  EXPECT_EQ(PaletteSwatchPixel(6), (Rgb{200, 100, 50}));
  EXPECT_EQ(Table(palette_, 6), (Rgb{200, 100, 50}));
  // The double click left slot 0 selected, so the link carries the applied colour there, while
  // slot 1 keeps its grey.
  EXPECT_EQ(SlotPixel(0), (Rgb{200, 100, 50}));
  EXPECT_EQ(Table(colors_, 0), (Rgb{200, 100, 50}));
  EXPECT_EQ(Table(colors_, 1), (Rgb{127, 127, 127}));
  // Apply keeps the dialog open.
  EXPECT_EQ(dialog_->GetVisibility(), XANDialog::kShown);
}

TEST_F(PanelsColorEditTest, ApplyOnADrawingColorChangesOnlyThatSlot) {
  ASSERT_TRUE(EditSlot(1));
  EXPECT_EQ(EditorColor(), (Rgb{127, 127, 127}));
  EXPECT_EQ(dialog_->TargetFrame, colors_);
  ASSERT_TRUE(SetColor({10, 220, 30}));
  ASSERT_TRUE(Driver().PressApply("Host/Color"));
  EXPECT_EQ(SlotPixel(1), (Rgb{10, 220, 30}));
  EXPECT_EQ(Table(colors_, 1), (Rgb{10, 220, 30}));
  EXPECT_EQ(SlotPixel(0), (Rgb{0, 0, 0}));
  // The link runs one way, so a colour applied to a slot must turn up in none of the 16 swatches.
  for (int i = 0; i < 16; ++i) {
    EXPECT_NE(Table(palette_, i), (Rgb{10, 220, 30})) << i;
  }
  // Swatch 1 starts with the same grey as slot 1, so it would be the one to change if the target
  // were found by colour.
  EXPECT_EQ(PaletteSwatchPixel(1), (Rgb{127, 127, 127}));
}

TEST_F(PanelsColorEditTest, CancelAndCloseOnlyHide) {
  ASSERT_TRUE(EditPaletteSwatch(2));
  ASSERT_TRUE(SetColor({1, 2, 3}));
  ASSERT_TRUE(Driver().PressCancel("Host/Color"));
  EXPECT_EQ(dialog_->GetVisibility(), XANDialog::kHidden);
  // Cancel keeps the target; the next edit request replaces it.
  EXPECT_EQ(dialog_->TargetFrame, palette_);
  EXPECT_EQ(Table(palette_, 2), (Rgb{255, 0, 0}));
  // Red came over with the double click that selected swatch 2. The sliders' 1, 2, 3 were never
  // applied.
  EXPECT_EQ(Table(colors_, 0), (Rgb{255, 0, 0}));
  EXPECT_TRUE(XANCommand::IsAlive(dialog_));

  // A later edit request opens it again on the new swatch and target.
  ASSERT_TRUE(EditSlot(1));
  EXPECT_EQ(dialog_->GetVisibility(), XANDialog::kShown);
  EXPECT_EQ(EditorColor(), (Rgb{127, 127, 127}));
  EXPECT_EQ(dialog_->TargetFrame, colors_);
  ASSERT_TRUE(Driver().CloseWindow("Host/Color"));
  EXPECT_EQ(dialog_->GetVisibility(), XANDialog::kHidden);
  EXPECT_TRUE(XANCommand::IsAlive(dialog_));
  EXPECT_EQ(Table(colors_, 1), (Rgb{127, 127, 127}));
  // Hidden, it takes no Apply.
  EXPECT_FALSE(Driver().PressApply("Host/Color"));
}

TEST_F(PanelsColorEditTest, TwoAppliesLeaveTheSecondColor) {
  ASSERT_TRUE(EditPaletteSwatch(12));
  ASSERT_TRUE(SetColor({50, 60, 70}));
  ASSERT_TRUE(Driver().PressApply("Host/Color"));
  // No new edit request comes between the two applies, so the target has to survive the first one.
  ASSERT_TRUE(SetColor({80, 90, 100}));
  ASSERT_TRUE(Driver().PressApply("Host/Color"));
  EXPECT_EQ(Table(palette_, 12), (Rgb{80, 90, 100}));
  EXPECT_EQ(PaletteSwatchPixel(12), (Rgb{80, 90, 100}));
  EXPECT_EQ(Table(colors_, 0), (Rgb{80, 90, 100}));
}

TEST_F(PanelsColorEditTest, ApplyWithoutATargetOrAfterItWentDoesNothing) {
  // ShowColor called directly shows the dialog but sets no target, so the Apply below has nowhere
  // to write.
  InEvent([this] { dialog_->ShowColor(5, 6, 7); });
  EXPECT_EQ(EditorColor(), (Rgb{5, 6, 7}));
  ASSERT_TRUE(Driver().PressApply("Host/Color"));
  EXPECT_EQ(Table(palette_, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(Table(colors_, 0), (Rgb{0, 0, 0}));

  ASSERT_TRUE(EditSlot(0));
  XANCommand::Destroy(colors_);
  // Cleared so that the callback's sender check and the helpers never use the destroyed frame. The
  // dialog's own TargetFrame is not reset here: Apply has to cope with the frame being gone.
  colors_ = nullptr;
  ASSERT_TRUE(Driver().PressApply("Host/Color"));
  EXPECT_EQ(Table(palette_, 0), (Rgb{0, 0, 0}));
}

}  // namespace
