/*
 * Keeps a number within a range and formats it for display with a caller-supplied printf format.
 * SetFormat admits only formats that consume exactly one double, and GetDisplayText relies on that
 * check. Values are clamped but not snapped to steps; UserSetValue stores like the program's
 * setter and then notifies.
 */
#include "platform/toolkit/XANDlgSpinner.h"

#include <cctype>
#include <cmath>
#include <cstdio>

XAN_IMPLEMENT_CLASS(XANDlgSpinner, XANDialog, "FolioBench")

XANDlgSpinner::XANDlgSpinner(XANDialog* father, const XANString& identifier,
                             unsigned long long style)
    : XANDialog(father, identifier, style) {}

XANDlgSpinner::~XANDlgSpinner() = default;

XANNotification* XANDlgSpinner::GetSpinnerModifyNotification() const {
  return XANNotification::Of("SpinnerModify");
}

namespace {

double Clamp(double v, double lo, double hi) {
  // NaN would pass both comparisons below unchanged, so non-finite values, even positive infinity,
  // become the minimum.
  if (!std::isfinite(v)) return lo;
  return v < lo ? lo : (v > hi ? hi : v);
}

// True for a format with exactly one conversion, a floating one taking a double: flags,
// width and precision of at most two digits each (no '*', no length modifier); "%%" allowed.
bool IsSingleFloatFormat(const char* f) {
  // "%.2f%%" passes with one conversion; "%d", "%lf" and "%*f" fail at the switch, and "%f %f"
  // fails the final count.
  int conversions = 0;
  for (const char* p = f; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    // The pointer is on the second percent sign, which the loop then steps over.
    if (*p == '%') continue;
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') ++p;
    int digits = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
    if (digits > 2) return false;
    if (*p == '.') {
      ++p;
      digits = 0;
      while (std::isdigit(static_cast<unsigned char>(*p))) ++p, ++digits;
      if (digits > 2) return false;
    }
    switch (*p) {
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        ++conversions;
        break;
      default:
        // A lone percent sign at the end also stops here, before the loop could step past the
        // terminator.
        return false;
    }
  }
  return conversions == 1;
}

}  // namespace

void XANDlgSpinner::SetRange(double minimum, double maximum, int steps, int) {
  if (!std::isfinite(minimum) || !std::isfinite(maximum)) return;
  if (minimum > maximum) std::swap(minimum, maximum);
  min_ = minimum;
  max_ = maximum;
  // The step count is kept at 1 or more.
  steps_ = steps > 0 ? steps : 1;
  Changed(XANChange::Range);
  // The new bounds are stored first, so the old value is clamped against them.
  double v = Clamp(value_, min_, max_);
  if (v != value_) {
    value_ = v;
    Changed(XANChange::Value);
  }
}

void XANDlgSpinner::GetRange(double& minimum, double& maximum, int& steps) const {
  minimum = min_;
  maximum = max_;
  steps = steps_;
}

void XANDlgSpinner::SetFormat(const char* format) {
  // A null or refused format leaves the current one in use.
  if (!format || !IsSingleFloatFormat(format)) return;
  if (format_ == format) return;
  format_ = format;
  Changed(XANChange::Range);
}

void XANDlgSpinner::SetCurrentValue(double value, int) {
  double v = Clamp(value, min_, max_);
  if (v == value_) return;
  value_ = v;
  Changed(XANChange::Value);
}

std::string XANDlgSpinner::GetDisplayText() const {
  // format_ passed IsSingleFloatFormat: one double conversion, bounded width and precision.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  int n = std::snprintf(nullptr, 0, format_.c_str(), value_);
  if (n < 0) return std::string();
  // The first call only measured the text; the extra byte holds the terminator that snprintf
  // writes, and resize drops it afterwards.
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), format_.c_str(), value_);
#pragma GCC diagnostic pop
  text.resize(static_cast<std::size_t>(n));
  return text;
}

void XANDlgSpinner::UserSetValue(double value) {
  SetCurrentValue(value);
  // Sent even when clamping leaves the value as it was.
  SendNotification(this, GetSpinnerModifyNotification());
}
