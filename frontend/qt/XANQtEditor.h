#pragma once
// A one-line text field: the object's text, read only by style. What the user types is the
// object's UserType once the entry is finished (Enter or leaving the field).

#include <QLineEdit>

#include "frontend/qt/XANQtView.h"

class XANDlgEditor;

class XANQtEditor : public QLineEdit, public XANQtView {
  Q_OBJECT

 public:
  XANQtEditor(XANQtPresenter& presenter, XANDlgEditor* model, QWidget* parent);
  QWidget* Widget() override { return this; }
  void Sync(XANChange what) override;

 private:
  void FitWidth();
  XANDlgEditor* editor_;
};
