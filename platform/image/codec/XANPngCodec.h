#pragma once
// PNG files through libpng: every colour type and bit depth, interlaced or not, tRNS as alpha,
// 16-bit samples scaled to 8; written as RGBA 8 bits, or RGB when every alpha is 255. libpng
// reports errors by longjmp to the reader or writer, never by exceptions.

#include <cstddef>

class XANPixelImage;
class XANImageCodecStatus;
class XANAtomicFileWriter;

class XANPngCodec {
 public:
  static bool HasSignature(const unsigned char* data, std::size_t size);
  static XANPixelImage* Read(const unsigned char* data, std::size_t size, XANImageCodecStatus& status);
  static int Write(const XANPixelImage* rgba, XANAtomicFileWriter& out, XANImageCodecStatus& status);
};
