#pragma once
// A viewer's drawing area: paints the viewer's framebuffer (XANQtPixelView) and hands the
// mouse and the keys to the viewer through the input driver's viewer calls, at drawing-area
// pixels (bottom-left origin, y up, pixel centres at + 0.5), one event each, with the button
// (left, middle, right) and the modifiers (Shift, Ctrl, Alt): press, every pointer move (the
// platform tells a drag from jitter and from a hover), release, double click (the window
// system sends press, release, double click, release).
// A viewer that takes the keyboard focus when pressed gets its keys (XANQtKeys),
// and has the focus from its window's start (when it appears while no control has it).
// The space bar goes to the viewer down and up (held, it turns drags into pans), and the
// pointer's leaving as UserLeave. The wheel is UserWheel: notches (a mouse wheel's 120 eighths of a
// degree each) or, from a touchpad, view pixels, with Ctrl or Shift. The drawing area of a
// resizable viewer follows the layout and tells the viewer every new size (UserResize).

#include "frontend/qt/XANQtPixelView.h"
#include "frontend/qt/XANQtView.h"

class XANDlgBlackBox;
class XANViewer;

class XANQtDrawingArea : public XANQtPixelView, public XANQtView {
  Q_OBJECT

 public:
  XANQtDrawingArea(XANQtPresenter& presenter, XANDlgBlackBox* model, QWidget* parent);
  QWidget* Widget() override { return this; }
  void Sync(XANChange what) override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The viewer while it is alive (the drawing area outlives it a little when it goes).
  XANViewer* Viewer() const;
  // Tells a resizable viewer the size the widget now has room for.
  void SendSize();
  // The drawing area is shown and enabled up to its window (the driver checks the viewer).
  bool Reachable() const;
  // The space bar down (type 1) or up (type 2) to the viewer.
  void SendSpace(unsigned long type);
  bool spaceDown_ = false;
  XANDlgBlackBox* area_;
};
