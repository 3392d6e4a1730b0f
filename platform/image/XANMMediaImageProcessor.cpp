#include "platform/image/XANMMediaImageProcessor.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/image/XANPixelImage.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Settings outside their range are brought into it; NaN counts as the neutral value.
double Bound(float v, double lo, double hi, double neutral) {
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
    if (c != 0.0) t = (t - 127.5) * f + 127.5;
    if (t < 0.0) t = 0.0;
    if (t > 255.0) t = 255.0;
    if (g == 0.0) {
      t = t >= 255.0 ? 255.0 : 0.0;
    } else if (g != 1.0) {
      t = 255.0 * std::pow(t / 255.0, 1.0 / g);
    }
    long r = std::lround(t);
    if (r < 0) r = 0;
    if (r > 255) r = 255;
    table[v] = static_cast<unsigned char>(r);
  }
}

// The table of each channel for the settings and the mask.
struct ChannelTables {
  unsigned char adjusted[256], identity[256];
  const unsigned char* red;
  const unsigned char* green;
  const unsigned char* blue;
  bool untouched;

  ChannelTables(float brightness, float contrast, float gamma, int channelMask) {
    BuildTable(Bound(brightness, -1, 1, 0), Bound(contrast, -1, 1, 0), Bound(gamma, 0, 3, 1),
               adjusted);
    for (int v = 0; v < 256; ++v) identity[v] = static_cast<unsigned char>(v);
    red = (channelMask & 1) ? adjusted : identity;
    green = (channelMask & 2) ? adjusted : identity;
    blue = (channelMask & 4) ? adjusted : identity;
    untouched = red == identity && green == identity && blue == identity;
  }
};

bool Adjustable(int format) {
  return format == XANPixelImage::kGrey || format == XANPixelImage::kRGB ||
         format == XANPixelImage::kRGBA;
}

// Byte i of a pixel as it sits in a 32-bit word read from memory.
constexpr int ByteShift(int i) { return std::endian::native == std::endian::little ? 8 * i : 24 - 8 * i; }

// One row of RGBA pixels, from -> to (the same row, or rows that do not overlap), a whole
// pixel at a time: each channel's table holds its value already in place in the word, and
// alpha passes through. Two pixels a 64-bit word; plain loads, which beat the lane-by-lane
// gathers a vectoriser would make of it.
void AdjustRowRGBA(const unsigned char* from, unsigned char* to, int width,
                   const std::uint32_t* red, const std::uint32_t* green,
                   const std::uint32_t* blue, std::uint32_t alphaMask) {
  const auto one = [&](std::uint32_t p) {
    return red[(p >> ByteShift(0)) & 0xFF] | green[(p >> ByteShift(1)) & 0xFF] |
           blue[(p >> ByteShift(2)) & 0xFF] | (p & alphaMask);
  };
  int x = 0;
  for (; x + 2 <= width; x += 2) {
    std::uint32_t p[2];
    std::memcpy(p, from + static_cast<std::size_t>(x) * 4, 8);
    const std::uint32_t q[2] = {one(p[0]), one(p[1])};
    std::memcpy(to + static_cast<std::size_t>(x) * 4, q, 8);
  }
  if (x < width) {
    std::uint32_t p;
    std::memcpy(&p, from + static_cast<std::size_t>(x) * 4, 4);
    const std::uint32_t q = one(p);
    std::memcpy(to + static_cast<std::size_t>(x) * 4, &q, 4);
  }
}

// One row of grey or RGB pixels, from -> to (the same row, or rows that do not overlap).
void AdjustRowBytes(const unsigned char* from, unsigned char* to, int width, int bpp,
                    const ChannelTables& t) {
  if (bpp == 1) {
    for (int x = 0; x < width; ++x) to[x] = t.red[from[x]];
    return;
  }
  for (int x = 0; x < width; ++x, from += bpp, to += bpp) {
    const unsigned char r = t.red[from[0]], g = t.green[from[1]], b = t.blue[from[2]];
    to[0] = r;
    to[1] = g;
    to[2] = b;
  }
}

