#pragma once
// A spinner: a QDoubleSpinBox over the object's range, showing its value through the
// object's format (so "%.0f" shows whole numbers). A value the user enters (Enter, leaving
// the field, the arrows) is the object's UserSetValue; the object clamps it.

#include <QDoubleSpinBox>

#include "frontend/qt/XANQtView.h"

class XANDlgSpinner;

class XANQtSpinner : public QDoubleSpinBox, public XANQtView {
  Q_OBJECT

 public:
  XANQtSpinner(XANQtPresenter& presenter, XANDlgSpinner* model, QWidget* parent);
  QWidget* Widget() override { return this; }
  void Sync(XANChange what) override;

 protected:
  QString textFromValue(double value) const override;

 private:
  XANDlgSpinner* spinner_;
};
