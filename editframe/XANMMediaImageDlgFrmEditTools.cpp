// The drawing tools: the viewer's press, drag and release, dispatched by the current tool.
// Pen-like tools (Brush, Aero, Fill) draw straight into the working picture; shape tools
// (Line, MultiLine, Rect, Ellipse) preview on a scratch copy and commit on release; Pick
// reads a colour; Text does nothing.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANPixelImage.h"
#include "platform/viewer/XAN2DIndication.h"
#include "viewing/XANMMediaImage2DViewer.h"
#include "viewing/XANMMediaImageDlgNavigator.h"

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

// Rows a rectangle of the change told to the navigator covers: few, so that a slanted line
// is told as a thin staircase.
constexpr int kBand = 4;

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

// A preview costs what it changes: the scratch copy stays between the events of a gesture,
// and each event puts back only the spans the previous preview drew on. Whether it is still a
// copy is told by the working picture's change stamp, which any write to it moves (a commit,
// a command, a new picture), so a stale copy is never reused.
XANPixelImage* XANMMediaImageDlgFrmEdit::MakeScratchCopy() {
  if (PreviewImage && Image && ScratchSpans && ScratchSource == Image &&
      ScratchStamp == Image->GetChangeStamp() && PreviewImage->GetWidth() == Image->GetWidth() &&
      PreviewImage->GetHeight() == Image->GetHeight() &&
      PreviewImage->GetFormat() == Image->GetFormat()) {
    const unsigned long long stamp = PreviewImage->GetChangeStamp();
    std::size_t rowBytes = 0;
    const unsigned char* from = Image->GetRowsToRead(rowBytes);
    unsigned char* to =
        ScratchRowFrom <= ScratchRowTo ? PreviewImage->GetPixelsToModify() : nullptr;
    if (ScratchRowFrom > ScratchRowTo || (from && to)) {
      ScratchChangeCount = 0;
      ScratchChangeStamp = stamp;
      AddScratchChange();
      const std::size_t bpp = static_cast<std::size_t>(Image->GetbytesPerPixel());
      const std::size_t toRow = static_cast<std::size_t>(Image->GetWidth()) * bpp;
      for (int y = ScratchRowFrom; y <= ScratchRowTo; ++y) {
        const int* span = ScratchSpans.get() + static_cast<std::size_t>(y) * 4;
        for (int k = 0; k < 4; k += 2) {
          if (span[k] > span[k + 1]) continue;
          const std::size_t offset = static_cast<std::size_t>(span[k]) * bpp;
          std::memcpy(to + static_cast<std::size_t>(y) * toRow + offset,
                      from + static_cast<std::size_t>(y) * rowBytes + offset,
                      static_cast<std::size_t>(span[k + 1] - span[k] + 1) * bpp);
        }
      }
      ScratchRowTo = ScratchRowFrom - 1;
      return PreviewImage;
    }
  }
  if (PreviewImage) PreviewImage->Release();
  PreviewImage = Image ? Image->Duplicate() : nullptr;
  ScratchRowTo = ScratchRowFrom - 1;
  ScratchSource = nullptr;
  if (!PreviewImage) return nullptr;
  // Without room for the spans every preview copies the whole picture, as it always may.
  ScratchSpans.reset(new (std::nothrow) int[static_cast<std::size_t>(Image->GetHeight()) * 4 + 4]);
  ScratchChangeCount = -1;
  ScratchChangeCapacity = 2 * (Image->GetHeight() / kBand + 2);
  ScratchChanges.reset(new (std::nothrow) int[static_cast<std::size_t>(ScratchChangeCapacity) * 4]);
  if (!ScratchChanges) ScratchChangeCapacity = 0;
  ScratchSource = ScratchSpans ? Image : nullptr;
  ScratchStamp = Image->GetChangeStamp();
  return PreviewImage;
}

void XANMMediaImageDlgFrmEdit::KeepScratchRow(int y, long long a0, long long a1, long long b0,
                                              long long b1) {
  const long long last = static_cast<long long>(PreviewImage->GetWidth()) - 1;
  int* span = ScratchSpans.get() + static_cast<std::size_t>(y) * 4;
  span[0] = static_cast<int>(std::max(a0, 0LL));
  span[1] = static_cast<int>(std::min(a1, last));
  span[2] = static_cast<int>(std::max(b0, 0LL));
  span[3] = static_cast<int>(std::min(b1, last));
  // Spans that overlap are put back once.
  if (span[2] <= span[3] && span[0] <= span[1] && span[2] <= span[1] + 1 &&
      span[0] <= span[3] + 1) {
    span[0] = std::min(span[0], span[2]);
    span[1] = std::max(span[1], span[3]);
    span[3] = span[2] - 1;
  }
  if (ScratchRowFrom > ScratchRowTo) {
    ScratchRowFrom = ScratchRowTo = y;
  } else {
    ScratchRowFrom = std::min(ScratchRowFrom, y);
    ScratchRowTo = std::max(ScratchRowTo, y);
  }
}

