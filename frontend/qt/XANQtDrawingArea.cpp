#include "frontend/qt/XANQtDrawingArea.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "frontend/qt/XANQtKeys.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "platform/viewer/XANViewer.h"

XANQtDrawingArea::XANQtDrawingArea(XANQtPresenter& presenter, XANDlgBlackBox* model,
                                   QWidget* parent)
    : XANQtPixelView(parent), XANQtView(presenter, model), area_(model) {
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
  XANViewer* viewer = Viewer();
  const bool takesKeys = viewer && viewer->GetSpaceFocus() == 1;
  setFocusPolicy(takesKeys ? Qt::StrongFocus : Qt::NoFocus);
  setProperty("xanSpaceFocus", takesKeys);
}

XANViewer* XANQtDrawingArea::Viewer() const {
  if (!Model() || !area_) return nullptr;
  XANViewer* viewer = area_->GetViewer();
  return viewer && XANCommand::IsAlive(viewer) ? viewer : nullptr;
}

void XANQtDrawingArea::Sync(XANChange what) {
  XANQtView::Sync(what);
  if (!Model()) return;
  if (what == XANChange::Framebuffer || what == XANChange::Refresh) {
    ShowPicture(area_->GetFramebuffer());
  }
  if (what == XANChange::Title || what == XANChange::Sensitivity) {
    XANViewer* viewer = Viewer();
    setToolTip(viewer ? Text(viewer->GetHelp()) : QString());
  }
}

void XANQtDrawingArea::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  XANViewer* viewer = Viewer();
  if (!viewer) return;
  pressed_ = true;
  dragging_ = false;
  pressAt_ = event->position().toPoint();
  const QPointF p = ToPicture(event->position());
  Act([viewer, p] { viewer->UserPress(p.x(), p.y()); });
}

void XANQtDrawingArea::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!pressed_) return;
  if (!dragging_ && (event->position().toPoint() - pressAt_).manhattanLength() < kJitter) return;
  dragging_ = true;
  XANViewer* viewer = Viewer();
  if (!viewer) return;
  const QPointF p = ToPicture(event->position());
  Act([viewer, p] { viewer->UserDrag(p.x(), p.y()); });
}

void XANQtDrawingArea::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  pressed_ = false;
  dragging_ = false;
  XANViewer* viewer = Viewer();
  if (!viewer) return;
  const QPointF p = ToPicture(event->position());
  // A release after a double click finds no gesture running: the viewer ignores it.
  Act([viewer, p] { viewer->UserRelease(p.x(), p.y()); });
}

void XANQtDrawingArea::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  pressed_ = false;
  dragging_ = false;
  XANViewer* viewer = Viewer();
  if (!viewer) return;
  const QPointF p = ToPicture(event->position());
  Act([viewer, p] { viewer->UserDoubleClick(p.x(), p.y()); });
}

void XANQtDrawingArea::keyPressEvent(QKeyEvent* event) {
  XANKeybdEvent key;
  XANViewer* viewer = Viewer();
  if (!viewer || !XANQtKeys::Translate(*event, key)) {
    XANQtPixelView::keyPressEvent(event);
    return;
  }
  event->accept();
  Act([viewer, &key] { viewer->UserKey(key); });
}

void XANQtDrawingArea::showEvent(QShowEvent* event) {
  XANQtPixelView::showEvent(event);
  // A window is shown before its controls are presented: the viewer that appears later still
  // takes the keyboard from the place that only held it (never from a control the user chose).
  if (focusPolicy() == Qt::NoFocus) return;
  QWidget* focus = window()->focusWidget();
  if (!focus || focus->property("xanFocusHolder").toBool()) setFocus(Qt::OtherFocusReason);
}
