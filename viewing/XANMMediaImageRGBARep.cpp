/*
 * Wraps one drawing primitive as a viewer representation. Both constructors go through Build,
 * which creates the primitive, and the picture is afterwards reached only through it, so no second
 * copy of the pointer can fall out of step.
 */
#include "viewing/XANMMediaImageRGBARep.h"

#include "platform/viewer/XAN2DBoundingBox.h"
#include "viewing/XANMMediaImageRGBAGP.h"

XANMMediaImageRGBARep::XANMMediaImageRGBARep() { Build(nullptr); }

XANMMediaImageRGBARep::XANMMediaImageRGBARep(const XANPixelImage* image) { Build(image); }

void XANMMediaImageRGBARep::Build(const XANPixelImage* image) {
  // A failed allocation gives null instead of throwing; the object then reports no picture,
  // ignores Refresh and draws nothing.
  primitive = new (std::nothrow) XANMMediaImageRGBAGP(image);
  // A placeholder extent until the owner sets the real one: marked "no extent yet", neither
  // empty, infinite, computed nor locked.
  XAN2DBoundingBox placeholder;
  placeholder.SetState((placeholder.GetState() | 0x2u) & ~(0x1u | 0x4u | 0x8u | 0x10u));
  SetBoundingElement(placeholder);
  SetPickMode(1);
}

XANMMediaImageRGBARep::~XANMMediaImageRGBARep() {
  if (primitive) {
    XANGraphicPrimitive::Destroy(primitive);
    primitive = nullptr;
  }
}

const XANPixelImage* XANMMediaImageRGBARep::GetPixelImage() const {
  return primitive ? primitive->GetImage() : nullptr;
}

void XANMMediaImageRGBARep::Refresh(const XANPixelImage* image) {
  if (primitive) primitive->Refresh(image);
}

void XANMMediaImageRGBARep::DrawShading(XANRender& renderer, int) {
  // Without a picture, the primitive's Draw is not entered at all.
  if (primitive && primitive->GetImage()) primitive->Draw(renderer);
}

void XANMMediaImageRGBARep::DrawPath(XANRender&, int, XANRepPath&) {}
