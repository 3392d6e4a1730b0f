#pragma once
// ICO files: our own reader and writer.
//
// Reading: the directory and the header of every picture in the file are checked against the
// file's bytes before any pixel is allocated (a count the directory cannot hold, a picture
// lying beyond the end or over the directory, a header that does not fit its picture's
// bytes: the file is refused, naming the picture). The largest picture is shown (the one with
// more bits a pixel when two are as large, the first of equals). Pictures are BMP data of 1,
// 4, 8, 24 or 32 bits a pixel followed by the AND mask (a set bit: a transparent pixel, all
// four bytes 0; 32-bit pictures take their own alpha, or the mask when every alpha is 0; a
// picture whose mask is missing or cut short is opaque), or PNG files, read by the PNG reader.
// A picture is at most 256 × 256.
//
// Writing: the picture itself (at most 256 × 256, else refused before anything is written)
// and, for a square picture, every standard size below it (16, 24, 32, 48, 64, 128) reduced
// by area averaging with alpha, largest first. Each is 32-bit BMP data with alpha and the AND
// mask (set where alpha is 0, for readers that know no alpha), except 256 × 256, which is
// stored as PNG.

#include <cstddef>

class XANPixelImage;
class XANImageCodecStatus;
class XANAtomicFileWriter;

class XANIcoCodec {
 public:
  static constexpr int kMaxSide = 256;

  static bool HasSignature(const unsigned char* data, std::size_t size);
  static XANPixelImage* Read(const unsigned char* data, std::size_t size,
                             XANImageCodecStatus& status);
  // Whether a picture of that size can be an icon (the reason in status when not).
  static bool Fits(int width, int height, XANImageCodecStatus& status);
  // 0, or -3 (the writer failed) / -5 (too large for an icon, or out of memory).
  static int Write(const XANPixelImage* rgba, XANAtomicFileWriter& out,
                   XANImageCodecStatus& status);
};
