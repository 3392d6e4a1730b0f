// The assembled editor: which panels the edit frame builds for each style, how they are linked
// to the frame, where they sit, and what is left when one cannot be built.

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "panels/XANMMediaImageDlgColorEdit.h"
#include "panels/XANMMediaImageDlgFrmCommandBar.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "panels/XANMMediaImageDlgFrmPalette.h"
#include "panels/XANMMediaImageDlgFrmToolBar.h"
#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANMMediaImageDlgFrmPreview.h"
#include "platform/image/XANPixelImage.h"
#include "tests/support/EditorHost.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {

constexpr unsigned int kRed = Rgba(255, 0, 0);

// Opens the editor directly with a style of the test's choice. Tests that go through several
// styles, sizes or failures use a host of their own in each round instead.
class AssemblyTest : public EditorHostTest {
 protected:
  // An editor of that style on a red picture of that size.
  XANMMediaImageDlgFrmEdit* OpenOn(int width, int height, unsigned long style) {
    XANPixelImage* picture = MakeFilledPicture(width, height, XANPixelImage::kRGBA, kRed);
    if (!picture) return nullptr;
    Host().Open([&](XANDialog* parent) {
      // Allocation without exceptions: a failure gives a null pointer and not a throw out of the
      // factory.
      return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Editor", *picture, style);
    });
    // Gives up the test's own reference once the dialog has been built; from here on the picture
    // is reached through the frame.
    picture->Release();
    return Host().Frame();
  }
};

TEST_F(AssemblyTest, ImageStyleHasTheLargeViewerAndNoPreview) {
  // Style 0x400 gives the 600 x 450 viewer without a preview, 0x800 the 512 x 512 viewer with one.
  XANMMediaImageDlgFrmEdit* frame = OpenOn(20, 10, 0x400);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetViewer(), nullptr);
  // The view size asked for (the drawing surface itself may be a little larger).
  EXPECT_EQ(frame->GetViewer()->GetVW(), 600);
  EXPECT_EQ(frame->GetViewer()->GetVH(), 450);
  EXPECT_EQ(frame->GetPreviewFrame(), nullptr);
  EXPECT_EQ(Host().Driver().Find("Editor/Frame/Preview"), nullptr);
  EXPECT_NE(frame->GetIndicator(), nullptr);
  // The same object and not a copy, so what is drawn into the frame's image is what the viewer has
  // as its source.
  EXPECT_EQ(frame->GetViewer()->GetSourceImage(), frame->GetImage());
}

TEST_F(AssemblyTest, IconStyleHasTheSmallViewerAndAPreviewSizedByTheIcon) {
  const struct {
    // The side is the width plus 2 up to a width of 100, and 100 beyond it: 32 gives 34, 100 gives
    // 102, but 101 gives 100. The cases at 100 and 101 hold that limit in place.
    int width, height, side;
  } cases[] = {{32, 16, 34}, {100, 100, 102}, {101, 20, 100}, {256, 256, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // A host of its own in each round, because the preview gets its size when the editor is built.
    EditorHost host;
    XANPixelImage* picture = MakeFilledPicture(c.width, c.height, XANPixelImage::kRGBA, kRed);
    host.Open([&](XANDialog* parent) {
      return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Editor", *picture, 0x800);
    });
    picture->Release();
    XANMMediaImageDlgFrmEdit* frame = host.Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetViewer(), nullptr);
    EXPECT_EQ(frame->GetViewer()->GetVW(), 512);
    EXPECT_EQ(frame->GetViewer()->GetVH(), 512);
    auto* preview = host.Driver().FindAs<XANMMediaImageDlgFrmPreview>("Editor/Frame/Preview");
    ASSERT_NE(preview, nullptr);
    // The panel found by its path and the one the frame points to must be the same.
    EXPECT_EQ(preview, frame->GetPreviewFrame());
    EXPECT_EQ(preview->GetPanelWidth(), c.side);
    EXPECT_EQ(preview->GetPanelHeight(), c.side);
  }
}

TEST_F(AssemblyTest, PreviewFollowsEveryDrawingStep) {
  XANMMediaImageDlgFrmEdit* frame = OpenOn(32, 16, 0x800);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetPreviewFrame(), nullptr);
  const XANPixelImage* shown = frame->GetPreviewFrame()->GetFramebuffer();
  ASSERT_NE(shown, nullptr);
  // Red must be visible first, or the later count of 0 would prove nothing.
  EXPECT_GT(CountPixels(shown, kRed), 0);
  // Fill the whole picture with the primary colour (black).
  ASSERT_TRUE(Host().ChooseTool("Fill"));
  // One click anywhere is enough, since the picture has a single colour and the fill spreads over
  // all of it.
  ASSERT_TRUE(Host().PressAt(3, 3));
  ASSERT_TRUE(Host().ReleaseAt(3, 3));
  // Fetched again, because drawing may have given the preview another framebuffer.
  shown = frame->GetPreviewFrame()->GetFramebuffer();
  EXPECT_EQ(CountPixels(shown, kRed), 0);
  EXPECT_GT(CountPixels(shown, Rgba(0, 0, 0)), 0);
}

