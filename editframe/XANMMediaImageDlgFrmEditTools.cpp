// The drawing tools: the viewer's press, drag and release, run by the current tool's family
// (XANMMediaImageToolTable) and drawn by its render function. Pens, sprays and one-shot tools
// (Brush, Aero, Fill) draw straight into the working picture; shapes and chains (Line, Rect,
// Ellipse, MultiLine) preview on a scratch copy and commit on release, with the same render
// function; Pick reads a colour; Text does nothing.

#include <climits>
#include <cmath>
#include <cstdlib>

#include "common/XANMMediaImageToolTable.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANPixelImage.h"
#include "platform/viewer/XAN2DIndication.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {

// RGBA word, red in the low byte, alpha in the high one.
unsigned int PackColor(int red, int green, int blue, int alpha) {
  return (static_cast<unsigned int>(alpha) & 0xFF) << 24 |
         (static_cast<unsigned int>(blue) & 0xFF) << 16 |
         (static_cast<unsigned int>(green) & 0xFF) << 8 | (static_cast<unsigned int>(red) & 0xFF);
}

// Every brush print stays within this many pixels of the pointed one (the airbrush's radius;
// the raster helper documents the footprints).
constexpr long long kBrushReach = 6;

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
  OnGesture(Phase::Press, sender, notification);
}

void XANMMediaImageDlgFrmEdit::OnManipulate(XANCommand* sender, XANNotification* notification,
                                            XANClientData) {
  OnGesture(Phase::Drag, sender, notification);
}

void XANMMediaImageDlgFrmEdit::OnEndManipulate(XANCommand* sender, XANNotification* notification,
                                               XANClientData) {
  OnGesture(Phase::Release, sender, notification);
}

void XANMMediaImageDlgFrmEdit::OnGesture(Phase phase, XANCommand* sender,
                                         XANNotification* notification) {
  XANBaseUnknown* object = AskPoint(sender, notification);
  if (!object) return;
  XAN2DIndication* point = dynamic_cast<XAN2DIndication*>(object);
  // The left and the right button draw; the middle one is the view's.
  const XANMouseButton button = point ? point->GetButton() : XANMouseButton::None;
  // While the colour adjust dialog is open the picture is the dialog's.
  const bool draws = button == XANMouseButton::Left || button == XANMouseButton::Right;
  if (draws && (phase == Phase::Press ? !ColorAdjust : GestureRunning != 0)) {
    if (phase == Phase::Press) {
      HoverPreview = 0;
      // Another tool, or a Select press outside the floating piece, puts it down before the
      // gesture's step opens.
      if (Piece) {
        int x = 0, y = 0;
        ReadPoint(*point, x, y);
        if (ActiveMode != EditMode::Select || !InsidePiece(x, y)) PutDownPiece();
      }
      // A tool choice since the last press starts a new MultiLine chain.
      if (ToolChanged) {
        ToolChanged = 0;
        FirstPoint = 1;
      }
      // What the gesture is is settled at its press: a cancel (Escape) holds to its end.
      GestureCancelled = 0;
      GestureSecondary = button == XANMouseButton::Right ? 1 : 0;
      GesturePicks = point->HasModifier(XANModAlt) ? 1 : 0;
      GestureRunning = 1;
      // Whatever the gesture changes from press to release is one step.
      BeginStep();
    }
    if (!GestureCancelled) Dispatch(phase, *point);
    if (phase == Phase::Release) {
      GestureRunning = 0;
      // A cancelled gesture changed nothing: it is no step.
      EndStep(GestureCancelled == 0);
    }
  }
  object->Release();
}

