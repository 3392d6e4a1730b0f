// The image viewer's view as the pointer and the window move it: a new drawing-area size, the
// wheel, pans, the pixel grid and the status line.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgLabel.h"
#include "platform/viewer/XAN2DIndication.h"
#include "viewing/XANMMediaImage2DViewer.h"

void XANMMediaImage2DViewer::ViewResized(int width, int height) {
  // The drawing area is one row taller than the view (see the constructor).
  VW = width > 0 ? width : 0;
  VH = height > 1 ? height - 1 : 0;
  if (!SourceImage || Zoom == 0) {
    Draw();
    return;
  }
  // Zoom and origin stay, clamped as after any move.
  bool scrolls = false;
  FitAxis(W, VW, Zoom, VisibleWidth, DisplayWidth, scrolls);
  OriginX = scrolls ? ClampOrigin(OriginX, W, VisibleWidth) : 0;
  FitAxis(H, VH, Zoom, VisibleHeight, DisplayHeight, scrolls);
  OriginY = scrolls ? ClampOrigin(OriginY, H, VisibleHeight) : 0;
  RefreshView(0);
}

void XANMMediaImage2DViewer::InterpretWheel(double px, double py, double dx, double dy, int unit,
                                            unsigned modifiers) {
  if (modifiers & XANModCtrl) {
    // Whole notches zoom; a fine wheel's fractions add up to them. Pixel scrolls do not zoom.
    if (unit != kWheelNotches) return;
    WheelZoomRest += dy;
    const double steps = std::trunc(WheelZoomRest);
    WheelZoomRest -= steps;
    if (steps != 0) ZoomAtPointer(static_cast<int>(steps), px, py);
    return;
  }
  // Shift turns the wheel's vertical turn into a horizontal one.
  if ((modifiers & XANModShift) && dx == 0) std::swap(dx, dy);
  double across, up;
  if (unit == kWheelNotches) {
    across = -dx * VisibleWidth / 8.0;
    up = dy * VisibleHeight / 8.0;
  } else {
    const double scale = GetMapping().Scale();
    across = -dx / scale;
    up = dy / scale;
  }
  ScrollBy(across, up);
}

void XANMMediaImage2DViewer::ScrollBy(double dx, double dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  ScrollRestX += dx;
  ScrollRestY += dy;
  const double stepX = std::trunc(ScrollRestX), stepY = std::trunc(ScrollRestY);
  ScrollRestX -= stepX;
  ScrollRestY -= stepY;
  // Far beyond any picture: the clamps below take it from there.
  const auto whole = [](double v) { return static_cast<int>(std::fmax(-1e9, std::fmin(1e9, v))); };
  const int x = ClampOrigin(OriginX + whole(stepX), W, VisibleWidth);
  const int y = ClampOrigin(OriginY + whole(stepY), H, VisibleHeight);
  // At an edge the rest is dropped, so turning back moves at once.
  if (x != OriginX + whole(stepX)) ScrollRestX = 0;
  if (y != OriginY + whole(stepY)) ScrollRestY = 0;
  if (x == OriginX && y == OriginY) return;
  OriginX = x;
  OriginY = y;
  RefreshView(0);
}

void XANMMediaImage2DViewer::ZoomAtPointer(int steps, double px, double py) {
  if (!std::isfinite(px) || !std::isfinite(py)) return;
  const int vx = static_cast<int>(std::floor(std::fmax(-1e6, std::fmin(1e6, px))));
  const int vy = static_cast<int>(std::floor(std::fmax(-1e6, std::fmin(1e6, py))));
  int x = 0, y = 0;
  GetMapping().ViewToPicture(vx, vy, x, y);
  const int before = Zoom;
  for (; steps > 0 && Zoom != kMaxZoomStep; --steps) Zoom = Zoom == -2 ? 1 : Zoom + 1;
  for (; steps < 0 && Zoom != -kMaxZoomStep; ++steps) Zoom = Zoom == 1 ? -2 : Zoom - 1;
  if (Zoom == before) return;
  bool scrolls = false;
  FitAxis(W, VW, Zoom, VisibleWidth, DisplayWidth, scrolls);
  OriginX =
      scrolls ? ClampOrigin(XANMMediaImageZoomMapping::OriginKeeping(Zoom, x, vx), W, VisibleWidth)
              : 0;
  FitAxis(H, VH, Zoom, VisibleHeight, DisplayHeight, scrolls);
  OriginY =
      scrolls ? ClampOrigin(XANMMediaImageZoomMapping::OriginKeeping(Zoom, y, vy), H, VisibleHeight)
              : 0;
  RefreshView(0);
}

void XANMMediaImage2DViewer::SetGridShown(bool shown) {
  if (shown == GridShown) return;
  GridShown = shown;
  // Below 8:1 nothing is seen of the grid, so nothing is redrawn.
  if (Zoom >= kGridFromZoom) RefreshView(0);
}

void XANMMediaImage2DViewer::OnGrid(XANCommand*, XANNotification*, XANClientData) {
  SetGridShown(!GridShown);
}

void XANMMediaImage2DViewer::InterpretPan(double dx, double dy) {
  // The picture follows the pointer: the origin moves the other way.
  const double scale = GetMapping().Scale();
  ScrollBy(-dx / scale, -dy / scale);
}

void XANMMediaImage2DViewer::InterpretPointer(double px, double py, bool inside) {
  PointerInside = inside && std::isfinite(px) && std::isfinite(py);
  PointerX = PointerInside ? px : 0;
  PointerY = PointerInside ? py : 0;
  UpdateStatusLine();
}

void XANMMediaImage2DViewer::SetStatusLine(XANDlgLabel* label) {
  StatusLine = label;
  UpdateStatusLine();
}

XANUnicodeString XANMMediaImage2DViewer::StatusText(double px, double py) const {
  if (!SourceImage || Zoom == 0 || !std::isfinite(px) || !std::isfinite(py)) return {};
  // Only what the view shows: beyond the displayed part the pointer is over the background.
  if (px < 0 || py < 0 || px >= DisplayWidth || py >= DisplayHeight) return {};
  int x = static_cast<int>(std::floor(px)), y = static_cast<int>(std::floor(py));
  GetMapping().ViewToPicture(x, y, x, y);
  int w = 0, h = 0;
  SourceImage->GetSize(w, h);
  if (x < 0 || y < 0 || x >= w || y >= h) return {};
  const unsigned char* p = SourceImage->GetPixelsToRead();
  if (!p || SourceImage->GetFormat() != XANPixelImage::kRGBA) return {};
  p +=
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
  // Users count rows from the top; the picture's row 0 is at the bottom.
  char text[96];
  std::snprintf(text, sizeof text, "%d, %d   #%02X%02X%02X%02X   %s   %d \xC3\x97 %d", x, h - 1 - y,
                p[0], p[1], p[2], p[3], ZoomRatioText(Zoom).Std().c_str() + 1, w, h);
  return XANUnicodeString(text);
}

void XANMMediaImage2DViewer::UpdateStatusLine() {
  if (!StatusLine || !XANCommand::IsAlive(StatusLine)) return;
  const XANUnicodeString text = PointerInside ? StatusText(PointerX, PointerY) : XANUnicodeString();
  if (text == StatusLine->GetTitle()) return;
  StatusLine->SetTitle(text);
}