TEST_F(AssemblyTest, ToolBarIsLinkedToTheFrame) {
  XANMMediaImageDlgFrmEdit* frame = OpenOn(10, 10, 0x400);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetToolBar(), nullptr);
  // The tool bar's initial choices, copied in; the Point2 default is replaced.
  EXPECT_EQ(frame->GetActiveMode(), EditMode::Pick);
  EXPECT_EQ(frame->GetFillStyle(), FillMode::Frame);
  EXPECT_EQ(frame->GetBrushShape(), XANMMIPoint1);
  // Copying the initial choices in does not count as a change of tool; the flag rises with the
  // first choice made by the user.
  EXPECT_EQ(frame->GetToolChanged(), 0);
  EXPECT_EQ(frame->GetFirstPoint(), 1);

  // Every choice arrives in the frame's fields.
  ASSERT_TRUE(Host().ChooseTool("Ellipse"));
  EXPECT_EQ(frame->GetActiveMode(), EditMode::Ellipse);
  EXPECT_EQ(frame->GetToolChanged(), 1);
  ASSERT_TRUE(Host().ChooseTool("Both"));
  EXPECT_EQ(frame->GetFillStyle(), FillMode::Both);
  ASSERT_TRUE(Host().ChooseTool("Brush"));
  ASSERT_TRUE(Host().ChooseTool("Square3"));
  EXPECT_EQ(frame->GetBrushShape(), XANMMISquare3);
  // The next press takes the tool change in.
  ASSERT_TRUE(Host().PressAt(0, 0));
  // The flag is cleared by the press itself, before any release.
  EXPECT_EQ(frame->GetToolChanged(), 0);
}

TEST_F(AssemblyTest, PaletteSwatchBecomesTheDrawingColour) {
  XANMMediaImageDlgFrmEdit* frame = OpenOn(12, 12, 0x400);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetDrawingColors(), nullptr);
  ASSERT_NE(frame->GetPalette(), nullptr);
  // The palette is linked to the drawing colours panel, which is how a click on a swatch gets
  // there.
  EXPECT_EQ(frame->GetPalette()->GetLinkedFrame(), frame->GetDrawingColors());
  // Swatch 6 (blue): second row of eight, seventh column.
  ASSERT_TRUE(Host().Driver().ClickAt("Editor/Frame/Palette/ColorViewer", 132, 32));
  // Values no colour can have, so a call that wrote nothing would fail the checks.
  int r = -1, g = -1, b = -1;
  frame->GetDrawingColors()->GetPrimaryColor(r, g, b);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 255);
  // And a brush then draws in it.
  Host().SetZoom(1);
  ASSERT_TRUE(Host().ChooseTool("Brush"));
  ASSERT_TRUE(Host().PressAt(5, 5));
  // Checked without a release: the brush draws as soon as the button goes down.
  EXPECT_EQ(PixelAt(frame->GetImage(), 5, 5), Rgba(0, 0, 255));
}

TEST_F(AssemblyTest, ColourEditDialogStartsHidden) {
  XANMMediaImageDlgFrmEdit* frame = OpenOn(4, 4, 0x400);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetColorEdit(), nullptr);
  // The dialog is built together with the frame and kept hidden, so it exists before anyone asks
  // for it.
  EXPECT_EQ(frame->GetColorEdit()->GetVisibility(), XANDialog::kHidden);
  EXPECT_NE(frame->GetCommandBar(), nullptr);
}

