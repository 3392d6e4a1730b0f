// The drawing tools: the viewer's press, drag and release, dispatched by the current tool.
// Pen-like tools (Brush, Aero, Fill) draw straight into the working picture; shape tools
// (Line, MultiLine, Rect, Ellipse) preview on a scratch copy and commit on release; Pick
// reads a colour; Text does nothing.

#include <climits>
#include <cmath>
#include <cstdlib>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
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

// How far a stamp of the brush reaches from the pointed pixel, at most (the airbrush's radius
// for a shape not listed).
int BrushReach(int brush) {
  switch (brush) {
    case XANMMIPoint1:
      return 0;
    case XANMMIPoint2:
    case XANMMISquare1:
    case XANMMISquare2:
    case XANMMILine1:
    case XANMMILine3:
      return 1;
    case XANMMIPoint3:
    case XANMMISquare3:
    case XANMMILine2:
    case XANMMILine4:
      return 2;
    case XANMMILine5:
    case XANMMILine6:
      return 3;
    default:
      return 6;
  }
}

}  // namespace

// --- The three gestures -------------------------------------------------------------------

void XANMMediaImageDlgFrmEdit::OnBeginManipulate(XANCommand* sender, XANNotification* notification,
                                                 XANClientData) {
  XANBaseUnknown* object = AskPoint(sender, notification);
  if (!object) return;
  // A tool choice since the last press starts a new MultiLine chain.
  if (ToolChanged) {
    ToolChanged = 0;
    FirstPoint = 1;
  }
  XAN2DIndication* point = dynamic_cast<XAN2DIndication*>(object);
  if (point) Dispatch(Phase::Press, *point);
  object->Release();
}

void XANMMediaImageDlgFrmEdit::OnManipulate(XANCommand* sender, XANNotification* notification,
                                            XANClientData) {
  XANBaseUnknown* object = AskPoint(sender, notification);
  if (!object) return;
  XAN2DIndication* point = dynamic_cast<XAN2DIndication*>(object);
  if (point) Dispatch(Phase::Drag, *point);
  object->Release();
}

void XANMMediaImageDlgFrmEdit::OnEndManipulate(XANCommand* sender, XANNotification* notification,
                                               XANClientData) {
  XANBaseUnknown* object = AskPoint(sender, notification);
  if (!object) return;
  XAN2DIndication* point = dynamic_cast<XAN2DIndication*>(object);
  if (point) Dispatch(Phase::Release, *point);
  object->Release();
}

void XANMMediaImageDlgFrmEdit::Dispatch(Phase phase, const XAN2DIndication& point) {
  const bool press = phase == Phase::Press;
  const bool drag = phase == Phase::Drag;
  switch (ActiveMode) {
    case EditMode::Pick:
      if (press || drag) PickColor(point);
      break;
    case EditMode::Fill:
      if (!press && !drag) FloodFill(point);
      break;
    case EditMode::Brush:
      if (press)
        StampBrush(point);
      else
        StrokeSegment(point);
      break;
    case EditMode::Aero:
      if (press || drag) StampAirbrush(point);
      break;
    case EditMode::Line:
      if (press)
        StartStroke(point);
      else if (drag)
        PreviewLine(point);
      else
        CommitLine(point);
      break;
    case EditMode::MultiLine:
      if (press && FirstPoint)
        StartStroke(point);
      else if (press || drag)
        PreviewLine(point);
      else
        CommitLine(point);
      break;
    case EditMode::Rect:
      if (press)
        StartShape(point);
      else if (drag)
        PreviewRect(point);
      else
        CommitRect(point);
      break;
    case EditMode::Ellipse:
      if (press)
        StartShape(point);
      else if (drag)
        PreviewEllipse(point);
      else
        CommitEllipse(point);
      break;
    default:  // Text and any other value: nothing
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

void XANMMediaImageDlgFrmEdit::RenderLine(XANPixelImage* target) {
  XANMMIHelperRGBA helper(target);
  helper.Line(AnchorX, AnchorY, CurrentX, CurrentY, PenColor(), BrushShape);
}

void XANMMediaImageDlgFrmEdit::RenderRectangle(XANPixelImage* target) {
  XANMMIRectangle2DP rectangle;
  rectangle.leading = 0;
  rectangle.x0 = AnchorX;
  rectangle.y0 = AnchorY;
  rectangle.x1 = CurrentX;
  rectangle.y1 = CurrentY;
  XANMMIHelperRGBA helper(target);
  if (FillStyle == FillMode::Both) {
    rectangle.color = FillColor();
    rectangle.filled = 1;
    helper.Draw(rectangle);
  }
  rectangle.color = PenColor();
  rectangle.filled = FillStyle == FillMode::Solid ? 1 : 0;
  helper.Draw(rectangle);
}

void XANMMediaImageDlgFrmEdit::RenderEllipse(XANPixelImage* target) {
  // Integer halves, truncated toward zero: a drag from 0 to 5 gives centre 2, half-size 2.
  // Computed in 64 bits so that far points cannot overflow.
  const long long ax = AnchorX, ay = AnchorY, cx = CurrentX, cy = CurrentY;
  const int centreX = static_cast<int>((ax + cx) / 2);
  const int centreY = static_cast<int>((ay + cy) / 2);
  const int halfWidth = static_cast<int>(std::llabs(ax - cx) / 2);
  const int halfHeight = static_cast<int>(std::llabs(ay - cy) / 2);
  XANMMIHelperRGBA helper(target);
  if (FillStyle == FillMode::Both) {
    helper.Ellipse(centreX, centreY, halfWidth, halfHeight, FillColor(), 1);
  }
  helper.Ellipse(centreX, centreY, halfWidth, halfHeight, PenColor(),
                 FillStyle == FillMode::Solid ? 1 : 0);
}

// --- The steps ----------------------------------------------------------------------------

void XANMMediaImageDlgFrmEdit::StampBrush(const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, AnchorX, AnchorY);
  XANMMIHelperRGBA(Image).Brush(AnchorX, AnchorY, PenColor(), BrushShape);
  ShowPicture(Image);
  Mark();
}

void XANMMediaImageDlgFrmEdit::StampAirbrush(const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, AnchorX, AnchorY);
  XANMMIHelperRGBA(Image).Brush(AnchorX, AnchorY, PenColor(), XANMMIAirbrush);
  ShowPicture(Image);
  Mark();
}

