#pragma once
// A 2D representation: what a viewer draws. A viewer does not own the representations added
// to it; a representation that is destroyed leaves every viewer it was added to (it is never
// drawn or picked again). Destroy with Destroy() (or delete).
//
// Pick mode: 0 not pickable, 1 pickable (the default).

#include <vector>

#include "platform/base/XANBaseUnknown.h"
#include "platform/viewer/XAN2DBoundingBox.h"

class XANRender;
class XANRepPath;
class XANManipulator;
class XANViz2DViewer;

class XAN2DRep : public XANBaseUnknown {
  XAN_DECLARE_CLASS(XAN2DRep)
  XAN2DRep();
  ~XAN2DRep() override;
  void Destroy();

  // Draws the representation (the base draws nothing).
  virtual void DrawShading(XANRender& renderer, int);
  // Draws the highlight of a pick path (the base draws nothing).
  virtual void DrawPath(XANRender& renderer, int, XANRepPath& path);
  // Index of the primitive under the model point (x, y), or -1; the base answers 0 when the
  // point is inside its bounding element, else -1.
  virtual int Pick(double x, double y, double tolerance) const;

  void SetBoundingElement(const XAN2DBoundingBox& box) { box_ = box; }
  const XAN2DBoundingBox& GetBoundingElement() const { return box_; }
  void SetPickMode(int mode) { pickMode_ = mode; }
  int GetPickMode() const { return pickMode_; }

  // Set by XANManipulator; the viewer offers presses on this rep to it.
  XANManipulator* GetManipulator() const { return manipulator_; }

 private:
  friend class XANManipulator;
  friend class XANViz2DViewer;
  XAN2DBoundingBox box_;
  int pickMode_ = 1;
  XANManipulator* manipulator_ = nullptr;
  std::vector<XANViz2DViewer*> viewers_;
};

class XANGraphicPrimitive;
class XANGraphicAttributeSet;

// A representation made of primitives, each with its graphic attributes. It owns its
// primitives (destroyed with it) and copies the attribute sets.
class XAN2DCustomRep : public XAN2DRep {
  XAN_DECLARE_CLASS(XAN2DCustomRep)
  XAN2DCustomRep();
  XAN2DCustomRep(XANGraphicPrimitive* primitive, const XANGraphicAttributeSet& attributes);
  ~XAN2DCustomRep() override;
  // Appends a primitive (null is ignored); its index is its order of addition.
  void AddGP(XANGraphicPrimitive* primitive, const XANGraphicAttributeSet& attributes);
  int GetGPCount() const { return static_cast<int>(items_.size()); }
  XANGraphicPrimitive* GetGP(int index) const;
  void DrawShading(XANRender& renderer, int) override;
  // The last primitive hit (drawn on top), or -1.
  int Pick(double x, double y, double tolerance) const override;

 private:
  struct Item;
  std::vector<Item*> items_;
};
