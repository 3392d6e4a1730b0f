/*
 * Copies a platform picture into a QImage, by way of a temporary RGBA duplicate when its format
 * differs.
 */
#include "frontend/qt/XANQtPixels.h"

#include <cstring>

#include "platform/image/XANPixelImage.h"

QImage XANQtPixels::ToImage(const XANPixelImage* picture) {
  if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return QImage();
  XANPixelImage* converted = nullptr;
  const XANPixelImage* rgba = picture;
  if (picture->GetFormat() != XANPixelImage::kRGBA) {
    converted = picture->Duplicate(XANPixelImage::kRGBA);
    if (!converted) return QImage();
    rgba = converted;
  }
  const int width = rgba->GetWidth();
  const int height = rgba->GetHeight();
  QImage image(width, height, QImage::Format_RGBA8888);
  const unsigned char* pixels = rgba->GetPixelsToRead();
  if (!image.isNull() && pixels) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
      std::memcpy(image.scanLine(height - 1 - y), pixels + rowBytes * static_cast<std::size_t>(y),
                  rowBytes);
    }
  }
  // Only the duplicate made here is released, not the caller's picture.
  if (converted) converted->Release();
  return image;
}
