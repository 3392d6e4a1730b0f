/*
 * Sends clicks to the object as UserSelect and takes the checked state back from it: the click
 * handler and Sync both set the check from Selected.
 */
#include "frontend/qt/XANQtRadioButton.h"

#include "frontend/qt/XANQtButtonFace.h"
#include "frontend/qt/XANQtPresenter.h"
#include "platform/toolkit/XANDlgRadioButton.h"

XANQtRadioButton::XANQtRadioButton(XANQtPresenter& presenter, XANDlgRadioButton* model,
                                   QWidget* parent)
    : QToolButton(parent), XANQtView(presenter, model), radio_(model) {
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
  setCheckable(true);
  connect(this, &QToolButton::clicked, this, [this] {
    XANDlgRadioButton* radio = radio_;
    // The model is asked for again after this call, in case UserSelect ended the object.
    if (Model()) Act([radio] { radio->UserSelect(); });
    // Qt toggled the check on its own: the object's state is what counts.
    if (Model()) setChecked(Selected());
  });
}

bool XANQtRadioButton::Selected() const {
  return radio_ && radio_->GetState() == XANDlgRadioButton::kSelected;
}

void XANQtRadioButton::Sync(XANChange what) {
  XANQtView::Sync(what);
  if (!Model()) return;
  if (what == XANChange::State) setChecked(Selected());
  // The face is given the selected state too, so a State change renews it as well as the check.
  if (what == XANChange::Title || what == XANChange::Icon || what == XANChange::State) {
    XANQtButtonFace::Apply(this, radio_, Presenter().Icons(), Selected());
  }
}
