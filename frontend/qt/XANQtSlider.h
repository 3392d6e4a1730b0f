#pragma once
// A slider: a QSlider over the object's steps (a thousand positions for a continuous range)
// with the value shown beside it in the object's decimals. Dragging the handle is UserDrag at
// every position reached and UserRelease at the end; a key, a wheel turn or a click on the
// groove is one drag and its release. A slider whose frame holds no label shows its own title
// in front of it.

#include <QWidget>

#include "frontend/qt/XANQtView.h"

class QLabel;
class QSlider;
class XANDlgSlider;

class XANQtSlider : public QWidget, public XANQtView {
  Q_OBJECT

 public:
  XANQtSlider(XANQtPresenter& presenter, XANDlgSlider* model, QWidget* parent);
  QWidget* Widget() override { return this; }
  void Sync(XANChange what) override;
  QSlider* Slider() const { return slider_; }
  QLabel* ValueLabel() const { return value_; }

 private:
  int Positions() const;
  double ValueAt(int position) const;
  int PositionOf(double value) const;
  void OnAction(int action);
  XANDlgSlider* model_;
  QLabel* caption_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* value_ = nullptr;
};
