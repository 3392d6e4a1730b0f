#include "platform/viewer/XANRender.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/image/XANPixelImage.h"

namespace {

// A grid pixel for a pixel: see SetPixelGrid.
std::uint32_t GridInk(std::uint32_t pixel) {
  unsigned char p[4];
  std::memcpy(p, &pixel, 4);
  if (p[3] < 128) {
    p[0] = p[1] = p[2] = 96;
  } else {
    const int luma = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
    for (int c = 0; c < 3; ++c)
      p[c] = static_cast<unsigned char>(luma > 127 ? p[c] * 3 / 5 : p[c] + (255 - p[c]) * 2 / 5);
  }
  p[3] = 255;
  std::memcpy(&pixel, p, 4);
  return pixel;
}

// The grid on one framebuffer row, columns c0 ... c1 - 1, at row y: the whole row on a grid
// row, else its grid columns. The pen remembers the last colour of each grid column (a
// magnified picture repeats it up the block), lastIn / lastInk indexed by column / period.
void InkGridRow(unsigned char* row, long long c0, long long c1, long long y, int period,
                std::uint32_t* lastIn, std::uint32_t* lastInk, long long slots) {
  std::uint32_t in = 0, ink = GridInk(0), prev = 0;
  if (y % period == 0) {
    for (long long x = c0; x < c1; ++x) {
      std::memcpy(&in, row + x * 4, 4);
      if (in != prev || x == c0) ink = GridInk(in);
      prev = in;
      std::memcpy(row + x * 4, &ink, 4);
    }
    return;
  }
  long long k = (c0 + period - 1) / period;
  for (long long x = k * period; x < c1; x += period, ++k) {
    std::memcpy(&in, row + x * 4, 4);
    if (k < slots) {
      if (lastIn[k] != in || lastInk[k] == 0) {
        lastIn[k] = in;
        lastInk[k] = GridInk(in);
      }
      ink = lastInk[k];
    } else {
      ink = GridInk(in);
    }
    std::memcpy(row + x * 4, &ink, 4);
  }
}

// Copies the run of opaque pixels from s to d, eight pixels a step while they all are, and
// returns its end.
const unsigned char* CopyOpaqueRun(const unsigned char* s, const unsigned char* end,
                                   unsigned char* d) {
  constexpr std::uint64_t kAlphas = 0xFF000000FF000000ull;
  while (end - s >= 32) {
    std::uint64_t w[4];
    std::memcpy(w, s, 32);
    if ((w[0] & w[1] & w[2] & w[3] & kAlphas) != kAlphas) break;
    std::memcpy(d, w, 32);
    s += 32;
    d += 32;
  }
  while (s < end && s[3] == 255) {
    std::memcpy(d, s, 4);
    s += 4;
    d += 4;
  }
  return s;
}

// The end of the run of pixels from s whose alpha is `alpha` (0 or 255): eight pixels a step
// while they all are, then one by one.
const unsigned char* AlphaRunEnd(const unsigned char* s, const unsigned char* end,
                                 unsigned char alpha) {
  constexpr std::uint64_t kAlphas = 0xFF000000FF000000ull;
  const std::uint64_t wanted = alpha ? kAlphas : 0;
  while (end - s >= 32) {
    std::uint64_t w[4];
    std::memcpy(w, s, 32);
    if ((w[0] & kAlphas) != wanted || (w[1] & kAlphas) != wanted || (w[2] & kAlphas) != wanted ||
        (w[3] & kAlphas) != wanted)
      break;
    s += 32;
  }
  while (s < end && s[3] == alpha) s += 4;
  return s;
}

// Pixel rows and columns are computed in doubles and clamped before any integer conversion,
// so that huge or tiny model coordinates can never overflow an index.
constexpr double kFar = 1.0e9;

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Index of the pixel that contains a mapped coordinate. The small bias keeps a coordinate
// that a scale turned into 19.999999 on the pixel a user would expect.
long long PixelIndex(double v) {
  return static_cast<long long>(std::floor(Clamp(v, -kFar, kFar) + 1e-9));
}

// First pixel whose centre is at or right of v (fill rule: centre >= left edge).
long long FirstCentreAtOrAfter(double v) {
  return static_cast<long long>(std::ceil(Clamp(v, -kFar, kFar) - 0.5));
}

int ToByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<int>(std::lround(v * 255.0f));
}

