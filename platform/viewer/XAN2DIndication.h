#pragma once
// A point of a 2D viewer's model space, and the reference-counted indication a manipulator
// or indicator attaches to its notifications (read with SendCommandSpecificObject
// (XAN2DIndication::ClassName(), notification)). The indication also tells which mouse
// button made the gesture (the button of its press, for every event of the gesture; None for
// a hover) and which modifier keys were held at this event.

#include <cstdint>

#include "platform/base/XANBaseUnknown.h"

enum class XANMouseButton : std::int32_t { None = 0, Left = 1, Middle = 2, Right = 3 };

// Modifier keys of a pointer event, as bits.
enum XANModifierBit : unsigned { XANModShift = 1, XANModCtrl = 2, XANModAlt = 4 };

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
  explicit XAN2DIndication(const XAN2DPoint& point = XAN2DPoint(),
                           XANMouseButton button = XANMouseButton::Left, unsigned modifiers = 0);
  ~XAN2DIndication() override;
  const XAN2DPoint& GetPoint() const { return point_; }
  void GetValue(XAN2DPoint& point) const { point = point_; }
  XANMouseButton GetButton() const { return button_; }
  unsigned GetModifiers() const { return modifiers_; }
  bool HasModifier(unsigned bit) const { return (modifiers_ & bit) != 0; }

 private:
  XAN2DPoint point_;
  XANMouseButton button_;
  unsigned modifiers_;
};
