#pragma once
// Graphic primitives of the 2D scene graph, drawn by a XANRender in model coordinates with
// the attributes of the representation that holds them. Allocate with new (std::nothrow),
// destroy with the static Destroy (which releases the creation reference; null is ignored).
// Negative point counts and null point arrays give primitives without points.

#include <vector>

#include "platform/base/XANBaseUnknown.h"

class XANRender;

class XANGraphicPrimitive : public XANBaseUnknown {
  XAN_DECLARE_CLASS(XANGraphicPrimitive)
  XANGraphicPrimitive();
  ~XANGraphicPrimitive() override;
  virtual void Draw(XANRender& renderer);
  // True when the model point (x, y) hits the primitive; tolerance in model units.
  virtual bool Hit(double x, double y, double tolerance) const;
  static void Destroy(XANGraphicPrimitive* primitive);
};

// A rectangle (x0, y0)–(x1, y1), corners in any order, filled when fill is 1, else its
// outline: the one-pixel boundary of the area a fill would cover (see XANRender.h).
// Hit: a filled rectangle is hit inside (edges included; the tolerance is not used, what is
// seen is what is hit); an outline within the tolerance of an edge.
class XAN2DRectangleGP : public XANGraphicPrimitive {
  XAN_DECLARE_CLASS(XAN2DRectangleGP)
  XAN2DRectangleGP(float x0, float y0, float x1, float y1, int fill);
  ~XAN2DRectangleGP() override;
  void Draw(XANRender& renderer) override;
  bool Hit(double x, double y, double tolerance) const override;
  void GetCorners(float& x0, float& y0, float& x1, float& y1) const;
  int IsFilled() const { return fill_; }

 private:
  float x0_, y0_, x1_, y1_;
  int fill_;
};

// Separate segments: `count` points (2 floats each) taken in pairs. `pairs` 1 means pairs
// (count/2 segments, an odd last point is ignored); 0 means a connected chain. The last int
// is not used. Hit: within the tolerance of a segment.
class XAN2DLineGP : public XANGraphicPrimitive {
  XAN_DECLARE_CLASS(XAN2DLineGP)
  XAN2DLineGP(const float* points, int count, int pairs = 1, int = 0);
  ~XAN2DLineGP() override;
  void Draw(XANRender& renderer) override;
  bool Hit(double x, double y, double tolerance) const override;
  int GetPointCount() const { return static_cast<int>(points_.size() / 2); }
  const float* GetPoints() const { return points_.data(); }

 private:
  std::vector<float> points_;
  int pairs_;
};

// A connected polyline of `count` points (2 floats each); closed when `closed` is 2, open
// otherwise (1 and 0 are open). Hit: within the tolerance of a segment.
class XAN2DPolylineGP : public XANGraphicPrimitive {
  XAN_DECLARE_CLASS(XAN2DPolylineGP)
  XAN2DPolylineGP(const float* points, int count, int closed = 1);
  ~XAN2DPolylineGP() override;
  void Draw(XANRender& renderer) override;
  bool Hit(double x, double y, double tolerance) const override;
  int GetPointCount() const { return static_cast<int>(points_.size() / 2); }
  const float* GetPoints() const { return points_.data(); }

 private:
  std::vector<float> points_;
  int closed_;
};

class XANViewpoint;
class XANViewport;

// An immediate-mode primitive: Draw calls ImmediateDraw (renderer, viewpoint, viewport) with
// the renderer's current viewpoint and viewport. The base ImmediateDraw draws nothing and the
// base Hit never hits.
class XANDynamicGP : public XANGraphicPrimitive {
  XAN_DECLARE_CLASS(XANDynamicGP)
  XANDynamicGP();
  ~XANDynamicGP() override;
  void Draw(XANRender& renderer) override;
  virtual void ImmediateDraw(XANRender& renderer, const XANViewpoint* viewpoint,
                             const XANViewport* viewport);
};