// Straight-alpha "source over" of one colour onto one RGBA pixel.
void Blend(unsigned char* d, int r, int g, int b, int a) {
  if (a >= 255) {
    d[0] = static_cast<unsigned char>(r);
    d[1] = static_cast<unsigned char>(g);
    d[2] = static_cast<unsigned char>(b);
    d[3] = 255;
    return;
  }
  if (a <= 0) return;
  const float sa = a / 255.0f;
  const float da = d[3] / 255.0f;
  const float oa = sa + da * (1.0f - sa);
  const float src[3] = {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
  for (int c = 0; c < 3; ++c) {
    const float v = (src[c] * sa + d[c] * da * (1.0f - sa)) / oa;
    d[c] = static_cast<unsigned char>(std::lround(Clamp(v, 0.0, 255.0)));
  }
  d[3] = static_cast<unsigned char>(std::lround(oa * 255.0f));
}

// Liang-Barsky clip of a segment to a box; false when nothing is left.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double xmin, double xmax,
                 double ymin, double ymax) {
  double t0 = 0.0, t1 = 1.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0.0) {
      if (q[k] < 0.0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0.0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  // Each clipped point is taken from the nearer end, which keeps the end that lies inside
  // exact and loses less precision on segments that reach far out.
  auto at = [&](double t, double& x, double& y) {
    if (t <= 0.5) {
      x = x0 + t * dx;
      y = y0 + t * dy;
    } else {
      x = x1 - (1.0 - t) * dx;
      y = y1 - (1.0 - t) * dy;
    }
  };
  double nx0, ny0, nx1, ny1;
  at(t0, nx0, ny0);
  at(t1, nx1, ny1);
  x0 = nx0;
  y0 = ny0;
  x1 = nx1;
  y1 = ny1;
  return true;
}

}  // namespace

XANRender::XANRender(XANPixelImage* target, const XANViewpoint& viewpoint,
                     const XANViewport& viewport, const float (*colorMap)[4])
    : target_(target), viewpoint_(viewpoint), viewport_(viewport), colorMap_(colorMap) {
  if (target_ && target_->GetFormat() == XANPixelImage::kRGBA && target_->GetWidth() > 0 &&
      target_->GetHeight() > 0) {
    pixels_ = target_->GetPixelsToModify();
    width_ = target_->GetWidth();
    height_ = target_->GetHeight();
  }
  clipX1_ = width_;
  clipY1_ = height_;
}

void XANRender::SetClip(long long x0, long long y0, long long x1, long long y1) {
  clipX0_ = std::max<long long>(x0, 0);
  clipY0_ = std::max<long long>(y0, 0);
  clipX1_ = std::max(clipX0_, std::min<long long>(x1, width_));
  clipY1_ = std::max(clipY0_, std::min<long long>(y1, height_));
}

XANRender::Ink XANRender::CurrentInk() const {
  Ink ink{255, 255, 255, 255};
  float alpha = 1.0f;
  if (colorMap_) {
    const float* c = colorMap_[attributes_.GetColorIndex()];
    ink.r = ToByte(c[0]);
    ink.g = ToByte(c[1]);
    ink.b = ToByte(c[2]);
    alpha = c[3];
  }
  ink.a = ToByte(alpha * static_cast<float>(attributes_.GetOpacity()) / 255.0f);
  return ink;
}

void XANRender::Plot(long long i, long long j, const Ink& ink) {
  if (!pixels_ || i < clipX0_ || j < clipY0_ || i >= clipX1_ || j >= clipY1_) return;
  Blend(pixels_ + (static_cast<std::size_t>(j) * width_ + static_cast<std::size_t>(i)) * 4, ink.r,
        ink.g, ink.b, ink.a);
}

void XANRender::DrawRectangle(float x0, float y0, float x1, float y1, int filled) {
  const Ink ink = CurrentInk();
  if (!pixels_ || ink.a == 0) return;
  double ax = viewpoint_.ToPixelX(x0), bx = viewpoint_.ToPixelX(x1);
  double ay = viewpoint_.ToPixelY(y0), by = viewpoint_.ToPixelY(y1);
  if (!std::isfinite(ax) || !std::isfinite(bx) || !std::isfinite(ay) || !std::isfinite(by)) {
    return;
  }
  if (ax > bx) std::swap(ax, bx);
  if (ay > by) std::swap(ay, by);
  // Fill area: columns i0..i1, rows j0..j1 (centres inside, right and top edges exclusive).
  const long long i0 = FirstCentreAtOrAfter(ax), i1 = FirstCentreAtOrAfter(bx) - 1;
  const long long j0 = FirstCentreAtOrAfter(ay), j1 = FirstCentreAtOrAfter(by) - 1;
  if (i1 < i0 || j1 < j0) return;
  const long long ci0 = std::max(i0, clipX0_), ci1 = std::min(i1, clipX1_ - 1);
  const long long cj0 = std::max(j0, clipY0_), cj1 = std::min(j1, clipY1_ - 1);
  for (long long j = cj0; j <= cj1; ++j) {
    if (filled == 1 || j == j0 || j == j1) {
      for (long long i = ci0; i <= ci1; ++i) Plot(i, j, ink);
    } else {
      Plot(i0, j, ink);
      if (i1 != i0) Plot(i1, j, ink);
    }
  }
}

