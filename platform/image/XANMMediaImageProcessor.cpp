/*
 * Recolours a picture in place by table look-up. The settings are bounded and turned into one
 * 256-entry table, then the channels named in the mask go through it and the others through an
 * identity table, so the tangent and powers are computed per table entry and not per pixel.
 * Writable pixels are requested only after the format and size have been accepted.
 */
#include "platform/image/XANMMediaImageProcessor.h"

#include <cmath>
#include <cstddef>

#include "platform/image/XANPixelImage.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Settings outside their range are brought into it; NaN counts as the neutral value.
double Bound(float v, double lo, double hi, double neutral) {
  // NaN is the one value unequal to itself. It must be caught first, since both comparisons below
  // are false for it.
  if (!(v == v)) return neutral;
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

void BuildTable(double b, double c, double g, unsigned char table[256]) {
  if (b == 0.0 && c == 0.0 && g == 1.0) {  // exact identity, free of rounding questions
    for (int v = 0; v < 256; ++v) table[v] = static_cast<unsigned char>(v);
    return;
  }
  // c = ±1 give f = tan(π/2) (a threshold) and tan(0) = 0 (flat grey); tan stays finite in
  // double, so no special case is needed.
  const double f = c == 0.0 ? 1.0 : std::tan((c + 1.0) * kPi / 4.0);
  for (int v = 0; v < 256; ++v) {
    double t = v + 255.0 * b;
    // At c = 1 the factor is about 1.6e16, so 127 lands far below 0 and 128 far above 255. At c =
    // -1 each value becomes 127.5, which rounds to 128 under neutral gamma.
    if (c != 0.0) t = (t - 127.5) * f + 127.5;
    if (t < 0.0) t = 0.0;
    if (t > 255.0) t = 255.0;
    // Handled apart because 1 / g would divide by zero.
    if (g == 0.0) {
      t = t >= 255.0 ? 255.0 : 0.0;
    } else if (g != 1.0) {
      // With g = 2, 64 becomes 255 * sqrt(64 / 255), about 127.7, stored as 128.
      t = 255.0 * std::pow(t / 255.0, 1.0 / g);
    }
    long r = std::lround(t);
    if (r < 0) r = 0;
    if (r > 255) r = 255;
    table[v] = static_cast<unsigned char>(r);
  }
}

}  // namespace

int XANMMediaImageProcessor::AdjustColor(XANPixelImage* image, float brightness, float contrast,
                                         float gamma, int channelMask,
                                         XANMMIProgressCallback progress, int, void* userData) {
  if (!image) return -1;
  const int format = image->GetFormat();
  if (format != XANPixelImage::kGrey && format != XANPixelImage::kRGB &&
      format != XANPixelImage::kRGBA)
    return -1;
  const int width = image->GetWidth(), height = image->GetHeight();
  // An empty picture counts as success, without a progress call.
  if (width <= 0 || height <= 0) return 0;

  unsigned char adjusted[256], identity[256];
  BuildTable(Bound(brightness, -1, 1, 0), Bound(contrast, -1, 1, 0), Bound(gamma, 0, 3, 1),
             adjusted);
  for (int v = 0; v < 256; ++v) identity[v] = static_cast<unsigned char>(v);
  const unsigned char* red = (channelMask & 1) ? adjusted : identity;
  const unsigned char* green = (channelMask & 2) ? adjusted : identity;
  const unsigned char* blue = (channelMask & 4) ? adjusted : identity;

  unsigned char* pixels = image->GetPixelsToModify();
  if (!pixels) return -1;
  const int bpp = image->GetbytesPerPixel();
  const std::size_t row = static_cast<std::size_t>(width) * bpp;
  const bool untouched = red == identity && green == identity && blue == identity;
  for (int y = 0; y < height; ++y) {
    unsigned char* p = pixels + static_cast<std::size_t>(y) * row;
    if (untouched) {
      // nothing to change, but progress is still reported
    } else if (bpp == 1) {
      for (int x = 0; x < width; ++x) p[x] = red[p[x]];
    } else {
      for (int x = 0; x < width; ++x, p += bpp) {
        p[0] = red[p[0]];
        p[1] = green[p[1]];
        p[2] = blue[p[2]];
      }
    }
    // A picture of 100 rows reports 0.64 and then 1.0. A stop requested by the callback still
    // returns 0.
    if (progress && ((y + 1) % 64 == 0 || y + 1 == height)) {
      if (progress(static_cast<float>(y + 1) / static_cast<float>(height), userData) != 0) break;
    }
  }
  return 0;
}
