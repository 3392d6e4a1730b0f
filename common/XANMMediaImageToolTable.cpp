#include "common/XANMMediaImageToolTable.h"

#include <climits>
#include <cstdlib>
#include <iterator>

#include "platform/image/XANMMIHelperRGBA.h"

namespace {

// Brush, Line and MultiLine: a print of the brush, or a segment stamped with it.
void RenderBrushStroke(XANMMIHelperRGBA& helper, const XANToolStroke& s) {
  if (s.mark) {
    helper.Brush(s.x1, s.y1, s.stroke, s.brush);
  } else {
    helper.Line(s.x0, s.y0, s.x1, s.y1, s.stroke, s.brush);
  }
}

// The airbrush's own stamp, whatever the brush; a straight stroke stamps it all along.
void RenderAirbrush(XANMMIHelperRGBA& helper, const XANToolStroke& s) {
  if (s.mark) {
    helper.Brush(s.x1, s.y1, s.stroke, XANMMIAirbrush);
  } else {
    helper.Line(s.x0, s.y0, s.x1, s.y1, s.stroke, XANMMIAirbrush);
  }
}

// Transparent (all four bytes 0) with the brush; the right button paints the secondary colour
// instead, as it does with every tool.
void RenderEraser(XANMMIHelperRGBA& helper, const XANToolStroke& s) {
  XANToolStroke erase = s;
  if (!s.secondary) erase.stroke = 0u;
  RenderBrushStroke(helper, erase);
}

// Corners (x0, y0) and (x1, y1); Both fills with `fill` and outlines with `stroke`.
void RenderRectangle(XANMMIHelperRGBA& helper, const XANToolStroke& s) {
  if (s.mark) {
    helper.Plot(s.x1, s.y1, s.stroke);
    return;
  }
  XANMMIRectangle2DP rectangle;
  rectangle.leading = 0;
  rectangle.x0 = s.x0;
  rectangle.y0 = s.y0;
  rectangle.x1 = s.x1;
  rectangle.y1 = s.y1;
  if (s.fillMode == FillMode::Both) {
    rectangle.color = s.fill;
    rectangle.filled = 1;
    helper.Draw(rectangle);
  }
  rectangle.color = s.stroke;
  rectangle.filled = s.fillMode == FillMode::Solid ? 1 : 0;
  helper.Draw(rectangle);
}

// The ellipse in the box of the two corners.
void RenderEllipse(XANMMIHelperRGBA& helper, const XANToolStroke& s) {
  if (s.mark) {
    helper.Plot(s.x1, s.y1, s.stroke);
    return;
  }
  // Integer halves, truncated toward zero: a drag from 0 to 5 gives centre 2, half-size 2.
  // Computed in 64 bits so that far points cannot overflow.
  const long long ax = s.x0, ay = s.y0, cx = s.x1, cy = s.y1;
  const int centreX = static_cast<int>((ax + cx) / 2);
  const int centreY = static_cast<int>((ay + cy) / 2);
  const int halfWidth = static_cast<int>(std::llabs(ax - cx) / 2);
  const int halfHeight = static_cast<int>(std::llabs(ay - cy) / 2);
  if (s.fillMode == FillMode::Both) {
    helper.Ellipse(centreX, centreY, halfWidth, halfHeight, s.fill, 1);
  }
  helper.Ellipse(centreX, centreY, halfWidth, halfHeight, s.stroke,
                 s.fillMode == FillMode::Solid ? 1 : 0);
}

// A flood fill from the point, or every similar pixel of the picture; tolerance 0 is the
// exact colour.
void RenderFill(XANMMIHelperRGBA& helper, const XANToolStroke& s) {
  if (s.global) {
    helper.FillSimilar(s.x1, s.y1, s.stroke, s.tolerance);
  } else {
    helper.Fill(s.x1, s.y1, s.stroke, s.tolerance);
  }
}

using F = ToolFamily;
using S = ToolSubFrame;
using C = ToolConstraint;

// In EditMode value order. The grid has the tools on rows 2, 4, 6 and 8 and columns 0 to 2.
constexpr XANMMediaImageTool kTools[] = {
    {EditMode::Pick, "Pick", "I_MMIPick", 'I', S::None, 2, 0, F::Pick, C::None, nullptr, true},
    {EditMode::Fill, "Fill", "I_MMIFill", 'F', S::Tolerance, 4, 2, F::OneShot, C::None, RenderFill,
     true},
    {EditMode::Brush, "Brush", "I_MMIBrush", 'B', S::Brushes, 2, 1, F::Pen, C::None,
     RenderBrushStroke, true},
    {EditMode::Aero, "Aero", "I_MMIAero", 'A', S::None, 2, 2, F::Spray, C::None, RenderAirbrush,
     true},
    {EditMode::Line, "Line", "I_MMLine", 'L', S::Brushes, 4, 0, F::DragShape, C::Angle45,
     RenderBrushStroke, true},
    {EditMode::MultiLine, "MultiLine", "I_MMPolyline", 'P', S::Brushes, 4, 1, F::Chain, C::Angle45,
     RenderBrushStroke, true},
    {EditMode::Rect, "Rect", "I_MMRectangle", 'R', S::FillModes, 6, 0, F::DragShape, C::Square,
     RenderRectangle, true},
    {EditMode::Ellipse, "Ellipse", "I_MMEllipse", 'O', S::FillModes, 6, 1, F::DragShape, C::Square,
     RenderEllipse, true},
    {EditMode::Text, "Text", "I_MMIText", 0, S::None, 6, 2, F::None, C::None, nullptr, false},
    {EditMode::Eraser, "Eraser", "I_MMIEraser", 'E', S::Brushes, 8, 0, F::Pen, C::None,
     RenderEraser, true},
    {EditMode::Select, "Select", "I_MMISelect", 'S', S::None, 8, 1, F::Select, C::Square, nullptr,
     true},
};

constexpr bool InValueOrder() {
  for (std::size_t i = 0; i < std::size(kTools); ++i) {
    if (static_cast<std::size_t>(kTools[i].mode) != i) return false;
  }
  return true;
}
static_assert(InValueOrder(), "a tool's row index is its EditMode value");
static_assert(std::size(kTools) <= XANMMediaImageToolTable::kCapacity, "room for every tool");

}  // namespace

