#pragma once
// A push button: a click is the object's UserPress.

#include <QToolButton>

#include "frontend/qt/XANQtView.h"

class XANDlgPushButton;

class XANQtPushButton : public QToolButton, public XANQtView {
  Q_OBJECT

 public:
  XANQtPushButton(XANQtPresenter& presenter, XANDlgPushButton* model, QWidget* parent);
  QWidget* Widget() override { return this; }
  void Sync(XANChange what) override;

 private:
  XANDlgPushButton* button_;
};
