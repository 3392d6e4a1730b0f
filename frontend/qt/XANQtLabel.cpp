#include "frontend/qt/XANQtLabel.h"

#include "platform/toolkit/XANDialog.h"

XANQtLabel::XANQtLabel(XANQtPresenter& presenter, XANDialog* model, QWidget* parent)
    : QLabel(parent), XANQtView(presenter, model) {
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A text that comes and goes (a status line) keeps its line: the layout does not jump.
  setMinimumHeight(fontMetrics().height());
}

void XANQtLabel::Sync(XANChange what) {
  XANQtView::Sync(what);
  XANDialog* model = Model();
  if (!model) return;
  if (what == XANChange::Title || what == XANChange::Text) setText(Text(model->GetTitle()));
  if (what == XANChange::Title) setToolTip(Text(model->GetHelp()));
}
