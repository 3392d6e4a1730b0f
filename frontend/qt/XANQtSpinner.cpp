/*
 * Carries values both ways between the spin box and its object. A user's change goes through Act
 * to UserSetValue, then Sync reads back what the object kept. Sync sets the box with its signals
 * blocked, so the object's own changes are not sent back as user input.
 */
#include "frontend/qt/XANQtSpinner.h"

#include <QSignalBlocker>
#include <cstdio>

#include "platform/toolkit/XANDlgSpinner.h"

namespace {

// Decimals of a format the spinner accepted: the precision of its one conversion, or six
// (printf's own default) when it gives none.
int DecimalsOf(const std::string& format) {
  const std::size_t percent = format.find_first_of('%');
  for (std::size_t i = percent; i != std::string::npos && i < format.size(); ++i) {
    if (format[i] == '.') {
      int digits = 0;
      for (std::size_t j = i + 1; j < format.size() && format[j] >= '0' && format[j] <= '9'; ++j)
        digits = digits * 10 + (format[j] - '0');
      return digits;
    }
    // Stops at the conversion letter, so a dot in text after it is not read as a precision: "%f
    // approx." gives 6.
    if (std::string("fFeEgGaA").find(format[i]) != std::string::npos) break;
  }
  return 6;
}

}  // namespace

XANQtSpinner::XANQtSpinner(XANQtPresenter& presenter, XANDlgSpinner* model, QWidget* parent)
    : QDoubleSpinBox(parent), XANQtView(presenter, model), spinner_(model) {
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
  // Typing 12 reports once, not 1 and then 12.
  setKeyboardTracking(false);
  connect(this, &QDoubleSpinBox::valueChanged, this, [this](double value) {
    XANDlgSpinner* spinner = spinner_;
    if (Model()) Act([spinner, value] { spinner->UserSetValue(value); });
    // The object may have clamped it.
    if (Model()) Sync(XANChange::Value);
  });
}

QString XANQtSpinner::textFromValue(double value) const {
  // Forget does not clear spinner_, so Model() tells whether it may still be used.
  if (!spinner_ || !Model()) return QDoubleSpinBox::textFromValue(value);
  // The format was checked by the spinner: exactly one floating conversion.
  char text[64];
  std::snprintf(text, sizeof text, spinner_->GetFormat().c_str(), value);
  return QString::fromUtf8(text).trimmed();
}

void XANQtSpinner::Sync(XANChange what) {
  XANQtView::Sync(what);
  if (!Model()) return;
  if (what == XANChange::Title || what == XANChange::Sensitivity) setToolTip(Help());
  if (what == XANChange::Range || what == XANChange::Value) {
    const QSignalBlocker blocker(this);
    double minimum = 0, maximum = 0;
    int steps = 0;
    spinner_->GetRange(minimum, maximum, steps);
    // Decimals come first because the box rounds range and value to them, then the range, because
    // setValue clamps to it.
    setDecimals(DecimalsOf(spinner_->GetFormat()));
    setRange(minimum, maximum);
    // A range of 0 to 10 in 20 steps moves by 0.5.
    setSingleStep(steps > 0 && maximum > minimum ? (maximum - minimum) / steps : 1.0);
    setValue(spinner_->GetCurrentValue());
  }
}