void XANMMediaImageDlgFrmEdit::OnHover(XANCommand* sender, XANNotification* notification,
                                       XANClientData) {
  XANBaseUnknown* object = AskPoint(sender, notification);
  if (!object) return;
  XAN2DIndication* point = dynamic_cast<XAN2DIndication*>(object);
  // Back in the view after choosing another tool: the floating piece is put down.
  if (Piece && ActiveMode != EditMode::Select && !GestureRunning) PutDownPiece();
  // Between the clicks of a MultiLine chain the next segment follows the pointer. A tool
  // choice since the last press has ended the chain: its last preview goes.
  const XANMMediaImageTool* tool = XANMMediaImageToolTable::Find(ActiveMode);
  if (point && tool && tool->family == ToolFamily::Chain && !FirstPoint && !ToolChanged) {
    PreviewShape(*tool, *point);
    HoverPreview = 1;
  } else if (HoverPreview) {
    HoverPreview = 0;
    if (Image) ShowPicture(Image);
  }
  object->Release();
}

void XANMMediaImageDlgFrmEdit::Dispatch(Phase phase, const XAN2DIndication& point) {
  const bool press = phase == Phase::Press;
  const bool drag = phase == Phase::Drag;
  // Alt at the press: the gesture picks into the primary colour (right button: secondary),
  // whatever the tool, and the tool is left as it is.
  if (GesturePicks) {
    if (press || drag) PickColor(point, GestureSecondary ? 1 : 0);
    return;
  }
  const XANMMediaImageTool* tool = XANMMediaImageToolTable::Find(ActiveMode);
  if (!tool) return;  // any value beyond the table: nothing
  switch (tool->family) {
    case ToolFamily::Pick:
      // The left button picks into the selected drawing colour, the right one into the
      // secondary colour.
      if (press || drag) PickColor(point, GestureSecondary ? 1 : -1);
      break;
    case ToolFamily::OneShot:
      if (!press && !drag) ApplyAtPoint(*tool, point);
      break;
    case ToolFamily::Pen:
    case ToolFamily::Spray:
      // Shift+click: a straight stroke from where the last stroke ended.
      if (press && point.HasModifier(XANModShift) && StrokeEndSet)
        StraightStroke(*tool, point);
      else if (press)
        StampBrush(*tool, point);
      else if (tool->family == ToolFamily::Pen)
        StrokeSegment(*tool, point);
      else if (drag)
        StampBrush(*tool, point);
      else
        EndSpray(point);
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
    case ToolFamily::Select:
      SelectStep(phase, point);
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

unsigned int XANMMediaImageDlgFrmEdit::PenColor() const {
  if (!DrawingColors) return 0;
  int red = 0, green = 0, blue = 0, alpha = 255;
  DrawingColors->GetPrimaryColor(red, green, blue, alpha);
  return PackColor(red, green, blue, alpha);
}

unsigned int XANMMediaImageDlgFrmEdit::FillColor() const {
  if (!DrawingColors) return 0;
  int red = 0, green = 0, blue = 0, alpha = 255;
  DrawingColors->GetSecondaryColor(red, green, blue, alpha);
  return PackColor(red, green, blue, alpha);
}

XANToolStroke XANMMediaImageDlgFrmEdit::MakeStroke(bool mark) const {
  XANToolStroke stroke;
  stroke.x0 = AnchorX;
  stroke.y0 = AnchorY;
  // A mark (a print, a start dot, a fill) is drawn at the anchor.
  stroke.x1 = mark ? AnchorX : CurrentX;
  stroke.y1 = mark ? AnchorY : CurrentY;
  stroke.mark = mark;
  // The right button draws with the secondary colour and fills with the primary one.
  stroke.secondary = GestureSecondary != 0;
  stroke.stroke = stroke.secondary ? FillColor() : PenColor();
  stroke.fill = stroke.secondary ? PenColor() : FillColor();
  stroke.brush = BrushShape;
  stroke.fillMode = FillStyle;
  stroke.tolerance = FillTolerance;
  return stroke;
}

void XANMMediaImageDlgFrmEdit::Render(const XANMMediaImageTool& tool, XANPixelImage* target,
                                      bool mark, bool global) {
  if (!tool.render) return;
  XANMMIHelperRGBA helper(target);
  Render(tool, helper, mark, global);
}

void XANMMediaImageDlgFrmEdit::Render(const XANMMediaImageTool& tool, XANMMIHelperRGBA& helper,
                                      bool mark, bool global) {
  if (!tool.render) return;
  XANToolStroke stroke = MakeStroke(mark);
  stroke.global = global;
  tool.render(helper, stroke);
}

bool XANMMediaImageDlgFrmEdit::ShowProvisionalShape(const XANMMediaImageTool& tool, bool mark) {
  // The icon preview beside the view shows the whole picture: it needs the scratch copy.
  if (!Viewer || !Image || PreviewFrame || !tool.render) return false;
  const int zoom = Viewer->GetZoomFactor();
  if (zoom > -2) return false;
  ProvisionalArea(tool, mark, -zoom, ProvisionalRects);
  return Viewer->ShowProvisional(
      Image, [&](XANMMIHelperRGBA& helper) { Render(tool, helper, mark); }, ProvisionalRects.data(),
      static_cast<int>(ProvisionalRects.size() / 4));
}

void XANMMediaImageDlgFrmEdit::ProvisionalArea(const XANMMediaImageTool& tool, bool mark, int step,
                                               std::vector<int>& out) const {
  out.clear();
  auto add = [&](long long x0, long long y0, long long x1, long long y1) {
    // Half-open, clipped to the picture (so that it fits in ints).
    x0 = std::max(x0, 0LL);
    y0 = std::max(y0, 0LL);
    x1 = std::min<long long>(x1, ImageWidth);
    y1 = std::min<long long>(y1, ImageHeight);
    if (x0 >= x1 || y0 >= y1) return;
    const int r[4] = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1),
                      static_cast<int>(y1)};
    out.insert(out.end(), r, r + 4);
  };
  const long long ax = AnchorX, ay = AnchorY, cx = CurrentX, cy = CurrentY;
  auto box = [&](long long margin) {
    add(std::min(ax, cx) - margin, std::min(ay, cy) - margin, std::max(ax, cx) + margin + 1,
        std::max(ay, cy) + margin + 1);
  };
  const long long reach = BrushReach(BrushShape);
  if (mark) {
    add(ax - reach - 1, ay - reach - 1, ax + reach + 2, ay + reach + 2);
    return;
  }
  switch (tool.mode) {
    case EditMode::Line:
    case EditMode::MultiLine: {
      if (ay == cy) {
        box(reach + 1);
        break;
      }
      // Row y holds stamps of the line's rows y - reach to y + reach, each rounded by at most
      // half a step: a band of rows is covered by the line's x over the rows one beyond that,
      // grown by the reach and 2 for the rounding (x is monotonic along the line).
      const long long low = std::min(ay, cy), high = std::max(ay, cy);
      const long long from = std::max(low - reach - 1, 0LL);
      const long long to = std::min(high + reach + 1, static_cast<long long>(ImageHeight) - 1);
      const double slope = static_cast<double>(cx - ax) / static_cast<double>(cy - ay);
      const double limit = static_cast<double>(ImageWidth) + static_cast<double>(reach) + 4;
      auto xAt = [&](long long t) {
        const double x = static_cast<double>(ax) + static_cast<double>(t - ay) * slope;
        return static_cast<long long>(std::max(-limit, std::min(limit, x)));
      };
      const long long band = 4LL * step;
      for (long long b0 = from; b0 <= to; b0 += band) {
        const long long b1 = std::min(b0 + band - 1, to);
        const long long t0 = std::max(low, b0 - reach - 1), t1 = std::min(high, b1 + reach + 1);
        const long long a = xAt(t0), b = xAt(t1);
        add(std::min(a, b) - reach - 2, b0, std::max(a, b) + reach + 3, b1 + 1);
      }
      break;
    }
    case EditMode::Rect:
      if (FillStyle == FillMode::Solid || FillStyle == FillMode::Both) {
        box(1);
      } else {
        // The frame's four sides, each grown by 1.
        const long long x0 = std::min(ax, cx), x1 = std::max(ax, cx);
        const long long y0 = std::min(ay, cy), y1 = std::max(ay, cy);
        add(x0 - 1, y0 - 1, x1 + 2, y0 + 2);
        add(x0 - 1, y1 - 1, x1 + 2, y1 + 2);
        add(x0 - 1, y0 - 1, x0 + 2, y1 + 2);
        add(x1 - 1, y0 - 1, x1 + 2, y1 + 2);
      }
      break;
    case EditMode::Ellipse:
      // The ellipse lies within the rectangle of the drag (its centre and half-sizes truncate).
      box(1);
      break;
    default:
      box(kBrushReach);
      break;
  }
}

