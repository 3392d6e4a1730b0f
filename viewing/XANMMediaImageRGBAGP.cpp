/*
 * Holds a borrowed pointer to a picture and hands that picture to the renderer on each draw. The
 * constructor and Refresh only store the pointer and ImmediateDraw reads it afresh, so a swapped
 * picture appears at the next draw.
 */
#include "viewing/XANMMediaImageRGBAGP.h"

#include "platform/image/XANPixelImage.h"
#include "platform/viewer/XANRender.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageRGBAGP, XANDynamicGP, "FolioBench")

XANMMediaImageRGBAGP::XANMMediaImageRGBAGP(const XANPixelImage* image) : image(image) {}

XANMMediaImageRGBAGP::~XANMMediaImageRGBAGP() { image = nullptr; }

const XANPixelImage* XANMMediaImageRGBAGP::GetImage() const { return image; }

void XANMMediaImageRGBAGP::Refresh(const XANPixelImage* newImage) { image = newImage; }

void XANMMediaImageRGBAGP::ImmediateDraw(XANRender& renderer, const XANViewpoint*,
                                         const XANViewport*) {
  // Null is a normal state: a representation built without a picture starts with it.
  if (!image) return;
  // Only the working format is drawn; anything else is held but stays invisible.
  if (image->GetFormat() != XANPixelImage::kRGBA) return;
  const XAN2DPoint anchor(0, 0);
  renderer.DrawPixelImage(anchor, image, 0, 0, 0);
}
