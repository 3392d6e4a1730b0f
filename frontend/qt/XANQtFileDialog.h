#pragma once
// A file dialog: Qt's own (not the desktop's native one, so it behaves the same everywhere)
// with the object's filters, directory and proposed name; a save dialog accepts a new name.
// Its Save / Open is the object's UserChoose with the chosen path; the object decides what
// follows (an overwrite question, staying open, closing), so the dialog never closes itself.
// Cancel is PressCancel, the close box CloseWindow. A chosen folder is opened instead.
// Picking a filter is the object's UserChooseFilter.

#include <QFileDialog>

#include "frontend/qt/XANQtView.h"

class XANDlgFile;

class XANQtFileDialog : public QFileDialog, public XANQtView {
  Q_OBJECT

 public:
  XANQtFileDialog(XANQtPresenter& presenter, XANDlgFile* model, QWidget* owner);
  QWidget* Widget() override { return this; }
  void Sync(XANChange what) override;

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  XANDlgFile* file_;
  bool syncing_ = false;  // the object's state is being shown: not the user's choice
  QString shownDirectory_, shownName_;
};
