#include "frontend/qt/XANQtWindow.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "frontend/qt/XANQtKeys.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "platform/viewer/XANKeybdEvent.h"

XANQtWindow::XANQtWindow(XANQtPresenter& presenter, XANDlgDialog* model, QWidget* owner)
    : QWidget(owner, owner ? Qt::Dialog : Qt::Window), XANQtView(presenter, model), dialog_(model) {
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
  auto* layout = new QVBoxLayout(this);
  content_ = new QWidget(this);
  content_->setFocusPolicy(Qt::ClickFocus);  // holds the keyboard when no control takes it
  content_->setProperty("xanFocusHolder", true);
  content_->installEventFilter(this);
  grid_ = new QGridLayout(content_);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(content_, 1);
  if (model->HasOKButton() || model->HasCancelButton() || model->HasApplyButton()) {
    buttons_ = new QDialogButtonBox(this);
    if (model->HasOKButton()) {
      AddButton(QDialogButtonBox::Ok, &XANDlgDialog::PressOK, tr("Confirm and close the window"));
    }
    if (model->HasApplyButton()) {
      AddButton(QDialogButtonBox::Apply, &XANDlgDialog::PressApply,
                tr("Apply and keep the window open"));
    }
    if (model->HasCancelButton()) {
      AddButton(QDialogButtonBox::Cancel, &XANDlgDialog::PressCancel,
                tr("Close the window, keeping nothing"));
    }
    layout->addWidget(buttons_);
  }
}

void XANQtWindow::AddButton(QDialogButtonBox::StandardButton which, void (XANDlgDialog::*press)(),
                            const QString& toolTip) {
  QPushButton* button = buttons_->addButton(which);
  // Enter and Space press a button only when it has the focus: never a default one.
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setToolTip(toolTip);
  connect(button, &QPushButton::clicked, this, [this, press] {
    XANDlgDialog* dialog = dialog_;
    if (Model()) Act([dialog, press] { (dialog->*press)(); });
  });
}

QPushButton* XANQtWindow::Button(QDialogButtonBox::StandardButton which) const {
  return buttons_ ? buttons_->button(which) : nullptr;
}

void XANQtWindow::Sync(XANChange what) {
  XANDialog* model = Model();
  if (!model) return;
  switch (what) {
    case XANChange::Title:
      setWindowTitle(Text(model->GetTitle()));
      break;
    case XANChange::Sensitivity:
      setEnabled(model->GetSensitivity() == XANDialog::kEnabled);
      break;
    case XANChange::Raise:
      show();
      raise();
      activateWindow();
      break;
    case XANChange::Visibility:
      if (model->GetVisibility() != XANDialog::kShown) {
        hide();
        break;
      }
      if (!shown_) adjustSize();
      show();
      raise();
      if (!shown_) FocusDrawingArea();
      shown_ = true;
      break;
    default:
      break;
  }
}

void XANQtWindow::FocusDrawingArea() {
  // The drawing area that takes the keyboard when pressed also has it from the start, so the
  // arrow and zoom keys work at once.
  for (QWidget* child : findChildren<QWidget*>()) {
    if (child->property("xanSpaceFocus").toBool() && child->isVisibleTo(this)) {
      child->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  // Without one, the first control of the window, never OK or Cancel: no key ends a window
  // unless the user moved the focus onto its button (Tab, a click).
  for (QWidget* child : content_->findChildren<QWidget*>()) {
    if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(this) && child->isEnabled()) {
      child->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  content_->setFocus(Qt::OtherFocusReason);
}

bool XANQtWindow::eventFilter(QObject* watched, QEvent* event) {
  // A click on a control that takes no keys (a tool or command button) leaves the keyboard
  // with the viewer, so its letters and arrows go on working; without one the holder keeps it.
  if (watched == content_ && event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
    for (QWidget* child : findChildren<QWidget*>()) {
      if (child->property("xanSpaceFocus").toBool() && child->isVisibleTo(this)) {
        child->setFocus(Qt::MouseFocusReason);
        break;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void XANQtWindow::closeEvent(QCloseEvent* event) {
  // The object decides whether and how the window ends.
  event->ignore();
  XANDlgDialog* dialog = dialog_;
  if (Model()) Act([dialog] { dialog->CloseWindow(); });
}

void XANQtWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    FocusDrawingArea();
    event->accept();
    return;
  }
  // A shortcut no control inside took reaches the window, wherever the focus is.
  XANKeybdEvent key;
  if (XANQtKeys::TranslateWindowKey(*event, key)) {
    event->accept();
    XANDlgDialog* dialog = dialog_;
    if (Model()) Act([dialog, &key] { dialog->UserKey(key); });
    return;
  }
  QWidget::keyPressEvent(event);
}
