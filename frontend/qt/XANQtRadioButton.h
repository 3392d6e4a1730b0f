#pragma once
// A radio button: a checkable button that shows the object's state. A click is the object's
// UserSelect; the object keeps its group exclusive and every button follows its state.

#include <QToolButton>

#include "frontend/qt/XANQtView.h"

class XANDlgRadioButton;

class XANQtRadioButton : public QToolButton, public XANQtView {
  Q_OBJECT

 public:
  XANQtRadioButton(XANQtPresenter& presenter, XANDlgRadioButton* model, QWidget* parent);
  QWidget* Widget() override { return this; }
  void Sync(XANChange what) override;

 private:
  bool Selected() const;
  XANDlgRadioButton* radio_;
};
