#pragma once
// The desktop's clipboard behind the platform's clipboard service: a picture put there is
// offered as PNG (with its alpha) and as Qt's image, so that other programs paste it; any
// picture another program put there is read back (Qt decodes PNG, BMP and the rest).

#include "platform/services/XANClipboard.h"

class QImage;

class XANQtClipboard : public XANClipboard {
 public:
  XANPixelImage* GetImage() override;
  bool SetImage(const XANPixelImage& picture) override;

  // Conversions, row 0 of the picture being the bottom row of the image.
  static XANPixelImage* FromQImage(const QImage& image);
  static QImage ToQImage(const XANPixelImage& picture);
};