void XANRender::Stroke(double px0, double py0, double px1, double py1, const Ink& ink,
                       const long long* skipStart, const long long* skipEnd, long long* endOut) {
  // endOut may be the very array skipStart points to: it is written only at the end.
  const long long end[2] = {PixelIndex(px1), PixelIndex(py1)};
  StrokeClipped(px0, py0, px1, py1, ink, skipStart, skipEnd);
  if (endOut) {
    endOut[0] = end[0];
    endOut[1] = end[1];
  }
}

void XANRender::StrokeClipped(double px0, double py0, double px1, double py1, const Ink& ink,
                              const long long* skipStart, const long long* skipEnd) {
  // Clipping first keeps the walk short for segments that run far outside the framebuffer;
  // the margin keeps every visible pixel of the unclipped line. A clipped end lies outside,
  // so the joint pixels compared below are only ever unclipped ones.
  if (!ClipSegment(px0, py0, px1, py1, -2.0, width_ + 2.0, -2.0, height_ + 2.0)) return;
  long long x = PixelIndex(px0), y = PixelIndex(py0);
  const long long xe = PixelIndex(px1), ye = PixelIndex(py1);
  const long long dx = std::llabs(xe - x), dy = -std::llabs(ye - y);
  const long long sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
  long long err = dx + dy;
  bool first = true;
  for (;;) {
    const bool atEnd = x == xe && y == ye;
    const bool skip = (first && skipStart && skipStart[0] == x && skipStart[1] == y) ||
                      (atEnd && skipEnd && skipEnd[0] == x && skipEnd[1] == y);
    if (!skip) Plot(x, y, ink);
    first = false;
    if (atEnd) break;
    const long long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void XANRender::DrawSegment(float x0, float y0, float x1, float y1) {
  const Ink ink = CurrentInk();
  if (!pixels_ || ink.a == 0) return;
  const double a = viewpoint_.ToPixelX(x0), b = viewpoint_.ToPixelY(y0);
  const double c = viewpoint_.ToPixelX(x1), d = viewpoint_.ToPixelY(y1);
  if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d)) return;
  Stroke(a, b, c, d, ink, nullptr, nullptr, nullptr);
}

void XANRender::DrawPolyline(const float* points, int count, bool closed) {
  const Ink ink = CurrentInk();
  if (!pixels_ || ink.a == 0 || !points || count < 1) return;
  auto mapped = [&](int k, double& px, double& py) {
    px = viewpoint_.ToPixelX(points[2 * k]);
    py = viewpoint_.ToPixelY(points[2 * k + 1]);
    return std::isfinite(px) && std::isfinite(py);
  };
  double a, b, c, d;
  if (count == 1) {
    if (mapped(0, a, b)) Plot(PixelIndex(a), PixelIndex(b), ink);
    return;
  }
  const int segments = closed && count > 2 ? count : count - 1;
  long long last[2] = {0, 0}, start[2] = {0, 0};
  bool joined = false;     // the previous segment ended where this one starts
  bool haveStart = false;  // the first point is drawn, so the closing segment meets it
  for (int k = 0; k < segments; ++k) {
    if (!mapped(k, a, b) || !mapped((k + 1) % count, c, d)) {
      joined = false;
      continue;
    }
    if (k == 0) {
      start[0] = PixelIndex(a);
      start[1] = PixelIndex(b);
      haveStart = true;
    }
    const bool closing = closed && count > 2 && k == segments - 1;
    Stroke(a, b, c, d, ink, joined ? last : nullptr, closing && haveStart ? start : nullptr, last);
    joined = true;
  }
}

