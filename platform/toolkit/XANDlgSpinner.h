#pragma once
// A spinner: a number field with arrows, over [minimum, maximum] in `steps` steps, shown with
// a printf format ("%.0f"). Values are doubles. Programmatic and user values are clamped to
// the range (a spinner never holds a value outside it); the user's entry raises
// "SpinnerModify". The trailing int arguments are not used.

#include "platform/toolkit/XANDialog.h"

class XANDlgSpinner : public XANDialog {
  XAN_DECLARE_CLASS(XANDlgSpinner)
  XANDlgSpinner(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANDlgSpinner() override;
  XANNotification* GetSpinnerModifyNotification() const;
  void SetRange(double minimum, double maximum, int steps, int = 1);
  void GetRange(double& minimum, double& maximum, int& steps) const;
  // Only a format with exactly one floating conversion (%f, %F, %e, %E, %g, %G, %a, %A with
  // optional flags and a width and precision of at most two digits each; no '*', no length
  // modifier; "%%" and plain text around it are fine) is accepted. Any other format is
  // refused and the format in force kept (initially "%g"), so a caller's text is never used
  // as a format with other conversions.
  void SetFormat(const char* format);
  const std::string& GetFormat() const { return format_; }
  void SetCurrentValue(double value, int = 1);
  double GetCurrentValue() const { return value_; }
  std::string GetDisplayText() const;  // the value through the format
  void UserSetValue(double value);
  const char* GetPresentationKind() const override { return "Spinner"; }

 private:
  double min_ = 0, max_ = 100, value_ = 0;
  int steps_ = 100;
  std::string format_ = "%g";
};
