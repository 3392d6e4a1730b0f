#pragma once
// JPEG files through libjpeg: grey, colour and CMYK read as RGBA (alpha 255); written as
// colour or grey at the given quality (alpha dropped). libjpeg's fatal errors longjmp back here.

#include <cstddef>

class XANPixelImage;
class XANImageCodecStatus;
class XANAtomicFileWriter;

class XANJpegCodec {
 public:
  static bool HasSignature(const unsigned char* data, std::size_t size);
  static XANPixelImage* Read(const unsigned char* data, std::size_t size,
                             XANImageCodecStatus& status);
  static int Write(const XANPixelImage* rgba, XANAtomicFileWriter& out, int quality, bool grey,
                   XANImageCodecStatus& status);
};
