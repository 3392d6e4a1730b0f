// The drawing tools: the viewer's press, drag and release, run by the current tool's family
// (XANMMediaImageToolTable) and drawn by its render function. Pens, sprays and one-shot tools
// (Brush, Aero, Fill) draw straight into the working picture; shapes and chains (Line, Rect,
// Ellipse, MultiLine) preview on a scratch copy and commit on release, with the same render
// function; Pick reads a colour; Text does nothing.

#include <climits>
#include <cmath>
#include <cstdlib>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editframe/XANMMediaImageToolTable.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANPixelImage.h"
#include "platform/viewer/XAN2DIndication.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {

// RGBA word with alpha 255, red in the low byte.
unsigned int PackColor(int red, int green, int blue) {
  return 255u << 24 | (static_cast<unsigned int>(blue) & 0xFF) << 16 |
         (static_cast<unsigned int>(green) & 0xFF) << 8 | (static_cast<unsigned int>(red) & 0xFF);
}

// A model coordinate truncated toward zero; a value no int holds is held at the int range.
int TruncateCoordinate(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

// The gesture's point object, holding a reference the caller releases; null when none.
XANBaseUnknown* AskPoint(XANCommand* sender, XANNotification* notification) {
  if (!sender) return nullptr;
  return sender->SendCommandSpecificObject(XAN2DIndication::ClassName(), notification);
}

}  // namespace

// --- The three gestures -------------------------------------------------------------------

void XANMMediaImageDlgFrmEdit::OnBeginManipulate(XANCommand* sender, XANNotification* notification,
                                                 XANClientData) {
  XANBaseUnknown* object = AskPoint(sender, notification);
  if (!object) return;
  XAN2DIndication* point = dynamic_cast<XAN2DIndication*>(object);
  // Only the left button draws; the others' gestures leave the tools alone.
  if (point && point->GetButton() == XANMouseButton::Left) {
    HoverPreview = 0;
    // A tool choice since the last press starts a new MultiLine chain.
    if (ToolChanged) {
      ToolChanged = 0;
      FirstPoint = 1;
    }
    Dispatch(Phase::Press, *point);
  }
  object->Release();
}

void XANMMediaImageDlgFrmEdit::OnManipulate(XANCommand* sender, XANNotification* notification,
                                            XANClientData) {
  XANBaseUnknown* object = AskPoint(sender, notification);
  if (!object) return;
  XAN2DIndication* point = dynamic_cast<XAN2DIndication*>(object);
  if (point && point->GetButton() == XANMouseButton::Left) Dispatch(Phase::Drag, *point);
  object->Release();
}

void XANMMediaImageDlgFrmEdit::OnEndManipulate(XANCommand* sender, XANNotification* notification,
                                               XANClientData) {
  XANBaseUnknown* object = AskPoint(sender, notification);
  if (!object) return;
  XAN2DIndication* point = dynamic_cast<XAN2DIndication*>(object);
  if (point && point->GetButton() == XANMouseButton::Left) Dispatch(Phase::Release, *point);
  object->Release();
}

void XANMMediaImageDlgFrmEdit::OnHover(XANCommand* sender, XANNotification* notification,
                                       XANClientData) {
  XANBaseUnknown* object = AskPoint(sender, notification);
  if (!object) return;
  XAN2DIndication* point = dynamic_cast<XAN2DIndication*>(object);
  // Between the clicks of a MultiLine chain the next segment follows the pointer. A tool
  // choice since the last press has ended the chain: its last preview goes.
  if (point && ActiveMode == EditMode::MultiLine && !FirstPoint && !ToolChanged) {
    if (const XANMMediaImageTool* tool = XANMMediaImageToolTable::Find(ActiveMode)) {
      PreviewShape(*tool, *point);
      HoverPreview = 1;
    }
  } else if (HoverPreview) {
    HoverPreview = 0;
    if (Image) ShowPicture(Image);
  }
  object->Release();
}

void XANMMediaImageDlgFrmEdit::Dispatch(Phase phase, const XAN2DIndication& point) {
  const XANMMediaImageTool* tool = XANMMediaImageToolTable::Find(ActiveMode);
  if (!tool) return;  // any value beyond the table: nothing
  const bool press = phase == Phase::Press;
  const bool drag = phase == Phase::Drag;
  switch (tool->family) {
    case ToolFamily::Pick:
      if (press || drag) PickColor(point);
      break;
    case ToolFamily::OneShot:
      if (!press && !drag) ApplyAtPoint(*tool, point);
      break;
    case ToolFamily::Pen:
      if (press)
        StampBrush(*tool, point);
      else
        StrokeSegment(*tool, point);
      break;
    case ToolFamily::Spray:
      if (press || drag) StampBrush(*tool, point);
      break;
    case ToolFamily::DragShape:
    case ToolFamily::Chain:
      // A chain's later presses only preview the segment from where the last one ended.
      if (press && (tool->family == ToolFamily::DragShape || FirstPoint))
        StartShape(*tool, point);
      else if (press || drag)
        PreviewShape(*tool, point);
      else
        CommitShape(*tool, point);
      break;
    case ToolFamily::None:  // Text: nothing
      break;
  }
}

