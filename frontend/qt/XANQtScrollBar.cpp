/*
 * Passes the user's movements to the object as UserDrag and UserRelease, and takes range, steps
 * and position back from it in Sync. OnAction serves arrows, page clicks and dragging alike.
 */
#include "frontend/qt/XANQtScrollBar.h"

#include <QSignalBlocker>
#include <algorithm>

#include "platform/toolkit/XANDlgScrollBar.h"

namespace {
constexpr int kMinimumLength = 100;
}

XANQtScrollBar::XANQtScrollBar(XANQtPresenter& presenter, XANDlgScrollBar* model, QWidget* parent)
    : QScrollBar(model->IsVertical() ? Qt::Vertical : Qt::Horizontal, parent),
      XANQtView(presenter, model),
      bar_(model) {
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
  // Long enough to drag even where nothing stretches it.
  if (orientation() == Qt::Horizontal) {
    setMinimumWidth(kMinimumLength);
  } else {
    setMinimumHeight(kMinimumLength);
  }
  connect(this, &QScrollBar::actionTriggered, this, &XANQtScrollBar::OnAction);
  connect(this, &QScrollBar::sliderReleased, this, [this] {
    XANDlgScrollBar* bar = bar_;
    if (Model()) Act([bar] { bar->UserRelease(); });
  });
}

void XANQtScrollBar::OnAction(int) {
  // Qt emits actionTriggered before it updates value(), so the position the action leads to is
  // read from sliderPosition().
  const int position = sliderPosition();
  const bool dragging = isSliderDown();
  XANDlgScrollBar* bar = bar_;
  if (!Model()) return;
  Act([bar, position, dragging] {
    bar->UserDrag(position);
    if (!dragging && XANCommand::IsAlive(bar)) bar->UserRelease();
  });
}

void XANQtScrollBar::Sync(XANChange what) {
  // A refresh re-reads the bar: Qt repaints it only where its range or position moved, not
  // (with the window behind it) at every view change.
  if (what == XANChange::Refresh) what = XANChange::Value;
  XANQtView::Sync(what);
  if (!Model()) return;
  if (what == XANChange::Title || what == XANChange::Sensitivity) setToolTip(Help());
  if (what == XANChange::Range || what == XANChange::Value) {
    const QSignalBlocker blocker(this);
    int minimum = 0, maximum = 0;
    bar_->GetScrollRange(minimum, maximum);
    const int box = std::max(0, bar_->GetScrollBoxSize());
    // The box takes up the end of the range: with 0 to 100 and a box of 30, positions run from 0
    // to 70, with a page of 30 and a single step of 3.
    setRange(minimum, std::max(minimum, maximum - box));
    setPageStep(std::max(1, box));
    setSingleStep(std::max(1, box / 8));
    // While the user holds the box, the object's position must not pull it away.
    if (!isSliderDown()) setValue(bar_->GetScrollPos());
  }
}
