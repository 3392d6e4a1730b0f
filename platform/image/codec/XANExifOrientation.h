#pragma once
// The orientation a camera records in a JPEG's Exif segment (tag 0x0112 of the first image
// directory): how the stored pixels are turned to be seen upright.
//   1 as stored  2 mirrored left-right  3 turned half round  4 mirrored top-bottom
//   5 mirrored along the main diagonal  6 turned a quarter clockwise
//   7 mirrored along the other diagonal  8 turned a quarter anticlockwise

#include <cstddef>

class XANPixelImage;

class XANExifOrientation {
 public:
  // The orientation in an APP1 segment's data ("Exif\0\0" and a TIFF structure); 1 when the
  // segment is not Exif, holds no orientation or holds a value outside 1 to 8.
  static int FromSegment(const unsigned char* data, std::size_t size);
  // The upright picture of one stored with that orientation (6 to 8 swap width and height);
  // the same picture with a reference added for 1, null when the copy cannot be allocated.
  static XANPixelImage* Upright(XANPixelImage* stored, int orientation);
};