XANEditArea XANMMediaImageDlgFrmEdit::AreaOf(const XANMMediaImageTool& tool, bool mark,
                                             bool global) const {
  // How far a fill spreads is known only once it is done.
  if (global || tool.family == ToolFamily::OneShot) return WholePicture();
  return XANEditArea::Around(AnchorX, AnchorY, mark ? AnchorX : CurrentX, mark ? AnchorY : CurrentY,
                             kBrushReach);
}

void XANMMediaImageDlgFrmEdit::KeepScratchFor(const XANMMediaImageTool& tool, bool mark) {
  if (mark) {
    // A start mark: a brush print or a dot at the anchor.
    KeepScratchBounds(AnchorX, AnchorY, AnchorX, AnchorY, BrushReach(BrushShape));
    return;
  }
  switch (tool.mode) {
    case EditMode::Line:
    case EditMode::MultiLine:
      KeepScratchLine(AnchorX, AnchorY, CurrentX, CurrentY, BrushReach(BrushShape));
      break;
    case EditMode::Rect:
      if (FillStyle == FillMode::Solid || FillStyle == FillMode::Both)
        KeepScratchBounds(AnchorX, AnchorY, CurrentX, CurrentY, 1);
      else
        KeepScratchFrame(AnchorX, AnchorY, CurrentX, CurrentY);
      break;
    case EditMode::Ellipse:
      // The ellipse lies within the rectangle of the drag (its centre and half-sizes truncate).
      KeepScratchBounds(AnchorX, AnchorY, CurrentX, CurrentY, 1);
      break;
    default:
      // A tool whose preview this does not know: all it may reach.
      KeepScratchBounds(AnchorX, AnchorY, CurrentX, CurrentY, static_cast<int>(kBrushReach));
      break;
  }
}

