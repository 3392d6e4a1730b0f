// The edit frame's panels: built in order, wired to the frame, laid out on the grid, and the
// frame's detachment from the viewer when it goes.

#include <new>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "panels/XANMMediaImageDlgColorEdit.h"
#include "panels/XANMMediaImageDlgFrmCommandBar.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "panels/XANMMediaImageDlgFrmPalette.h"
#include "panels/XANMMediaImageDlgFrmToolBar.h"
#include "platform/image/XANMMediaImageDlgFrmPreview.h"
#include "platform/toolkit/XANDlgLabel.h"
#include "platform/viewer/XANManipulator.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {

// Viewer sizes by editor style.
constexpr int kIconViewerSide = 512;
constexpr int kImageViewerWidth = 600;
constexpr int kImageViewerHeight = 450;
// The viewer with its icon frame and both scroll bars.
constexpr unsigned long kViewerStyle = 0xA;

// Grid: rows and columns of the panels; kind 1 sits on the line, kind 5 also stretches.
constexpr int kTopRow = 0, kMiddleRow = 2, kPreviewRow = 3, kBottomRow = 4, kStatusRow = 6;
constexpr int kLeftColumn = 0, kRightColumn = 2;

// What the viewer sends up for a key it does not take.
constexpr const char* kViewerKeyEvent = "XANKeybdEvent";

}  // namespace

void XANMMediaImageDlgFrmEdit::BuildChildren() {
  BuildCommandBar();
  BuildViewer();
  BuildPreview();
  BuildColorEdit();
  BuildColors();
  BuildToolBar();
  BuildStatusLine();
  LayOut();
}

void XANMMediaImageDlgFrmEdit::BuildCommandBar() {
  CommandBar = new (std::nothrow) XANMMediaImageDlgFrmCommandBar(this);
  if (!CommandBar) return;
  AddAnalyseNotificationCB(CommandBar, XANGetMMIUpdateNotification(),
                           &XANMMediaImageDlgFrmEdit::OnImageCommand, nullptr);
}

void XANMMediaImageDlgFrmEdit::BuildViewer() {
  const bool icon = (Style & XANMMIIconStyle) != 0;
  Viewer = new (std::nothrow)
      XANMMediaImage2DViewer(this, "Viewer", kBorder, icon ? kIconViewerSide : kImageViewerWidth,
                             icon ? kIconViewerSide : kImageViewerHeight, kViewerStyle);
  if (!Viewer) return;
  Indicator = Viewer->GetDefaultBackgroundIndicator();
  if (Indicator) {
    Indicator->SetMultiSelectionMode(0);
    AddAnalyseNotificationCB(Indicator, XANManipulator::GetXANBeginManipulate(),
                             &XANMMediaImageDlgFrmEdit::OnBeginManipulate, nullptr);
    AddAnalyseNotificationCB(Indicator, XANManipulator::GetXANManipulate(),
                             &XANMMediaImageDlgFrmEdit::OnManipulate, nullptr);
    AddAnalyseNotificationCB(Indicator, XANManipulator::GetXANEndManipulate(),
                             &XANMMediaImageDlgFrmEdit::OnEndManipulate, nullptr);
    AddAnalyseNotificationCB(Indicator, XANManipulator::GetXANHover(),
                             &XANMMediaImageDlgFrmEdit::OnHover, nullptr);
    AddAnalyseNotificationCB(Indicator, XANManipulator::GetXANEdit(),
                             &XANMMediaImageDlgFrmEdit::OnDoubleClick, nullptr);
  }
  // The keys the viewer does not take (tool letters, colour keys, Escape).
  AddAnalyseNotificationCB(Viewer, kViewerKeyEvent, &XANMMediaImageDlgFrmEdit::OnViewerKey,
                           nullptr);
  // The picture was installed before the viewer existed.
  if (Image) Viewer->SetImage(Image, 1);
}

void XANMMediaImageDlgFrmEdit::BuildPreview() {
  if (!(Style & XANMMIIconStyle)) return;
  const int side = PreviewSide(ImageWidth, ImageHeight);
  PreviewFrame = new (std::nothrow)
      XANMMediaImageDlgFrmPreview(this, "Preview", Image, nullptr, side, side, 1, kBorder);
}

void XANMMediaImageDlgFrmEdit::BuildColorEdit() {
  if (ColorEdit) return;
  ColorEdit = new (std::nothrow) XANMMediaImageDlgColorEdit(this, "Color");
  if (ColorEdit) ColorEdit->SetVisibility(XANDialog::kHidden);
}

