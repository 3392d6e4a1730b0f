#pragma once
// A scroll bar over [minimum, maximum - box size] with a page of the box size. Dragging the
// box is UserDrag at each position and UserRelease at the end; an arrow or a page click is
// one drag and its release.

#include <QScrollBar>

#include "frontend/qt/XANQtView.h"

class XANDlgScrollBar;

class XANQtScrollBar : public QScrollBar, public XANQtView {
  Q_OBJECT

 public:
  XANQtScrollBar(XANQtPresenter& presenter, XANDlgScrollBar* model, QWidget* parent);
  QWidget* Widget() override { return this; }
  void Sync(XANChange what) override;

 private:
  void OnAction(int action);
  XANDlgScrollBar* bar_;
};
