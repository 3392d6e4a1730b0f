#pragma once
// For tests that drive the program in a real X server: once the editor window has been
// painted on the screen, prints where each of its presented objects is, one line each on
// stdout, then "layout end":
//   layout <path from the editor> <x> <y> <width> <height>     (screen pixels)
//   layout @OK ..., layout @Cancel ...                          (the window's buttons)

#include <QObject>

class XANDialog;
class XANQtPresenter;

class XANHostLayoutReport : public QObject {
  Q_OBJECT

 public:
  XANHostLayoutReport(XANQtPresenter& presenter, XANDialog* editor);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Print();
  XANQtPresenter& presenter_;
  XANDialog* editor_;
  bool printed_ = false;
};
