#pragma once
// Image files. Types: 1 BMP (".bmp"), 2 PNG (".png"), 3 JPEG (".jpg", ".jpeg"), 4 ICO
// (".ico"); 0 unknown.
// Extensions compare without regard to case.
//
// Reading (XANPixelImage::CreateFromFile uses Read): BMP is read by our own decoder (1, 2, 4,
// 8, 16, 24 and 32 bits a pixel, RLE4 and RLE8, bit fields, OS/2 and Windows headers up to V5,
// bottom-up and top-down; pixels an RLE file leaves undefined are transparent, palette
// indices past the palette opaque black; an RLE run or move leaving the picture is corrupt);
// PNG through libpng (every colour type and depth, interlace, tRNS as alpha, 16 bits scaled
// to 8, no gamma correction); JPEG through libjpeg (grey, colour, CMYK; data that ends early
// is refused); ICO by our own decoder (the largest picture of the file: BMP data of 1, 4, 8,
// 24 and 32 bits with the AND mask, or PNG; every picture's place and header checked against
// the file first). The type is taken from the file's signature, not its name. A corrupt,
// truncated or hostile file gives null and one line on stderr ("<path>: <reason>", the reason
// in a user's words: "the PNG data is damaged", "the file ends early"); a declared size over
// the picture budget is refused before any pixel is allocated. The last failure's reason, and
// its detail in the readers' and libraries' own words, stay readable until the next failure; a
// program that tells its user itself turns the stderr line off.
//
// Writing: BMP 32 bits with alpha (BITMAPV4 header with bit masks, bottom-up), PNG RGBA 8 bits
// (or RGB when every alpha is 255), JPEG colour at quality 90 unless told otherwise (alpha
// dropped), ICO (the picture, at most 256 x 256, and for a square one every standard size
// below it, 16 to 128, reduced by area averaging: 32-bit with alpha, 256 x 256 as PNG; a
// larger picture is refused before anything is written). A write goes to a
// temporary file in the same folder that is renamed over the target only when complete and
// flushed; a failed write removes the temporary file and leaves an existing target as it was.
// The temporary file is ".<name>.XXXXXX" beside the target and takes the target's permissions
// (or the usual ones for a new file). A failed write also prints one line on stderr.
//
// Test hooks for failed writes: every chunk (at most 64 KiB) written to the disk first asks
// XANFaultInjector::ShouldFail ("XANFileWrite") and fails as an I/O error when told to
// (FailNextAllocationOf ("XANFileWrite") fails the first chunk); SetWriteFailureAfterBytes (n)
// makes every write stop with "no space left" once n bytes are in the file (n < 0: off).

#include "platform/base/XANString.h"

class XANPixelImage;

class XANMMediaImageFileManager {
 public:
  static constexpr int kUnknown = 0, kBMP = 1, kPNG = 2, kJPEG = 3, kICO = 4;

  // The extension of the path's file name without the dot ("png"); "" when none.
  static XANString GetFileExtension(const char* path);
  static int GetTypeFromExtension(const char* extension);
  // Writes the picture (any format) to path in that type; options may be null or "" (JPEG
  // understands "quality=N", 1 to 100, and "grey", separated by spaces or commas; other words
  // are ignored). Returns 0, or a negative code: -1 bad argument (no picture, an empty one, no
  // path) or unknown type, -2 cannot create the temporary file (missing or read-only folder),
  // -3 write error (disk full, I/O), -4 cannot replace the target (a folder, say), -5 encoder
  // error (or a picture too large for an icon).
  static int Write(const XANPixelImage* image, const XANUnicodeString& path, int type,
                   const char* options = nullptr);
  static void SetWriteFailureAfterBytes(long long bytes);  // test hook, see above
  // The picture in path as RGBA, or null (see above).
  static XANPixelImage* Read(const char* path);
  // The same from bytes in memory (fuzzing, tests); `name` prefixes the stderr line.
  static XANPixelImage* ReadFromMemory(const unsigned char* data, unsigned long size,
                                       const char* name = "memory");
  // The type the bytes' signature names (kUnknown for none), and that of a file's first bytes.
  static int GetTypeFromContent(const unsigned char* data, unsigned long size);
  static int GetTypeOfFile(const char* path);
  // The last failed Read or Write: what a user is told, and the detail behind it.
  static const char* GetLastReason();
  static const char* GetLastDetail();
  // The one stderr line of each failure (on by default).
  static void SetReportOnStderr(bool report);
};
