#pragma once
// BMP files: our own reader (1, 2, 4, 8, 16, 24 and 32 bits a pixel; RLE4, RLE8; bit fields
// with or without alpha; OS/2 1.x and 2.x headers and Windows headers of 40 to 124 bytes;
// bottom-up and top-down) and writer (32 bits with alpha: BITMAPV4 header with bit masks,
// bottom-up). Every size and offset is checked against the data before it is used.

#include <cstddef>

class XANPixelImage;
class XANImageCodecStatus;
class XANAtomicFileWriter;

class XANBmpCodec {
 public:
  static bool HasSignature(const unsigned char* data, std::size_t size);
  // An RGBA picture (row 0 the bottom row), or null with the reason in status.
  static XANPixelImage* Read(const unsigned char* data, std::size_t size,
                             XANImageCodecStatus& status);
  // Writes an RGBA picture: 0, or -3 (the writer failed) / -5 (cannot be encoded).
  static int Write(const XANPixelImage* rgba, XANAtomicFileWriter& out,
                   XANImageCodecStatus& status);
};
