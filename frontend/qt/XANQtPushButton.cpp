/*
 * Turns clicks into UserPress on the object and renews the button's face when the title or icon
 * changes.
 */
#include "frontend/qt/XANQtPushButton.h"

#include "frontend/qt/XANQtButtonFace.h"
#include "frontend/qt/XANQtPresenter.h"
#include "platform/toolkit/XANDlgPushButton.h"

XANQtPushButton::XANQtPushButton(XANQtPresenter& presenter, XANDlgPushButton* model,
                                 QWidget* parent)
    : QToolButton(parent), XANQtView(presenter, model), button_(model) {
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
  connect(this, &QToolButton::clicked, this, [this] {
    // The action holds a copy of the pointer, so it does not reach through this widget while
    // UserPress runs.
    XANDlgPushButton* button = button_;
    if (Model()) Act([button] { button->UserPress(); });
  });
}

void XANQtPushButton::Sync(XANChange what) {
  XANQtView::Sync(what);
  if (!Model()) return;
  if (what == XANChange::Title || what == XANChange::Icon) {
    XANQtButtonFace::Apply(this, button_, Presenter().Icons(), false);
  }
}
