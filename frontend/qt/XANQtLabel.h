/*
 * A QLabel that is also a XANQtView, so the presenter can create and place it like other controls.
 */
#pragma once
// A static text: the object's title.

#include <QLabel>

#include "frontend/qt/XANQtView.h"

class XANQtLabel : public QLabel, public XANQtView {
  Q_OBJECT

 public:
  XANQtLabel(XANQtPresenter& presenter, XANDialog* model, QWidget* parent);
  QWidget* Widget() override { return this; }
  void Sync(XANChange what) override;
};
