/*
 * Draws and hit-tests rectangles, lines and polylines in model coordinates. Draw hands the stored
 * geometry to the renderer and Hit measures the same geometry, so both must read the fill, pairs
 * and closed settings alike. Lines and polylines rest on SegmentDistance, directly or through
 * HitChain. Their points are copied at construction, so the caller's array need not outlive it.
 */
#include "platform/viewer/XANGraphicPrimitive.h"

#include <algorithm>
#include <cmath>

#include "platform/viewer/XANRender.h"

XAN_IMPLEMENT_CLASS(XANGraphicPrimitive, XANBaseUnknown, "FolioBench")
XAN_IMPLEMENT_CLASS(XAN2DRectangleGP, XANGraphicPrimitive, "FolioBench")
XAN_IMPLEMENT_CLASS(XAN2DLineGP, XANGraphicPrimitive, "FolioBench")
XAN_IMPLEMENT_CLASS(XAN2DPolylineGP, XANGraphicPrimitive, "FolioBench")
XAN_IMPLEMENT_CLASS(XANDynamicGP, XANGraphicPrimitive, "FolioBench")

namespace {

// Projects the point onto the segment as t and clamps t to the ends. For (5, 3) and the segment
// (0, 0)-(4, 0), t = 20/16 = 1.25 becomes 1, and the distance is hypot(1, 3), about 3.16. A
// segment of zero length takes t = 0, which avoids a division by zero and measures to its single
// point.
double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

// A point is two floats, so a count of 3 copies 6 values.
std::vector<float> CopyPoints(const float* points, int count) {
  if (!points || count <= 0) return {};
  return std::vector<float>(points, points + 2 * static_cast<std::size_t>(count));
}

// Hit on the chain p0-p1-...-pn (closed adds pn-p0).
bool HitChain(const std::vector<float>& p, bool closed, double x, double y, double tolerance) {
  const std::size_t n = p.size() / 2;
  if (n == 1) return SegmentDistance(x, y, p[0], p[1], p[0], p[1]) <= tolerance;
  // Three points give 3 segments when closed and 2 when open. Two points give one either way, as
  // the way back is the same segment. The test on n keeps the unsigned n - 1 from wrapping when
  // there are no points.
  const std::size_t segments = closed && n > 2 ? n : (n ? n - 1 : 0);
  for (std::size_t k = 0; k < segments; ++k) {
    // The modulo leads the last segment of a closed chain back to point 0.
    const std::size_t m = (k + 1) % n;
    if (SegmentDistance(x, y, p[2 * k], p[2 * k + 1], p[2 * m], p[2 * m + 1]) <= tolerance) {
      return true;
    }
  }
  return false;
}

}  // namespace

XANGraphicPrimitive::XANGraphicPrimitive() = default;
XANGraphicPrimitive::~XANGraphicPrimitive() = default;
void XANGraphicPrimitive::Draw(XANRender&) {}
bool XANGraphicPrimitive::Hit(double, double, double) const { return false; }
// Drops one reference, so a primitive on which another holder has a reference lives on.
void XANGraphicPrimitive::Destroy(XANGraphicPrimitive* primitive) {
  if (primitive) primitive->Release();
}

XAN2DRectangleGP::XAN2DRectangleGP(float x0, float y0, float x1, float y1, int fill)
    : x0_(x0), y0_(y0), x1_(x1), y1_(y1), fill_(fill) {}
XAN2DRectangleGP::~XAN2DRectangleGP() = default;

void XAN2DRectangleGP::Draw(XANRender& renderer) {
  renderer.DrawRectangle(x0_, y0_, x1_, y1_, fill_);
}

bool XAN2DRectangleGP::Hit(double x, double y, double tolerance) const {
  const double xmin = std::min(x0_, x1_), xmax = std::max(x0_, x1_);
  const double ymin = std::min(y0_, y1_), ymax = std::max(y0_, y1_);
  const bool inside = x >= xmin && x <= xmax && y >= ymin && y <= ymax;
  if (fill_ == 1) return inside;
  const bool nearOuter = x >= xmin - tolerance && x <= xmax + tolerance && y >= ymin - tolerance &&
                         y <= ymax + tolerance;
  // An outline is hit in a band around its edges. For corners (0, 0) and (10, 10) with tolerance
  // 1, (0.5, 5) hits and (5, 5) does not. Once the tolerance reaches half the width or height,
  // nothing is deep inside and the whole rectangle hits.
  const bool deepInside =
      x > xmin + tolerance && x < xmax - tolerance && y > ymin + tolerance && y < ymax - tolerance;
  return nearOuter && !deepInside;
}

void XAN2DRectangleGP::GetCorners(float& x0, float& y0, float& x1, float& y1) const {
  x0 = x0_;
  y0 = y0_;
  x1 = x1_;
  y1 = y1_;
}

XAN2DLineGP::XAN2DLineGP(const float* points, int count, int pairs, int)
    : points_(CopyPoints(points, count)), pairs_(pairs) {}
XAN2DLineGP::~XAN2DLineGP() = default;

void XAN2DLineGP::Draw(XANRender& renderer) {
  const int n = GetPointCount();
  if (pairs_ != 1) {
    renderer.DrawPolyline(points_.data(), n, false);
    return;
  }
  // Five points give the segments 0-1 and 2-3; the bound k + 1 < n leaves out the fifth. Hit must
  // step in the same way.
  for (int k = 0; k + 1 < n; k += 2) {
    const float* p = points_.data() + 2 * k;
    renderer.DrawSegment(p[0], p[1], p[2], p[3]);
  }
}

bool XAN2DLineGP::Hit(double x, double y, double tolerance) const {
  if (pairs_ != 1) return HitChain(points_, false, x, y, tolerance);
  const int n = GetPointCount();
  for (int k = 0; k + 1 < n; k += 2) {
    const float* p = points_.data() + 2 * k;
    if (SegmentDistance(x, y, p[0], p[1], p[2], p[3]) <= tolerance) return true;
  }
  return false;
}

XAN2DPolylineGP::XAN2DPolylineGP(const float* points, int count, int closed)
    : points_(CopyPoints(points, count)), closed_(closed) {}
XAN2DPolylineGP::~XAN2DPolylineGP() = default;

void XAN2DPolylineGP::Draw(XANRender& renderer) {
  renderer.DrawPolyline(points_.data(), GetPointCount(), closed_ == 2);
}

bool XAN2DPolylineGP::Hit(double x, double y, double tolerance) const {
  return HitChain(points_, closed_ == 2, x, y, tolerance);
}

XANDynamicGP::XANDynamicGP() = default;
XANDynamicGP::~XANDynamicGP() = default;

void XANDynamicGP::Draw(XANRender& renderer) {
  ImmediateDraw(renderer, renderer.GetViewpoint(), renderer.GetViewport());
}

void XANDynamicGP::ImmediateDraw(XANRender&, const XANViewpoint*, const XANViewport*) {}
