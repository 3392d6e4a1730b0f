/*
 * Keeps a slider's value within its range and on its steps. Program changes, drags and range
 * changes all pass through Fit, so the same rules apply whichever way a value arrives. Drag and
 * release add notifications.
 */
#include "platform/toolkit/XANDlgSlider.h"

#include <cmath>

XAN_IMPLEMENT_CLASS(XANDlgSlider, XANDialog, "FolioBench")

XANDlgSlider::XANDlgSlider(XANDialog* father, const XANString& identifier, unsigned long long style)
    : XANDialog(father, identifier, style) {}

XANDlgSlider::~XANDlgSlider() = default;

XANNotification* XANDlgSlider::GetSliderDragNotification() const {
  return XANNotification::Of("SliderDrag");
}
XANNotification* XANDlgSlider::GetSliderModifyNotification() const {
  return XANNotification::Of("SliderModify");
}

namespace {

float Fit(float v, float lo, float hi, int steps) {
  // NaN and both infinities become the minimum.
  if (!std::isfinite(v)) return lo;
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  // An empty range would give a zero step and a division by it. For 0 to 10 in 4 steps, the step
  // is 2.5, so 6 is 2.4 steps, rounds to 2 and becomes 5.
  if (steps > 0 && hi > lo) {
    double step = (static_cast<double>(hi) - lo) / steps;
    double k = std::round((v - lo) / step);
    v = static_cast<float>(lo + k * step);
    // Rounding back to float may land just outside the range, so the limits are applied again.
    if (v > hi) v = hi;
    if (v < lo) v = lo;
  }
  return v;
}

}  // namespace

void XANDlgSlider::SetRange(float minimum, float maximum, int steps) {
  // A range with a non-finite bound is ignored and the old one stays.
  if (!std::isfinite(minimum) || !std::isfinite(maximum)) return;
  if (minimum > maximum) std::swap(minimum, maximum);
  min_ = minimum;
  max_ = maximum;
  steps_ = steps > 0 ? steps : 0;  // no steps: a continuous slider
  Changed(XANChange::Range);
  // The old value may lie outside the new range or between its steps.
  float v = Fit(value_, min_, max_, steps_);
  if (v != value_) {
    value_ = v;
    Changed(XANChange::Value);
  }
}

void XANDlgSlider::GetRange(float& minimum, float& maximum, int& steps) const {
  minimum = min_;
  maximum = max_;
  steps = steps_;
}

void XANDlgSlider::SetDecimalPoint(int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  if (decimals == decimals_) return;
  decimals_ = decimals;
  Changed(XANChange::Range);
}

void XANDlgSlider::SetCurrentValue(float value, int) {
  float v = Fit(value, min_, max_, steps_);
  if (v == value_) return;
  value_ = v;
  Changed(XANChange::Value);
}

void XANDlgSlider::UserDrag(float value) {
  SetCurrentValue(value);
  SendNotification(this, GetSliderDragNotification());
}

void XANDlgSlider::UserRelease() { SendNotification(this, GetSliderModifyNotification()); }