void XANRender::DrawPixelImage(const XAN2DPoint& anchor, const XANPixelImage* image, int, int,
                               int) {
  ++pixelImageCalls_;
  if (!pixels_ || !image || image->GetFormat() != XANPixelImage::kRGBA) return;
  const int iw = image->GetWidth(), ih = image->GetHeight();
  std::size_t rowBytes = 0;  // a window into a larger picture is read in place
  const unsigned char* src = image->GetRowsToRead(rowBytes);
  if (!src || iw <= 0 || ih <= 0) return;
  const double ax = viewpoint_.ToPixelX(anchor.GetX()), ay = viewpoint_.ToPixelY(anchor.GetY());
  if (!std::isfinite(ax) || !std::isfinite(ay)) return;
  const long long ox = PixelIndex(ax), oy = PixelIndex(ay);
  const int opacity = attributes_.GetOpacity();
  if (opacity == 0) return;
  const long long r0 = std::max(0LL, clipY0_ - oy), r1 = std::min<long long>(ih, clipY1_ - oy);
  const long long c0 = std::max(0LL, clipX0_ - ox), c1 = std::min<long long>(iw, clipX1_ - ox);
  if (c0 >= c1) return;  // wholly left or right of the drawing area
  // Grid pens: a grid ink is never 0 (its alpha is 255), so 0 marks an empty slot.
  constexpr long long kSlots = 512;
  std::uint32_t lastIn[kSlots], lastInk[kSlots];
  if (grid_ > 0) std::memset(lastInk, 0, sizeof lastInk);
  // With the grid over a magnified picture most rows repeat the row below: such a row, when
  // neither is a grid row and the checkerboard is the same under both, is the framebuffer row
  // below copied, grid and all (the checkerboard hides what lay beneath, so nothing else differs).
  bool copiedBelow = false;
  auto lightRow = [&](long long y) { return (y / checker_) % 2 == 0; };
  for (long long r = r0; r < r1; ++r) {
    if (grid_ > 0 && r > r0 && !copiedBelow) {
      InkGridRow(pixels_ + static_cast<std::size_t>(oy + r - 1) * width_ * 4, ox + c0, ox + c1,
                 oy + r - 1, grid_, lastIn, lastInk, kSlots);
    }
    copiedBelow = false;
    const unsigned char* s =
        src + static_cast<std::size_t>(r) * rowBytes + static_cast<std::size_t>(c0) * 4;
    unsigned char* d =
        pixels_ +
        (static_cast<std::size_t>(oy + r) * width_ + static_cast<std::size_t>(ox + c0)) * 4;
    const std::size_t bytes = static_cast<std::size_t>(c1 - c0) * 4;
    if (grid_ > 0 && checker_ > 0 && r > r0 && (oy + r) % grid_ != 0 && (oy + r - 1) % grid_ != 0 &&
        lightRow(oy + r) == lightRow(oy + r - 1) && std::memcmp(s, s - rowBytes, bytes) == 0) {
      std::memcpy(d, d - static_cast<std::size_t>(width_) * 4, bytes);
      copiedBelow = true;
      continue;
    }
    if (checker_ > 0) {
      // Over the checkerboard: what lay beneath does not show through. Runs of opaque pixels
      // are plain copies.
      const bool lightRow = ((oy + r) / checker_) % 2 == 0;
      const unsigned char* const end = s + static_cast<std::size_t>(c1 - c0) * 4;
      long long x = ox + c0;
      while (s < end) {
        const int a = opacity == 255 ? s[3] : (s[3] * opacity + 127) / 255;
        if (a == 255) {
          const unsigned char* run = CopyOpaqueRun(s, end, d);
          d += run - s;
          x += (run - s) / 4;
          s = run;
          continue;
        }
        const bool light = ((x / checker_) % 2 == 0) == lightRow;
        d[0] = d[1] = d[2] = light ? 204 : 153;
        d[3] = 255;
        Blend(d, s[0], s[1], s[2], a);
        s += 4;
        d += 4;
        ++x;
      }
      continue;
    }
    if (opacity != 255) {
      for (long long c = c0; c < c1; ++c, s += 4, d += 4)
        Blend(d, s[0], s[1], s[2], (s[3] * opacity + 127) / 255);
      continue;
    }
    // At full opacity a run of opaque pixels is a plain copy (what Blend gives them) and a run
    // of transparent ones leaves the framebuffer as it is: only the pixels between are blended.
    const unsigned char* const end = s + static_cast<std::size_t>(c1 - c0) * 4;
    while (s < end) {
      const unsigned char* run = s;
      if (s[3] == 255) {
        // Copied as it is checked: the picture is read once.
        run = CopyOpaqueRun(s, end, d);
        d += run - s;
      } else if (s[3] == 0) {
        run = AlphaRunEnd(s, end, 0);
        d += run - s;
      } else {
        Blend(d, s[0], s[1], s[2], s[3]);
        run += 4;
        d += 4;
      }
      s = run;
    }
  }
  if (grid_ > 0 && r1 > r0 && !copiedBelow) {
    InkGridRow(pixels_ + static_cast<std::size_t>(oy + r1 - 1) * width_ * 4, ox + c0, ox + c1,
               oy + r1 - 1, grid_, lastIn, lastInk, kSlots);
  }
}