// The rows of a picture, from -> to: the pass both forms share. fromRow is the distance between
// from's rows; to's rows lie one after the other. Rows after a stop are copied from untouched
// (nothing to do when they are the same rows).
void AdjustRows(const unsigned char* from, std::size_t fromRow, unsigned char* to, int width,
                int height, int bpp, const ChannelTables& t, XANMMIProgressCallback progress,
                void* userData) {
  const std::size_t row = static_cast<std::size_t>(width) * bpp;
  std::uint32_t red[256], green[256], blue[256];
  if (bpp == 4 && !t.untouched) {
    for (int v = 0; v < 256; ++v) {
      red[v] = static_cast<std::uint32_t>(t.red[v]) << ByteShift(0);
      green[v] = static_cast<std::uint32_t>(t.green[v]) << ByteShift(1);
      blue[v] = static_cast<std::uint32_t>(t.blue[v]) << ByteShift(2);
    }
  }
  const std::uint32_t alphaMask = std::uint32_t{0xFF} << ByteShift(3);
  int y = 0;
  while (y < height) {
    const unsigned char* source = from + static_cast<std::size_t>(y) * fromRow;
    unsigned char* target = to + static_cast<std::size_t>(y) * row;
    if (t.untouched) {
      if (source != target) std::memcpy(target, source, row);
    } else if (bpp == 4) {
      AdjustRowRGBA(source, target, width, red, green, blue, alphaMask);
    } else {
      AdjustRowBytes(source, target, width, bpp, t);
    }
    ++y;
    if (progress && (y % 64 == 0 || y == height)) {
      if (progress(static_cast<float>(y) / static_cast<float>(height), userData) != 0) break;
    }
  }
  for (; y < height; ++y) {
    const unsigned char* source = from + static_cast<std::size_t>(y) * fromRow;
    unsigned char* target = to + static_cast<std::size_t>(y) * row;
    if (source != target) std::memcpy(target, source, row);
  }
}

}  // namespace

int XANMMediaImageProcessor::AdjustColor(XANPixelImage* image, float brightness, float contrast,
                                         float gamma, int channelMask,
                                         XANMMIProgressCallback progress, int, void* userData) {
  if (!image || !Adjustable(image->GetFormat())) return -1;
  const int width = image->GetWidth(), height = image->GetHeight();
  if (width <= 0 || height <= 0) return 0;
  const ChannelTables tables(brightness, contrast, gamma, channelMask);
  unsigned char* pixels = image->GetPixelsToModify();
  if (!pixels) return -1;
  const int bpp = image->GetbytesPerPixel();
  AdjustRows(pixels, static_cast<std::size_t>(width) * bpp, pixels, width, height, bpp, tables,
             progress, userData);
  return 0;
}

int XANMMediaImageProcessor::AdjustColor(const XANPixelImage& from, XANPixelImage* to,
                                         float brightness, float contrast, float gamma,
                                         int channelMask, XANMMIProgressCallback progress, int,
                                         void* userData) {
  if (to == &from) {
    return AdjustColor(to, brightness, contrast, gamma, channelMask, progress, 1, userData);
  }
  if (!to || !Adjustable(from.GetFormat()) || to->GetFormat() != from.GetFormat() ||
      to->GetWidth() != from.GetWidth() || to->GetHeight() != from.GetHeight())
    return -1;
  const int width = from.GetWidth(), height = from.GetHeight();
  if (width <= 0 || height <= 0) return 0;
  const ChannelTables tables(brightness, contrast, gamma, channelMask);
  // to first: a buffer it shared is copied now, and from's rows are read after that.
  unsigned char* pixels = to->GetPixelsToModify();
  if (!pixels) return -1;
  std::size_t fromRow = 0;
  const unsigned char* source = from.GetRowsToRead(fromRow);
  if (!source) return -1;
  AdjustRows(source, fromRow, pixels, width, height, from.GetbytesPerPixel(), tables, progress,
             userData);
  return 0;
}