TEST_F(AssemblyTest, LayoutPutsThePanelsOnTheGrid) {
  // The five common panels must have the same cells in both styles; the preview is the one
  // addition of 0x800.
  for (unsigned long style : {0x400ul, 0x800ul}) {
    SCOPED_TRACE(style);
    EditorHost host;
    XANPixelImage* picture = MakeFilledPicture(16, 16, XANPixelImage::kRGBA, kRed);
    host.Open([&](XANDialog* parent) {
      return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Editor", *picture, style);
    });
    picture->Release();
    XANMMediaImageDlgFrmEdit* frame = host.Frame();
    ASSERT_NE(frame, nullptr);
    const struct {
      const char* name;
      XANDialog* child;
      int row, column;  // -1: no attachment in that direction
    } cells[] = {{"command bar", frame->GetCommandBar(), 0, -1},
                 {"tool bar", frame->GetToolBar(), 2, 0},
                 {"viewer", frame->GetViewer(), 2, 2},
                 {"drawing colours", frame->GetDrawingColors(), 4, 0},
                 {"palette", frame->GetPalette(), 4, 2}};
    for (const auto& cell : cells) {
      SCOPED_TRACE(cell.name);
      ASSERT_NE(cell.child, nullptr);
      int line = -1, kind = -1;
      // The return value tells whether the child is attached in that direction, and line is
      // compared only if it should be. The command bar, for example, has row 0 and no column.
      EXPECT_EQ(frame->GetRow(cell.child, line, kind), cell.row >= 0);
      if (cell.row >= 0) {
        EXPECT_EQ(line, cell.row);
      }
      // Reset so that the row just read cannot pass for a column.
      line = -1;
      EXPECT_EQ(frame->GetColumn(cell.child, line, kind), cell.column >= 0);
      if (cell.column >= 0) {
        EXPECT_EQ(line, cell.column);
      }
    }
    int line = -1, kind = -1;
    if (style == 0x800ul) {
      // The preview shares the left column, between the tool bar and the drawing colours.
      ASSERT_NE(frame->GetPreviewFrame(), nullptr);
      EXPECT_TRUE(frame->GetColumn(frame->GetPreviewFrame(), line, kind));
      EXPECT_EQ(line, 0);
      EXPECT_TRUE(frame->GetRow(frame->GetPreviewFrame(), line, kind));
      // Row 3 is free between the tool bar in row 2 and the drawing colours in row 4.
      EXPECT_EQ(line, 3);
    }
  }
}

// A panel that cannot be allocated stays null; the editor works on without it.
TEST_F(AssemblyTest, MissingPanelsAreSkipped) {
  // The names are matched as text by the fault injector, so a class that is renamed has to be
  // renamed here too.
  const char* const classes[] = {"XANMMediaImageDlgFrmCommandBar",    "XANMMediaImage2DViewer",
                                 "XANMMediaImageDlgFrmPreview",       "XANMMediaImageDlgColorEdit",
                                 "XANMMediaImageDlgFrmDrawingColors", "XANMMediaImageDlgFrmPalette",
                                 "XANMMediaImageDlgFrmToolBar"};
  for (const char* name : classes) {
    SCOPED_TRACE(name);
    EditorHost host;
    XANPixelImage* picture = MakeFilledPicture(8, 8, XANPixelImage::kRGBA, kRed);
    // Armed after the picture is made and directly before the editor is built, so the failure
    // falls on the panel.
    XANFaultInjector::FailNextAllocationOf(name);
    host.Open([&](XANDialog* parent) {
      // Style 0x800, because the preview is in the list and 0x400 would not build one.
      return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Editor", *picture, 0x800);
    });
    picture->Release();
    // Proves that the failure really struck this class; without it a round could pass with every
    // panel present.
    EXPECT_EQ(XANFaultInjector::LastFailure(), name);
    // Disarmed before the editor is used, so the rest of the round runs with normal allocation.
    XANFaultInjector::Reset();
    XANMMediaImageDlgFrmEdit* frame = host.Frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetImage(), nullptr);
    EXPECT_EQ(host.Title(), "Icon Editor [8x8]  ");

    // As a string, so that == below compares the text and not the pointers.
    const std::string missing = name;
    if (missing == "XANMMediaImage2DViewer") {
      EXPECT_EQ(frame->GetViewer(), nullptr);
      // The indicator depends on the viewer and is missing along with it.
      EXPECT_EQ(frame->GetIndicator(), nullptr);
    }
    if (missing == "XANMMediaImageDlgFrmToolBar") {
      // Nothing links the fields: they keep their first values.
      EXPECT_EQ(frame->GetToolBar(), nullptr);
      EXPECT_EQ(frame->GetActiveMode(), EditMode::Pick);
      EXPECT_EQ(frame->GetFillStyle(), FillMode::Frame);
      // Point2 is the frame's own first value; with a tool bar it would have become Point1.
      EXPECT_EQ(frame->GetBrushShape(), XANMMIPoint2);
    }
    if (missing == "XANMMediaImageDlgFrmDrawingColors") {
      // No drawing colours: strokes draw colour word 0.
      EXPECT_EQ(frame->GetDrawingColors(), nullptr);
      host.SetZoom(1);
      ASSERT_TRUE(host.ChooseTool("Brush"));
      ASSERT_TRUE(host.ChooseTool("Point1"));
      ASSERT_TRUE(host.PressAt(2, 2));
      // Word 0 has every channel at 0, alpha included, so the red pixel must be gone even without
      // a colour to draw in.
      EXPECT_EQ(PixelAt(frame->GetImage(), 2, 2), 0u);
    }
    // It still ends as usual.
    ASSERT_TRUE(host.Driver().PressOK("Editor"));
    EXPECT_EQ(host.OkCount(), 1);
  }
}

}  // namespace
