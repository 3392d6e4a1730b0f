/*
 * Carries pictures between the Qt clipboard and the platform's picture type. Reading prefers PNG
 * data and then Qt's own image, both passing through FromQImage; writing offers the two forms
 * together. Failures come back as null or false.
 */
#include "frontend/qt/XANQtClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstring>

#include "frontend/qt/XANQtPixels.h"
#include "platform/image/XANPixelImage.h"

XANPixelImage* XANQtClipboard::FromQImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  // Gives four bytes a pixel in R, G, B, A order whatever the source format, which the plain row
  // copy below relies on.
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  const int w = rgba.width(), h = rgba.height();
  // Within the picture budget, or no picture (null), as for a file.
  XANPixelImage* picture = XANPixelImage::Create(w, h, XANPixelImage::kRGBA);
  if (!picture) return nullptr;
  unsigned char* p = picture->GetPixelsToModify();
  if (!p) {
    picture->Release();
    return nullptr;
  }
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(p + (h - 1 - y) * row, rgba.constScanLine(y), row);
  return picture;
}

QImage XANQtClipboard::ToQImage(const XANPixelImage& picture) {
  return XANQtPixels::ToImage(&picture);
}

XANPixelImage* XANQtClipboard::GetImage() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return nullptr;
  const QMimeData* data = clipboard->mimeData();
  if (!data) return nullptr;
  // PNG first: it keeps the alpha that some image conversions drop.
  if (data->hasFormat("image/png")) {
    QImage png;
    // Only a PNG that fails to decode falls through to the image form; one that decodes but gets
    // no picture returns null.
    if (png.loadFromData(data->data("image/png"), "PNG")) return FromQImage(png);
  }
  if (!data->hasImage()) return nullptr;
  return FromQImage(qvariant_cast<QImage>(data->imageData()));
}

bool XANQtClipboard::SetImage(const XANPixelImage& picture) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QImage image = ToQImage(picture);
  // Checked before the mime data is allocated, so the early return has nothing to free.
  if (!clipboard || image.isNull()) return false;
  auto* data = new QMimeData;
  data->setImageData(image);
  QByteArray png;
  QBuffer buffer(&png);
  // If encoding fails, the clipboard still gets the image form.
  if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG")) {
    data->setData("image/png", png);
  }
  clipboard->setMimeData(data);  // the clipboard owns it
  return true;
}
