#pragma once
// A slider over [minimum, maximum] in `steps` equal steps, showing `decimals` decimals.
// The user's drag raises "SliderDrag" for every position reached, the release "SliderModify".
// SetCurrentValue is the program's change (no notification; the value is clamped to the range
// and snapped to the nearest step; the second argument is not used). A range of zero or
// fewer steps is continuous (no snapping).

#include "platform/toolkit/XANDialog.h"

class XANDlgSlider : public XANDialog {
  XAN_DECLARE_CLASS(XANDlgSlider)
  XANDlgSlider(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDlgSlider() override;
  XANNotification* GetSliderDragNotification() const;
  XANNotification* GetSliderModifyNotification() const;
  void SetRange(float minimum, float maximum, int steps);
  void GetRange(float& minimum, float& maximum, int& steps) const;
  void SetDecimalPoint(int decimals);
  int GetDecimalPoint() const { return decimals_; }
  void SetCurrentValue(float value, int = 1);
  float GetCurrentValue() const { return value_; }
  // The user: drag to a value (clamped and snapped like SetCurrentValue, then "SliderDrag"),
  // release ("SliderModify").
  void UserDrag(float value);
  void UserRelease();
  const char* GetPresentationKind() const override { return "Slider"; }

 private:
  float min_ = 0, max_ = 1, value_ = 0;
  int steps_ = 100, decimals_ = 0;
};
