/*
 * Makes a repeatable noisy test image and times nothing itself: PaintPhoto fills a caller's
 * buffer, DecodeWithLibpng reads a PNG back into four-byte pixels. The two share no state.
 */
#include "bench/ReferencePictures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

void PaintPhoto(unsigned char* rgba, int width, int height) {
  unsigned char* p = rgba;
  unsigned int seed = 12345;
  // One full turn spans the height, so the waves scale with the picture.
  const double k = 6.2831853 / height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double shade[3] = {0.5 + 0.4 * std::sin(x * k * 1.3) * std::cos(y * k * 0.7),
                               0.5 + 0.4 * std::sin((x + y) * k * 0.9),
                               0.5 + 0.4 * std::cos(x * k * 0.4 - y * k * 1.1)};
      for (double s : shade) {
        seed = seed * 1103515245u + 12345u;
        // Shade stays within 0.1 to 0.9, giving 25 to 229; the grain adds -6 to 6, so values run
        // from 19 to 235.
        const int v = static_cast<int>(s * 255.0) + static_cast<int>((seed >> 16) % 13) - 6;
        *p++ = static_cast<unsigned char>(std::clamp(v, 0, 255));
      }
      *p++ = 255;
    }
  }
}

bool DecodeWithLibpng(const std::string& path, std::vector<unsigned char>* reuse) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  // Volatile because it is set after setjmp and must still hold the block to free after a longjmp.
  unsigned char* volatile fresh = nullptr;
  std::vector<png_bytep> rows;
  // A libpng error jumps back here with a nonzero value, skipping the block with ok still false.
  if (info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Must follow the transforms above, so that rows come out in the converted layout.
    png_read_update_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    const std::size_t bytes = static_cast<std::size_t>(w) * h * 4;
    unsigned char* pixels = nullptr;
    if (reuse) {
      reuse->resize(bytes);
      pixels = reuse->data();
    } else {
      fresh = static_cast<unsigned char*>(std::malloc(bytes));
      pixels = fresh;
    }
    if (pixels) {
      rows.resize(h);
      for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels + static_cast<std::size_t>(y) * w * 4;
      png_read_image(png, rows.data());
      ok = true;
    }
  }
  // Success and failure both end here; null pointers are accepted.
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  std::free(fresh);
  return ok;
}
