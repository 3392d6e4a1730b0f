/*
 * Makes, reads and compares pictures for tests, and turns them into text. PixelAt is the base that
 * ChannelsAt, CountPixels and Picture read through, so they share its bottom-left origin and
 * colour word. Grid builds a legend and leaves the drawing to Picture; Art and Rows produce
 * expected text in the same form, each row closed by a newline.
 */
#include "tests/support/TestPictures.h"

#include <cstddef>
#include <cstring>

#include "platform/toolkit/XANCommand.h"
#include "platform/viewer/XANViewer.h"

namespace xantest {

unsigned int PixelAt(const XANPixelImage* picture, int x, int y) {
  if (!picture || picture->GetFormat() != XANPixelImage::kRGBA) return 0;
  if (x < 0 || y < 0 || x >= picture->GetWidth() || y >= picture->GetHeight()) return 0;
  const unsigned char* p =
      picture->GetPixelsToRead() + (static_cast<std::size_t>(y) * picture->GetWidth() + x) * 4;
  return Rgba(p[0], p[1], p[2], p[3]);
}

Channels ChannelsAt(const XANPixelImage* picture, int x, int y) {
  // The checks of PixelAt are repeated because its 0 is also the word of a transparent black
  // pixel, so the result alone cannot tell a missing pixel from a real one.
  if (!picture || picture->GetFormat() != XANPixelImage::kRGBA || x < 0 || y < 0 ||
      x >= picture->GetWidth() || y >= picture->GetHeight()) {
    return {-1, -1, -1, -1};
  }
  const unsigned int word = PixelAt(picture, x, y);
  return {static_cast<int>(word & 0xff), static_cast<int>(word >> 8 & 0xff),
          static_cast<int>(word >> 16 & 0xff), static_cast<int>(word >> 24)};
}

int CountPixels(const XANPixelImage* picture, unsigned int rgba) {
  if (!picture) return 0;
  int n = 0;
  for (int y = 0; y < picture->GetHeight(); ++y) {
    for (int x = 0; x < picture->GetWidth(); ++x) n += PixelAt(picture, x, y) == rgba ? 1 : 0;
  }
  return n;
}

bool SamePixels(const XANPixelImage* a, const XANPixelImage* b) {
  if (!a || !b) return false;
  // Sizes and formats must match before the bytes are compared, since the count passed to memcmp
  // is taken from a alone.
  if (a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight() ||
      a->GetFormat() != b->GetFormat()) {
    return false;
  }
  return std::memcmp(a->GetPixelsToRead(), b->GetPixelsToRead(), a->GetByteCount()) == 0;
}

const XANPixelImage* FramebufferOf(const XANViewer* viewer) {
  return viewer && viewer->GetMainViewer() ? viewer->GetMainViewer()->GetFramebuffer() : nullptr;
}

XANPixelImage* MakeFilledPicture(int width, int height, int format, unsigned int rgba) {
  XANPixelImage* picture = XANPixelImage::Create(width, height, format);
  if (!picture) return nullptr;
  const int bpp = picture->GetbytesPerPixel();
  unsigned char* pixels = picture->GetPixelsToModify();
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(rgba), static_cast<unsigned char>(rgba >> 8),
      static_cast<unsigned char>(rgba >> 16), static_cast<unsigned char>(rgba >> 24)};
  for (std::size_t i = 0; pixels && i < static_cast<std::size_t>(width) * height; ++i) {
    // Copies the leading bytes of the word: with 3 bytes a pixel, red, green and blue go in and
    // alpha is dropped.
    std::memcpy(pixels + i * bpp, bytes, bpp < 4 ? bpp : 4);
  }
  return picture;
}

XANPixelImage* CountingPicture(int width, int height, int format, int start) {
  XANPixelImage* image = XANPixelImage::Create(width, height, format);
  if (!image) return nullptr;
  unsigned char* p = image->GetPixelsToModify();
  // From start 1 the bytes run 1, 8, 15 and so on, wrapping past 255. As 7 and 256 share no
  // factor, a value comes back only after 256 bytes.
  for (std::size_t i = 0; i < image->GetByteCount(); ++i)
    p[i] = static_cast<unsigned char>(start + i * 7);
  return image;
}

std::string Picture(const XANPixelImage* picture, const std::map<unsigned int, char>& legend) {
  std::string out;
  // Row 0 is the bottom, so the walk goes down from the highest row to put the top one first.
  for (int y = picture->GetHeight() - 1; y >= 0; --y) {
    for (int x = 0; x < picture->GetWidth(); ++x) {
      auto it = legend.find(PixelAt(picture, x, y));
      out += it == legend.end() ? '?' : it->second;
    }
    out += '\n';
  }
  return out;
}

std::string Grid(const XANPixelImage* picture, unsigned int ink, unsigned int other,
                 char otherChar) {
  // 0 before ink before other, where they are the same word.
  std::map<unsigned int, char> legend;
  if (other) legend[other] = otherChar;
  legend[ink] = '#';
  legend[0] = '.';
  return Picture(picture, legend);
}

std::string Art(const char* text) {
  std::string out, line;
  for (const char* c = text;; ++c) {
    // The closing null ends a row just as a newline does, so a last row without a newline is kept.
    if (*c == '\n' || *c == '\0') {
      const std::size_t start = line.find_first_not_of(' ');
      if (start != std::string::npos) (out += line.substr(start)) += '\n';
      line.clear();
      if (*c == '\0') break;
    } else {
      line += *c;
    }
  }
  return out;
}

std::string Rows(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* r : rows) {
    out += r;
    out += '\n';
  }
  return out;
}

void DestroyIfAlive(XANCommand* command) {
  if (command && XANCommand::IsAlive(command)) XANCommand::Destroy(command);
}

}  // namespace xantest