int XANMMediaImageToolTable::Count() { return static_cast<int>(std::size(kTools)); }

const XANMMediaImageTool* XANMMediaImageToolTable::At(int index) {
  return index >= 0 && index < Count() ? &kTools[index] : nullptr;
}

const XANMMediaImageTool* XANMMediaImageToolTable::Find(EditMode mode) {
  return At(static_cast<int>(mode));
}

const XANMMediaImageTool* XANMMediaImageToolTable::FindByKey(unsigned long key) {
  for (const XANMMediaImageTool& tool : kTools) {
    if (tool.offered && tool.key != 0 && static_cast<unsigned long>(tool.key) == key) return &tool;
  }
  return nullptr;
}

namespace {

int Clamped(long long value) {
  if (value < INT_MIN) return INT_MIN;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace

void XANMMediaImageToolTable::Constrain(ToolConstraint constraint, int x0, int y0, int& x1,
                                        int& y1) {
  if (constraint == ToolConstraint::None) return;
  const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
  const long long adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const long long side = adx > ady ? adx : ady;
  const long long sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  if (constraint == ToolConstraint::Angle45) {
    // tan 22.5 degrees = 0.41421356...: within it of an axis the line lies on the axis.
    constexpr long long kTan = 41421356, kOne = 100000000;
    if (ady * kOne <= adx * kTan) {
      y1 = y0;
      return;
    }
    if (adx * kOne <= ady * kTan) {
      x1 = x0;
      return;
    }
  }
  x1 = Clamped(x0 + sx * side);
  y1 = Clamped(y0 + sy * side);
}
