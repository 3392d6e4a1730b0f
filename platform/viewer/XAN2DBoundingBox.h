#pragma once
// An axis-aligned 2D box (xmin, xmax, ymin, ymax) with a state flag word.
// State bits: 0x1 empty, 0x2 placeholder (no extent yet), 0x4 infinite, 0x8 computed from
// children, 0x10 locked. A default box is empty (state 0x1 | 0x8 = 0x9).

class XAN2DBoundingBox {
 public:
  XAN2DBoundingBox() = default;
  XAN2DBoundingBox(float xmin, float xmax, float ymin, float ymax)
      : xmin_(xmin), xmax_(xmax), ymin_(ymin), ymax_(ymax), state_(0) {}
  float GetXMin() const { return xmin_; }
  float GetXMax() const { return xmax_; }
  float GetYMin() const { return ymin_; }
  float GetYMax() const { return ymax_; }
  unsigned int GetState() const { return state_; }
  void SetState(unsigned int state) { state_ = state; }
  bool IsEmpty() const { return (state_ & 0x3u) != 0; }
  bool Contains(float x, float y) const {
    return !IsEmpty() && x >= xmin_ && x <= xmax_ && y >= ymin_ && y <= ymax_;
  }

 private:
  float xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0;
  unsigned int state_ = 0x9;
};
