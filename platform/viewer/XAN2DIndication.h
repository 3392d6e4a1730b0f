#pragma once
// A point of a 2D viewer's model space, and the reference-counted indication a manipulator
// or indicator attaches to its notifications (read with SendCommandSpecificObject
// (XAN2DIndication::ClassName(), notification)).

#include "platform/base/XANBaseUnknown.h"

class XAN2DPoint {
 public:
  XAN2DPoint(double x = 0, double y = 0) : x_(x), y_(y) {}
  double GetX() const { return x_; }
  double GetY() const { return y_; }
  void SetCoord(double x, double y) {
    x_ = x;
    y_ = y;
  }
  void GetCoord(double& x, double& y) const {
    x = x_;
    y = y_;
  }

 private:
  double x_, y_;
};

class XAN2DIndication : public XANBaseUnknown {
  XAN_DECLARE_CLASS(XAN2DIndication)
  explicit XAN2DIndication(const XAN2DPoint& point = XAN2DPoint());
  ~XAN2DIndication() override;
  const XAN2DPoint& GetPoint() const { return point_; }
  void GetValue(XAN2DPoint& point) const { point = point_; }

 private:
  XAN2DPoint point_;
};