// --- The steps ----------------------------------------------------------------------------

void XANMMediaImageDlgFrmEdit::StampBrush(const XANMMediaImageTool& tool,
                                          const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, AnchorX, AnchorY);
  ChangePicture(AreaOf(tool, true), [&](XANPixelImage& picture) { Render(tool, &picture, true); });
  SetStrokeEnd(AnchorX, AnchorY);
}

void XANMMediaImageDlgFrmEdit::StrokeSegment(const XANMMediaImageTool& tool,
                                             const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, CurrentX, CurrentY);
  ChangePicture(AreaOf(tool, false),
                [&](XANPixelImage& picture) { Render(tool, &picture, false); });
  AnchorX = CurrentX;
  AnchorY = CurrentY;
  SetStrokeEnd(CurrentX, CurrentY);
}

void XANMMediaImageDlgFrmEdit::StraightStroke(const XANMMediaImageTool& tool,
                                              const XAN2DIndication& point) {
  if (!Image) return;
  AnchorX = StrokeEndX;
  AnchorY = StrokeEndY;
  ReadPoint(point, CurrentX, CurrentY);
  ChangePicture(AreaOf(tool, false),
                [&](XANPixelImage& picture) { Render(tool, &picture, false); });
  // A drag after it goes on from the click.
  AnchorX = CurrentX;
  AnchorY = CurrentY;
  SetStrokeEnd(CurrentX, CurrentY);
}