void XANMMediaImageDlgFrmEdit::BuildColors() {
  DrawingColors = new (std::nothrow) XANMMediaImageDlgFrmDrawingColors(this, "DrawingColors");
  if (DrawingColors) {
    AddAnalyseNotificationCB(DrawingColors, XANGetMMIColorEditNotification(),
                             &XANMMediaImageDlgFrmEdit::OnColorEdit, DrawingColors);
  }
  Palette = new (std::nothrow) XANMMediaImageDlgFrmPalette(this, "Palette", 1);
  if (Palette) {
    // A swatch chosen in the palette becomes the selected drawing colour.
    Palette->SetLinkedFrame(DrawingColors);
    AddAnalyseNotificationCB(Palette, XANGetMMIColorEditNotification(),
                             &XANMMediaImageDlgFrmEdit::OnColorEdit, Palette);
  }
}

void XANMMediaImageDlgFrmEdit::BuildToolBar() {
  ToolBar = new (std::nothrow) XANMMediaImageDlgFrmToolBar(this);
  if (ToolBar) LinkToolBar();
}

void XANMMediaImageDlgFrmEdit::BuildStatusLine() {
  StatusLine = new (std::nothrow) XANDlgLabel(this, "StatusLine");
  if (!StatusLine) return;
  StatusLine->SetTitle(XANUnicodeString());
  if (Viewer) Viewer->SetStatusLine(StatusLine);
}

void XANMMediaImageDlgFrmEdit::LinkToolBar() {
  // From now on the tool bar writes every choice straight into these fields; the frame never
  // writes them back and reads them afresh at every gesture.
  ToolBar->EditModeLink = &ActiveMode;
  ToolBar->ToolChangedLink = &ToolChanged;
  ToolBar->FillModeLink = &FillStyle;
  ToolBar->BrushLink = &BrushShape;
  ToolBar->ToleranceLink = &FillTolerance;
  FillTolerance = ToolBar->CurrentTolerance;
  ActiveMode = ToolBar->CurrentEditMode;
  FillStyle = ToolBar->CurrentFillMode;
  BrushShape = ToolBar->CurrentBrush;
  AddAnalyseNotificationCB(ToolBar, XANGetMMIUpdateNotification(),
                           &XANMMediaImageDlgFrmEdit::OnToolChosen, nullptr);
}

void XANMMediaImageDlgFrmEdit::LayOut() {
  // Command bar on top; the tool bar left of the viewer; drawing colours under the tool bar
  // and the palette under the viewer; the preview (icon style) in the tool bar's column,
  // between the tool bar and the drawing colours, beside the viewer.
  SetHorizontalAttachment(kTopRow, XANAttachment::kSit, {CommandBar});
  SetHorizontalAttachment(kMiddleRow, XANAttachment::kSit, {ToolBar, Viewer});
  if (PreviewFrame) {
    SetHorizontalAttachment(kPreviewRow, XANAttachment::kSit, {PreviewFrame});
    SetHorizontalAttachment(kPreviewRow, XANAttachment::kExtend, {Viewer});
  }
  SetHorizontalAttachment(kBottomRow, XANAttachment::kSit, {DrawingColors, Palette});
  SetVerticalAttachment(kLeftColumn, XANAttachment::kStretch,
                        {ToolBar, PreviewFrame, DrawingColors});
  SetVerticalAttachment(kRightColumn, XANAttachment::kStretch, {Viewer, Palette});
  // The status line along the bottom, under both columns.
  if (StatusLine) {
    SetHorizontalAttachment(kStatusRow, XANAttachment::kSit, {StatusLine});
    SetVerticalAttachment(kLeftColumn, XANAttachment::kSit, {StatusLine});
    SetVerticalAttachment(kRightColumn, XANAttachment::kExtend, {StatusLine});
  }
}

void XANMMediaImageDlgFrmEdit::DetachViewer() {
  if (Indicator && XANCommand::IsAlive(Indicator)) {
    RemoveAnalyseNotificationCB(Indicator, XANManipulator::GetXANBeginManipulate());
    RemoveAnalyseNotificationCB(Indicator, XANManipulator::GetXANManipulate());
    RemoveAnalyseNotificationCB(Indicator, XANManipulator::GetXANEndManipulate());
    RemoveAnalyseNotificationCB(Indicator, XANManipulator::GetXANHover());
    RemoveAnalyseNotificationCB(Indicator, XANManipulator::GetXANEdit());
  }
  if (Viewer && XANCommand::IsAlive(Viewer)) RemoveAnalyseNotificationCB(Viewer, kViewerKeyEvent);
  Indicator = nullptr;
  if (Viewer && XANCommand::IsAlive(Viewer)) Viewer->SetStatusLine(nullptr);
  Viewer = nullptr;
}