// --- Shared pieces ------------------------------------------------------------------------

void XANMMediaImageDlgFrmEdit::ReadPoint(const XAN2DIndication& point, int& x, int& y) {
  x = TruncateCoordinate(point.GetPoint().GetX());
  y = TruncateCoordinate(point.GetPoint().GetY());
  // Not clamped: the helper draws only what falls inside the picture.
  if (Viewer) Viewer->ViewToImage(x, y);
}

XANPixelImage* XANMMediaImageDlgFrmEdit::MakeScratchCopy() {
  if (PreviewImage) PreviewImage->Release();
  PreviewImage = Image ? Image->Duplicate() : nullptr;
  return PreviewImage;
}

void XANMMediaImageDlgFrmEdit::Mark() {
  Modified = 1;
  UpdateTitle();
}

unsigned int XANMMediaImageDlgFrmEdit::PenColor() const {
  if (!DrawingColors) return 0;
  int red = 0, green = 0, blue = 0;
  DrawingColors->GetPrimaryColor(red, green, blue);
  return PackColor(red, green, blue);
}

unsigned int XANMMediaImageDlgFrmEdit::FillColor() const {
  if (!DrawingColors) return 0;
  int red = 0, green = 0, blue = 0;
  DrawingColors->GetSecondaryColor(red, green, blue);
  return PackColor(red, green, blue);
}

XANToolStroke XANMMediaImageDlgFrmEdit::MakeStroke(bool mark) const {
  XANToolStroke stroke;
  stroke.x0 = AnchorX;
  stroke.y0 = AnchorY;
  // A mark (a print, a start dot, a fill) is drawn at the anchor.
  stroke.x1 = mark ? AnchorX : CurrentX;
  stroke.y1 = mark ? AnchorY : CurrentY;
  stroke.mark = mark;
  stroke.stroke = PenColor();
  stroke.fill = FillColor();
  stroke.brush = BrushShape;
  stroke.fillMode = FillStyle;
  return stroke;
}

void XANMMediaImageDlgFrmEdit::Render(const XANMMediaImageTool& tool, XANPixelImage* target,
                                      bool mark) {
  if (!tool.render) return;
  XANMMIHelperRGBA helper(target);
  tool.render(helper, MakeStroke(mark));
}

// --- The steps ----------------------------------------------------------------------------

void XANMMediaImageDlgFrmEdit::StampBrush(const XANMMediaImageTool& tool,
                                          const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, AnchorX, AnchorY);
  Render(tool, Image, true);
  ShowPicture(Image);
  Mark();
}

void XANMMediaImageDlgFrmEdit::StrokeSegment(const XANMMediaImageTool& tool,
                                             const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, CurrentX, CurrentY);
  Render(tool, Image, false);
  AnchorX = CurrentX;
  AnchorY = CurrentY;
  ShowPicture(Image);  // no mark: the press set it
}

void XANMMediaImageDlgFrmEdit::StartShape(const XANMMediaImageTool& tool,
                                          const XAN2DIndication& point) {
  ReadPoint(point, AnchorX, AnchorY);
  XANPixelImage* scratch = MakeScratchCopy();
  if (!scratch) return;
  // The start mark lives on the scratch copy only.
  Render(tool, scratch, true);
  ShowPicture(scratch);
  FirstPoint = 0;
}

void XANMMediaImageDlgFrmEdit::PreviewShape(const XANMMediaImageTool& tool,
                                            const XAN2DIndication& point) {
  ReadPoint(point, CurrentX, CurrentY);
  XANPixelImage* scratch = MakeScratchCopy();
  if (!scratch) return;
  Render(tool, scratch, false);
  ShowPicture(scratch);
}

void XANMMediaImageDlgFrmEdit::CommitShape(const XANMMediaImageTool& tool,
                                           const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, CurrentX, CurrentY);
  Render(tool, Image, false);
  ShowPicture(Image);
  Mark();
  // The next segment of a chain starts where this one ended.
  AnchorX = CurrentX;
  AnchorY = CurrentY;
}

void XANMMediaImageDlgFrmEdit::ApplyAtPoint(const XANMMediaImageTool& tool,
                                            const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, AnchorX, AnchorY);
  Render(tool, Image, true);
  ShowPicture(Image);
  Mark();
}

void XANMMediaImageDlgFrmEdit::PickColor(const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, AnchorX, AnchorY);
  if (AnchorX < 0 || AnchorX >= ImageWidth || AnchorY < 0 || AnchorY >= ImageHeight) return;
  const unsigned int word = XANMMIHelperRGBA(Image).Pick(AnchorX, AnchorY);
  // The alpha byte is dropped; the picture, the mark and the title stay as they are.
  if (DrawingColors) {
    DrawingColors->SetCurrentColor(static_cast<int>(word & 0xFF),
                                   static_cast<int>((word >> 8) & 0xFF),
                                   static_cast<int>((word >> 16) & 0xFF));
  }
}
