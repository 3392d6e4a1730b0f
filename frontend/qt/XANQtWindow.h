#pragma once
// A dialog window: a top-level window with the object's title and a close box, its children
// on a grid and, by style, a row of OK / Cancel / Apply buttons. The close box and the
// buttons only tell the object (CloseWindow, PressOK ...); the window goes or hides when the
// object says so, never by itself.
// A window owned by another presented window stays above it (a dialog of that window).
// It opens with the keyboard in its viewer's drawing area, else its first control, never on
// OK or Cancel, and none of its buttons is a default one: Enter and Space end a window only
// from a button the user moved the focus onto.

#include <QDialogButtonBox>
#include <QWidget>

#include "frontend/qt/XANQtView.h"

class QPushButton;
class XANDlgDialog;

class XANQtWindow : public QWidget, public XANQtView {
  Q_OBJECT

 public:
  XANQtWindow(XANQtPresenter& presenter, XANDlgDialog* model, QWidget* owner);

  QWidget* Widget() override { return this; }
  QGridLayout* ChildGrid() override { return grid_; }
  QWidget* ChildParent() override { return content_; }
  void Sync(XANChange what) override;
  // The button of that role (Ok, Cancel, Apply); null when the style shows none.
  QPushButton* Button(QDialogButtonBox::StandardButton which) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AddButton(QDialogButtonBox::StandardButton which, void (XANDlgDialog::*press)(),
                 const QString& toolTip);
  void FocusDrawingArea();
  XANDlgDialog* dialog_;
  QWidget* content_ = nullptr;
  QGridLayout* grid_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  bool shown_ = false;
};