void XANMMediaImageDlgFrmEdit::StrokeSegment(const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, CurrentX, CurrentY);
  RenderLine(Image);
  AnchorX = CurrentX;
  AnchorY = CurrentY;
  ShowPicture(Image);  // no mark: the press set it
}

void XANMMediaImageDlgFrmEdit::StartStroke(const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, AnchorX, AnchorY);
  XANPixelImage* scratch = MakeScratchCopy();
  if (!scratch) return;
  // The start dot lives on the scratch copy only.
  KeepScratchBounds(AnchorX, AnchorY, AnchorX, AnchorY, BrushReach(BrushShape));
  XANMMIHelperRGBA(scratch).Brush(AnchorX, AnchorY, PenColor(), BrushShape);
  ShowPicture(scratch);
  FirstPoint = 0;
}

void XANMMediaImageDlgFrmEdit::StartShape(const XAN2DIndication& point) {
  ReadPoint(point, AnchorX, AnchorY);
  XANPixelImage* scratch = MakeScratchCopy();
  if (!scratch) return;
  KeepScratchBounds(AnchorX, AnchorY, AnchorX, AnchorY, 0);
  XANMMIHelperRGBA(scratch).Plot(AnchorX, AnchorY, PenColor());
  ShowPicture(scratch);
}

void XANMMediaImageDlgFrmEdit::PreviewLine(const XAN2DIndication& point) {
  ReadPoint(point, CurrentX, CurrentY);
  XANPixelImage* scratch = MakeScratchCopy();
  if (!scratch) return;
  KeepScratchLine(AnchorX, AnchorY, CurrentX, CurrentY, BrushReach(BrushShape));
  RenderLine(scratch);
  NoteScratchChange();
  ShowPicture(scratch);
}

void XANMMediaImageDlgFrmEdit::PreviewRect(const XAN2DIndication& point) {
  ReadPoint(point, CurrentX, CurrentY);
  XANPixelImage* scratch = MakeScratchCopy();
  if (!scratch) return;
  if (FillStyle == FillMode::Solid || FillStyle == FillMode::Both)
    KeepScratchBounds(AnchorX, AnchorY, CurrentX, CurrentY, 1);
  else
    KeepScratchFrame(AnchorX, AnchorY, CurrentX, CurrentY);
  RenderRectangle(scratch);
  NoteScratchChange();
  ShowPicture(scratch);
}

void XANMMediaImageDlgFrmEdit::PreviewEllipse(const XAN2DIndication& point) {
  ReadPoint(point, CurrentX, CurrentY);
  XANPixelImage* scratch = MakeScratchCopy();
  if (!scratch) return;
  // The ellipse lies within the rectangle of the drag (its centre and half-sizes truncate).
  KeepScratchBounds(AnchorX, AnchorY, CurrentX, CurrentY, 1);
  RenderEllipse(scratch);
  NoteScratchChange();
  ShowPicture(scratch);
}

void XANMMediaImageDlgFrmEdit::CommitLine(const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, CurrentX, CurrentY);
  RenderLine(Image);
  ShowPicture(Image);
  Mark();
  // The next MultiLine segment starts where this one ended.
  AnchorX = CurrentX;
  AnchorY = CurrentY;
}

void XANMMediaImageDlgFrmEdit::CommitRect(const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, CurrentX, CurrentY);
  RenderRectangle(Image);
  ShowPicture(Image);
  Mark();
}

void XANMMediaImageDlgFrmEdit::CommitEllipse(const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, CurrentX, CurrentY);
  RenderEllipse(Image);
  ShowPicture(Image);
  Mark();
}

void XANMMediaImageDlgFrmEdit::FloodFill(const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, AnchorX, AnchorY);
  XANMMIHelperRGBA(Image).Fill(AnchorX, AnchorY, PenColor());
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