void XANMMediaImageDlgFrmEdit::EndSpray(const XAN2DIndication& point) {
  // The release adds no print, but a straight stroke after it starts where the pointer was.
  if (!Image) return;
  ReadPoint(point, CurrentX, CurrentY);
  SetStrokeEnd(CurrentX, CurrentY);
}

void XANMMediaImageDlgFrmEdit::SetStrokeEnd(int x, int y) {
  StrokeEndSet = 1;
  StrokeEndX = x;
  StrokeEndY = y;
}

void XANMMediaImageDlgFrmEdit::ReadCurrentPoint(const XANMMediaImageTool& tool,
                                                const XAN2DIndication& point) {
  ReadPoint(point, CurrentX, CurrentY);
  if (point.HasModifier(XANModShift)) {
    XANMMediaImageToolTable::Constrain(tool.constraint, AnchorX, AnchorY, CurrentX, CurrentY);
  }
}

void XANMMediaImageDlgFrmEdit::StartShape(const XANMMediaImageTool& tool,
                                          const XAN2DIndication& point) {
  ReadPoint(point, AnchorX, AnchorY);
  if (ShowProvisionalShape(tool, true)) {
    FirstPoint = 0;
    return;
  }
  XANPixelImage* scratch = MakeScratchCopy();
  if (!scratch) return;
  // The start mark lives on the scratch copy only.
  KeepScratchFor(tool, true);
  Render(tool, scratch, true);
  ShowScratchChange();
  FirstPoint = 0;
}

void XANMMediaImageDlgFrmEdit::PreviewShape(const XANMMediaImageTool& tool,
                                            const XAN2DIndication& point) {
  ReadCurrentPoint(tool, point);
  if (ShowProvisionalShape(tool, false)) return;
  XANPixelImage* scratch = MakeScratchCopy();
  if (!scratch) return;
  KeepScratchFor(tool, false);
  Render(tool, scratch, false);
  ShowScratchChange();
}

void XANMMediaImageDlgFrmEdit::CommitShape(const XANMMediaImageTool& tool,
                                           const XAN2DIndication& point) {
  if (!Image) return;
  ReadCurrentPoint(tool, point);
  ChangePicture(AreaOf(tool, false),
                [&](XANPixelImage& picture) { Render(tool, &picture, false); });
  // The next segment of a chain starts where this one ended.
  AnchorX = CurrentX;
  AnchorY = CurrentY;
}

void XANMMediaImageDlgFrmEdit::ApplyAtPoint(const XANMMediaImageTool& tool,
                                            const XAN2DIndication& point) {
  if (!Image) return;
  ReadPoint(point, AnchorX, AnchorY);
  // Shift+click: every pixel of that colour in the picture, connected or not.
  const bool global = point.HasModifier(XANModShift);
  ChangePicture(AreaOf(tool, true, global),
                [&](XANPixelImage& picture) { Render(tool, &picture, true, global); });
}

void XANMMediaImageDlgFrmEdit::PickColor(const XAN2DIndication& point, int slot) {
  if (!Image) return;
  ReadPoint(point, AnchorX, AnchorY);
  if (AnchorX < 0 || AnchorX >= ImageWidth || AnchorY < 0 || AnchorY >= ImageHeight) return;
  const unsigned int word = XANMMIHelperRGBA(Image).Pick(AnchorX, AnchorY);
  // The alpha byte is dropped; the picture, the mark and the title stay as they are.
  if (DrawingColors) {
    const int red = static_cast<int>(word & 0xFF), green = static_cast<int>((word >> 8) & 0xFF),
              blue = static_cast<int>((word >> 16) & 0xFF);
    if (slot < 0) {
      DrawingColors->SetCurrentColor(red, green, blue);
    } else {
      DrawingColors->SetSlotColor(slot, red, green, blue);
    }
  }
}
