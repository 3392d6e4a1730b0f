/*
 * Mirrors a combo model in a QComboBox: a user's choice goes to the model, and the model's changes
 * come back through Sync.
 */
#include "frontend/qt/XANQtCombo.h"

#include <QSignalBlocker>

#include "platform/toolkit/XANDlgCombo.h"

XANQtCombo::XANQtCombo(XANQtPresenter& presenter, XANDlgCombo* model, QWidget* parent)
    : QComboBox(parent), XANQtView(presenter, model), combo_(model) {
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
  connect(this, &QComboBox::activated, this, [this](int index) {
    XANDlgCombo* combo = combo_;
    if (Model()) Act([combo, index] { combo->UserSelect(index); });
    // Shows the selection the model actually holds, which need not be the line clicked. Model is
    // asked again because the action may have ended it.
    if (Model()) Sync(XANChange::Selection);
  });
}

void XANQtCombo::Sync(XANChange what) {
  XANQtView::Sync(what);
  if (!Model()) return;
  // Keeps the refill and the selection change below from emitting the combo's signals.
  const QSignalBlocker blocker(this);
  if (what == XANChange::Title || what == XANChange::Sensitivity) setToolTip(Help());
  if (what == XANChange::Lines) {
    clear();
    for (int i = 0; i < combo_->GetLineCount(); ++i) addItem(Text(combo_->GetLine(i)));
  }
  if (what == XANChange::Lines || what == XANChange::Selection) {
    setCurrentIndex(combo_->GetSelect());
  }
}
