#pragma once
// The PNG files most pictures are kept in, read without libpng: 8 bits a sample, grey, grey
// with alpha, RGB or RGBA, not interlaced, without a palette or a transparent colour. The image
// data is inflated by ISA-L, which takes well under half zlib's time, as it streams in, and
// each row is unfiltered and written to its place in the picture at once.
//
// It reads only files that are exactly as the format says: the critical chunks' CRCs, the zlib
// header and its Adler-32, exactly the image data the header calls for, the image data in
// consecutive chunks ending in IEND, and nothing libpng would refuse (an unknown critical chunk,
// an ancillary one over libpng's size cap). For anything else it gives null and says nothing,
// and the caller reads the file with libpng, which gives the picture or says why not: a file
// gives the same picture or the same reason whichever reads it.

#include <cstddef>

class XANPixelImage;

class XANPngDirectReader {
 public:
  // Ancillary chunks libpng is told to refuse above this length.
  static constexpr std::size_t kAncillaryMax = std::size_t{8} << 20;

  static XANPixelImage* Read(const unsigned char* data, std::size_t size);
  // The first size bytes of an open file, from its start (read with pread: the file offset
  // does not move, so the caller can read it again from where it was).
  static XANPixelImage* ReadFile(int fd, std::size_t size);
};
