#pragma once
// A combo: the object's lines and selection. Choosing a line is the object's UserSelect.

#include <QComboBox>

#include "frontend/qt/XANQtView.h"

class XANDlgCombo;

class XANQtCombo : public QComboBox, public XANQtView {
  Q_OBJECT

 public:
  XANQtCombo(XANQtPresenter& presenter, XANDlgCombo* model, QWidget* parent);
  QWidget* Widget() override { return this; }
  void Sync(XANChange what) override;

 private:
  XANDlgCombo* combo_;
};
