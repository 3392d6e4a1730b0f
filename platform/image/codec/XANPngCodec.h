#pragma once
// PNG files: every colour type and bit depth, interlaced or not, tRNS as alpha, 16-bit samples
// scaled to 8. The plain 8-bit files most pictures are kept in are read by XANPngDirectReader,
// more than twice as fast; every other file, and every one it does not read, by libpng (which
// reports errors by longjmp to the reader, never by exceptions). Written by our own encoder, which
// is several times faster for pictures: RGBA 8 bits, or RGB when every alpha is 255.

#include <cstddef>

class XANPixelImage;
class XANImageCodecStatus;
class XANAtomicFileWriter;

class XANPngCodec {
 public:
  static bool HasSignature(const unsigned char* data, std::size_t size);
  static XANPixelImage* Read(const unsigned char* data, std::size_t size,
                             XANImageCodecStatus& status);
  // libpng alone, as for every file the direct reader leaves (the tests compare the two).
  static XANPixelImage* ReadWithLibpng(const unsigned char* data, std::size_t size,
                                       XANImageCodecStatus& status);
  // The same from the first size bytes of an open file (read from its current offset, which
  // must be its start), a buffer at a time (the chunk headers are checked first where they lie in
  // the file); the same picture and the same reasons as Read on those bytes, and "the file changed
  // while it was read" when it ends before size.
  static XANPixelImage* ReadFile(int fd, std::size_t size, XANImageCodecStatus& status);
  static int Write(const XANPixelImage* rgba, XANAtomicFileWriter& out,
                   XANImageCodecStatus& status);
};