void XANMMediaImageDlgFrmEdit::AddScratchChange() {
  if (ScratchChangeCount < 0 || !ScratchSpans) return;
  for (int band = ScratchRowFrom; band <= ScratchRowTo; band += kBand) {
    const int last = std::min(band + kBand - 1, ScratchRowTo);
    int x0 = INT_MAX, x1 = -1;
    for (int y = band; y <= last; ++y) {
      const int* span = ScratchSpans.get() + static_cast<std::size_t>(y) * 4;
      for (int k = 0; k < 4; k += 2) {
        if (span[k] > span[k + 1]) continue;
        x0 = std::min(x0, span[k]);
        x1 = std::max(x1, span[k + 1]);
      }
    }
    if (x0 > x1) continue;
    if (ScratchChangeCount >= ScratchChangeCapacity) {
      ScratchChangeCount = -1;
      return;
    }
    int* r = ScratchChanges.get() + static_cast<std::size_t>(ScratchChangeCount++) * 4;
    r[0] = x0;
    r[1] = band;
    r[2] = x1 + 1;
    r[3] = last + 1;
  }
}

void XANMMediaImageDlgFrmEdit::NoteScratchChange() {
  AddScratchChange();
  XANMMediaImageDlgNavigator* navigator = Viewer ? Viewer->GetNavigator() : nullptr;
  if (!PreviewImage || !navigator || !XANCommand::IsAlive(navigator)) return;
  if (ScratchChangeCount < 0)
    navigator->NoteChange(nullptr, 0, nullptr, 0);
  else
    navigator->NoteChange(PreviewImage, ScratchChangeStamp, ScratchChanges.get(),
                          ScratchChangeCount);
  ScratchChangeCount = -1;
}

namespace {
// The rows [y0, y1] that lie in a picture of the given height, as ints (empty when none).
bool ClipRows(long long& y0, long long& y1, int height) {
  y0 = std::max(y0, 0LL);
  y1 = std::min(y1, static_cast<long long>(height) - 1);
  return y0 <= y1;
}
}  // namespace

void XANMMediaImageDlgFrmEdit::KeepScratchBounds(long long x0, long long y0, long long x1,
                                                 long long y1, int margin) {
  if (!PreviewImage || !ScratchSpans) return;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  long long from = y0 - margin, to = y1 + margin;
  if (!ClipRows(from, to, PreviewImage->GetHeight())) return;
  for (long long y = from; y <= to; ++y)
    KeepScratchRow(static_cast<int>(y), x0 - margin, x1 + margin, 0, -1);
}

void XANMMediaImageDlgFrmEdit::KeepScratchFrame(long long x0, long long y0, long long x1,
                                                long long y1) {
  if (!PreviewImage || !ScratchSpans) return;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  long long from = y0 - 1, to = y1 + 1;
  if (!ClipRows(from, to, PreviewImage->GetHeight())) return;
  for (long long y = from; y <= to; ++y) {
    if (y <= y0 + 1 || y >= y1 - 1)
      KeepScratchRow(static_cast<int>(y), x0 - 1, x1 + 1, 0, -1);
    else
      KeepScratchRow(static_cast<int>(y), x0 - 1, x0 + 1, x1 - 1, x1 + 1);
  }
}

// Row y of a line holds stamps from rows y - margin to y + margin of the line, and a line
// step rounds its x by at most half a step: so row y is covered by the line's x over the rows
// one beyond that, grown by the margin and 2 for the rounding.
void XANMMediaImageDlgFrmEdit::KeepScratchLine(long long x0, long long y0, long long x1,
                                               long long y1, int margin) {
  if (!PreviewImage || !ScratchSpans) return;
  if (y0 == y1) {
    KeepScratchBounds(x0, y0, x1, y1, margin + 1);
    return;
  }
  const long long low = std::min(y0, y1), high = std::max(y0, y1);
  long long from = low - margin - 1, to = high + margin + 1;
  if (!ClipRows(from, to, PreviewImage->GetHeight())) return;
  const double slope = static_cast<double>(x1 - x0) / static_cast<double>(y1 - y0);
  const double limit = static_cast<double>(PreviewImage->GetWidth()) + margin + 4;
  auto xAt = [&](long long t) {
    const double x = static_cast<double>(x0) + static_cast<double>(t - y0) * slope;
    return static_cast<long long>(std::max(-limit, std::min(limit, x)));
  };
  for (long long y = from; y <= to; ++y) {
    const long long t0 = std::max(low, y - margin - 1), t1 = std::min(high, y + margin + 1);
    const long long a = xAt(t0), b = xAt(t1);
    KeepScratchRow(static_cast<int>(y), std::min(a, b) - margin - 2, std::max(a, b) + margin + 2, 0,
                   -1);
  }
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
