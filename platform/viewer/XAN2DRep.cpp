/*
 * Implements a base representation that draws nothing and picks by its box, and one built from a
 * list of primitives. AddGP fills the list, DrawShading walks it forwards and Pick walks it
 * backwards, so the primitive picked is the one drawn last. The base destructor unhooks the object
 * from the viewers and the manipulator that point to it.
 */
#include "platform/viewer/XAN2DRep.h"

#include <algorithm>

#include "platform/viewer/XANGraphicAttributeSet.h"
#include "platform/viewer/XANGraphicPrimitive.h"
#include "platform/viewer/XANManipulator.h"
#include "platform/viewer/XANRender.h"
#include "platform/viewer/XANViz2DViewer.h"

XAN_IMPLEMENT_CLASS(XAN2DRep, XANBaseUnknown, "FolioBench")
XAN_IMPLEMENT_CLASS(XAN2DCustomRep, XAN2DRep, "FolioBench")

XAN2DRep::XAN2DRep() = default;

XAN2DRep::~XAN2DRep() {
  // Leave every viewer, so that none draws or picks a dead representation.
  std::vector<XANViz2DViewer*> viewers;
  // Emptying the member first means that no change to viewers_ during Forget can disturb the loop.
  viewers.swap(viewers_);
  for (XANViz2DViewer* viewer : viewers) viewer->Forget(this);
  if (manipulator_) manipulator_->rep_ = nullptr;
  manipulator_ = nullptr;
}

void XAN2DRep::Destroy() { delete this; }

void XAN2DRep::DrawShading(XANRender&, int) {}
void XAN2DRep::DrawPath(XANRender&, int, XANRepPath&) {}

// The tolerance is not used. A default box counts as empty, so the answer is -1 until a bounding
// element is set.
int XAN2DRep::Pick(double x, double y, double) const {
  return box_.Contains(static_cast<float>(x), static_cast<float>(y)) ? 0 : -1;
}

// The primitive is owned through this pointer; the attributes are a copy.
struct XAN2DCustomRep::Item {
  XANGraphicPrimitive* primitive;
  XANGraphicAttributeSet attributes;
};

XAN2DCustomRep::XAN2DCustomRep() = default;

XAN2DCustomRep::XAN2DCustomRep(XANGraphicPrimitive* primitive,
                               const XANGraphicAttributeSet& attributes) {
  AddGP(primitive, attributes);
}

XAN2DCustomRep::~XAN2DCustomRep() {
  for (Item* item : items_) {
    XANGraphicPrimitive::Destroy(item->primitive);
    delete item;
  }
  items_.clear();
}

void XAN2DCustomRep::AddGP(XANGraphicPrimitive* primitive,
                           const XANGraphicAttributeSet& attributes) {
  if (!primitive) return;
  Item* item = new (std::nothrow) Item{primitive, attributes};
  if (!item) {
    // The rep took the primitive over: it must not leak when it cannot be held.
    XANGraphicPrimitive::Destroy(primitive);
    return;
  }
  items_.push_back(item);
}

XANGraphicPrimitive* XAN2DCustomRep::GetGP(int index) const {
  if (index < 0 || index >= GetGPCount()) return nullptr;
  return items_[static_cast<std::size_t>(index)]->primitive;
}

void XAN2DCustomRep::DrawShading(XANRender& renderer, int) {
  for (Item* item : items_) {
    // Draw receives no attributes, so they must be set on the renderer before each primitive.
    renderer.SetAttributes(item->attributes);
    item->primitive->Draw(renderer);
  }
}

int XAN2DCustomRep::Pick(double x, double y, double tolerance) const {
  for (int k = GetGPCount() - 1; k >= 0; --k) {
    if (items_[static_cast<std::size_t>(k)]->primitive->Hit(x, y, tolerance)) return k;
  }
  return -1;
}
