/*
 * Applies the aspects widgets have in common and passes user actions to the object. Sync handles
 * visibility, sensitivity and repainting and ignores the rest, which overriding views add. After
 * Forget, Sync does nothing, Help is empty and Act returns false.
 */
#include "frontend/qt/XANQtView.h"

#include <QWidget>

#include "platform/base/XANString.h"
#include "platform/toolkit/XANCommand.h"
#include "platform/toolkit/XANDialog.h"

XANQtView::XANQtView(XANQtPresenter& presenter, XANDialog* model)
    : presenter_(presenter), model_(model) {}

XANQtView::~XANQtView() = default;

void XANQtView::SyncAll() {
  // Range precedes Value so that a value is not clamped to an old range; Visibility is last, so a
  // widget appears already filled in.
  for (XANChange what :
       {XANChange::Sensitivity, XANChange::Title, XANChange::Icon, XANChange::Range,
        XANChange::Lines, XANChange::Value, XANChange::State, XANChange::Text, XANChange::Selection,
        XANChange::Framebuffer, XANChange::Visibility}) {
    Sync(what);
  }
}

void XANQtView::Sync(XANChange what) {
  QWidget* widget = Widget();
  if (!model_ || !widget) return;
  switch (what) {
    case XANChange::Visibility:
      widget->setVisible(model_->GetVisibility() == XANDialog::kShown);
      break;
    case XANChange::Sensitivity:
      widget->setEnabled(model_->GetSensitivity() == XANDialog::kEnabled);
      break;
    case XANChange::Refresh:
      widget->update();
      break;
    default:
      break;
  }
}

QString XANQtView::Text(const XANUnicodeString& text) { return QString::fromStdString(text.Std()); }

QString XANQtView::Help() const { return model_ ? Text(model_->GetHelp()) : QString(); }

bool XANQtView::Act(const std::function<void()>& action) {
  // IsAlive must precede IsReachable, which is called on the object itself.
  if (!model_ || !XANCommand::IsAlive(model_) || !model_->IsReachable()) return false;
  XANEventScope event;
  action();
  return true;
}
