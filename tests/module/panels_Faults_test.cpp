// Every allocation of building and using a panel may fail: the panel then goes on without
// that part, and nothing crashes or leaks (the sanitizer build checks the second half).

#include <cstdint>
#include <functional>

#include "panels/XANMMediaImageDlgColorEdit.h"
#include "panels/XANMMediaImageDlgFrmCommandBar.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "panels/XANMMediaImageDlgFrmPalette.h"
#include "panels/XANMMediaImageDlgFrmToolBar.h"
#include "platform/base/XANFaultInjector.h"
#include "tests/module/panels_TestSupport.h"

namespace {

using namespace panels_test;

class PanelsFaultsTest : public PanelsFixture {
 protected:
  // Runs the scenario once to count its allocations, then once more failing each in turn.
  void Sweep(const std::function<void()>& scenario) {
    EXPECT_GT(SweepEachAllocation(scenario, [this] { DestroyPanels(); }), 0);
  }
  void DestroyPanels() {
    while (Host()->GetChildCount() > 0) {
      XANCommand::Destroy(Host()->GetChild(Host()->GetChildCount() - 1));
    }
    App().FlushDelayedDestructions();
  }
};

TEST_F(PanelsFaultsTest, ToolBar) {
  Sweep([this] {
    EditMode mode = EditMode::Pick;
    unsigned char changed = 0;
    FillMode fill = FillMode::Frame;
    std::int32_t brush = 0;
    XANMMediaImageDlgFrmToolBar* bar = nullptr;
    InEvent([&] { bar = new (std::nothrow) XANMMediaImageDlgFrmToolBar(Host()); });
    if (bar) {
      bar->EditModeLink = &mode;
      bar->ToolChangedLink = &changed;
      bar->FillModeLink = &fill;
      bar->BrushLink = &brush;
    }
    Driver().Click("Host/ToolBar/EditMode/Line");
    Driver().Click("Host/ToolBar/SubTool/Brushes/Line3");
    Driver().Click("Host/ToolBar/EditMode/Rect");
    Driver().Click("Host/ToolBar/SubTool/FillMode/Both");
    // Choices whose buttons exist still land in the linked fields.
    if (bar && bar->GetBrushButton(8) && bar->GetEditModeButton(4) && bar->GetBrushFrame() &&
        bar->GetEditModeFrame()) {
      EXPECT_EQ(brush, 8);
    }
    if (bar) {
      // Nothing is written through the links once the tool bar is gone.
      bar->EditModeLink = nullptr;
      bar->ToolChangedLink = nullptr;
      bar->FillModeLink = nullptr;
      bar->BrushLink = nullptr;
    }
  });
}

TEST_F(PanelsFaultsTest, CommandBar) {
  Sweep([this] {
    XANMMediaImageDlgFrmCommandBar* bar = nullptr;
    InEvent([&] { bar = new (std::nothrow) XANMMediaImageDlgFrmCommandBar(Host()); });
    Driver().Click("Host/CommandBar/Clear");
    Driver().Click("Host/CommandBar/Brightness");
    if (bar && bar->GetButton(4)) {
      EXPECT_EQ(bar->CommandCode, 14);
    }
  });
}

TEST_F(PanelsFaultsTest, PaletteDrawingColorsAndColorEdit) {
  Sweep([this] {
    XANMMediaImageDlgColorEdit* dialog = nullptr;
    XANMMediaImageDlgFrmDrawingColors* colors = nullptr;
    XANMMediaImageDlgFrmPalette* palette = nullptr;
    InEvent([&] {
      dialog = new (std::nothrow) XANMMediaImageDlgColorEdit(Host(), "Color");
      colors = new (std::nothrow) XANMMediaImageDlgFrmDrawingColors(Host(), "DrawingColors");
      palette = new (std::nothrow) XANMMediaImageDlgFrmPalette(Host(), "Palette", 1);
      if (palette) {
        palette->SetLinkedFrame(colors);
      }
    });
    Driver().ClickAt("Host/DrawingColors/ColorViewer", 56.5, 20.5);
    Driver().ClickAt("Host/Palette/ColorViewer", 52.5, 32.5);
    Driver().DoubleClickAt("Host/Palette/ColorViewer", 12.5, 12.5);
    if (dialog) {
      InEvent([&] {
        dialog->ShowColor(1, 2, 3);
        dialog->TargetFrame = palette;
      });
    }
    Driver().SetSliderValue("Host/Color/Color/Red", 99);
    Driver().PressApply("Host/Color");
    Driver().PressCancel("Host/Color");
    if (colors) {
      int r = -1, g = -1, b = -1;
      colors->GetPrimaryColor(r, g, b);
      EXPECT_GE(r, 0);
    }
  });
}

}  // namespace
