#pragma once
// Small helpers of the picture tests: pictures held by a scoped reference, and RGBA pictures
// written and read as text grids, top row first (as the picture looks), '.' for 0 and letters
// for the colours of a legend.

#include <cstddef>
#include <initializer_list>
#include <string>

#include "platform/image/XANPixelImage.h"

// Releases the picture it holds.
class ImageRef {
 public:
  explicit ImageRef(XANPixelImage* image = nullptr) : image_(image) {}
  ImageRef(const ImageRef&) = delete;
  ImageRef& operator=(const ImageRef&) = delete;
  ~ImageRef() {
    if (image_) image_->Release();
  }
  void Reset(XANPixelImage* image) {
    if (image_) image_->Release();
    image_ = image;
  }
  XANPixelImage* get() const { return image_; }
  XANPixelImage* operator->() const { return image_; }
  explicit operator bool() const { return image_ != nullptr; }

 private:
  XANPixelImage* image_;
};

inline unsigned int PixelWord(const XANPixelImage* image, int x, int y) {
  const unsigned char* p =
      image->GetPixelsToRead() + (static_cast<std::size_t>(y) * image->GetWidth() + x) * 4;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<unsigned int>(p[3]) << 24;
}

// The picture as text, one line per row from the top: '.' for the colour word 0, '#' for
// `ink`, '?' for anything else.
inline std::string Grid(const XANPixelImage* image, unsigned int ink, unsigned int other = 0,
                        char otherChar = 'o') {
  std::string out;
  for (int y = image->GetHeight() - 1; y >= 0; --y) {
    for (int x = 0; x < image->GetWidth(); ++x) {
      const unsigned int w = PixelWord(image, x, y);
      out += w == 0 ? '.' : w == ink ? '#' : (other && w == other) ? otherChar : '?';
    }
    out += '\n';
  }
  return out;
}

// Joins grid rows written as separate literals into the form Grid gives.
inline std::string Rows(std::initializer_list<const char*> rows) {
  std::string out;
  for (const char* r : rows) {
    out += r;
    out += '\n';
  }
  return out;
}

// An RGBA picture whose bytes count up from `start` (each byte distinct modulo 256).
inline XANPixelImage* CountingPicture(int width, int height, int format = XANPixelImage::kRGBA,
                                      int start = 1) {
  XANPixelImage* image = XANPixelImage::Create(width, height, format);
  if (!image) return nullptr;
  unsigned char* p = image->GetPixelsToModify();
  for (std::size_t i = 0; i < image->GetByteCount(); ++i)
    p[i] = static_cast<unsigned char>(start + i * 7);
  return image;
}
