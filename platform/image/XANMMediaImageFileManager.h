#pragma once
// Image files. Types: 1 BMP (".bmp"), 2 PNG (".png"), 3 JPEG (".jpg", ".jpeg"); 0 unknown.
// Extensions compare without regard to case.
//
// Reading (XANPixelImage::CreateFromFile uses Read): BMP is read by our own decoder (1, 4, 8,
// 16, 24 and 32 bits a pixel, RLE4 and RLE8, bit fields, OS/2 and Windows headers up to V5,
// bottom-up and top-down); PNG through libpng; JPEG through libjpeg. The type is taken from the
// file's signature, not its name. A corrupt, truncated or hostile file gives null and one line
// on stderr ("<path>: <reason>"); a declared size over the picture budget is refused before
// any pixel is allocated.
//
// Writing: BMP 32 bits with alpha (BITMAPV4 header with bit masks, bottom-up), PNG RGBA 8 bits
// (or RGB when every alpha is 255), JPEG quality 90 (alpha dropped). A write goes to a
// temporary file in the same folder that is renamed over the target only when complete and
// flushed; a failed write removes the temporary file and leaves an existing target as it was.

#include "platform/base/XANString.h"

class XANPixelImage;

class XANMMediaImageFileManager {
 public:
  static constexpr int kUnknown = 0, kBMP = 1, kPNG = 2, kJPEG = 3;

  // The extension of the path's file name without the dot ("png"); "" when none.
  static XANString GetFileExtension(const char* path);
  static int GetTypeFromExtension(const char* extension);
  // Writes the picture (any format) to path in that type; options may be null or "" (the only
  // option understood: "quality=N" for JPEG). Returns 0, or a negative code: -1 bad argument
  // or unknown type, -2 cannot create the temporary file, -3 write error (disk full, I/O),
  // -4 cannot replace the target, -5 encoder error.
  static int Write(const XANPixelImage* image, const XANUnicodeString& path, int type,
                   const char* options = nullptr);
  // The picture in path as RGBA, or null (see above).
  static XANPixelImage* Read(const char* path);
  // The same from bytes in memory (fuzzing, tests); `name` prefixes the stderr line.
  static XANPixelImage* ReadFromMemory(const unsigned char* data, unsigned long size,
                                       const char* name = "memory");
};
