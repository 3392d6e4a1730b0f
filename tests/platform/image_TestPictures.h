#pragma once
// The picture tests' helpers are the shared ones (tests/support/TestPictures.h), under the
// names these tests use; PixelWord is PixelAt.

#include "tests/support/TestPictures.h"

using xantest::CountingPicture;
using xantest::Grid;
using xantest::ImageRef;
using xantest::Rows;

inline unsigned int PixelWord(const XANPixelImage* image, int x, int y) {
  return xantest::PixelAt(image, x, y);
}
