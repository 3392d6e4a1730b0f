#include "frontend/qt/XANQtDrawingArea.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "frontend/qt/XANQtKeys.h"
#include "platform/input/XANInputDriver.h"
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
  // Moves without a button are hovers: the viewer hears them too.
  setMouseTracking(true);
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

namespace {

XANMouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return XANMouseButton::Left;
    case Qt::MiddleButton:
      return XANMouseButton::Middle;
    case Qt::RightButton:
      return XANMouseButton::Right;
    default:
      return XANMouseButton::None;
  }
}

unsigned ModifiersOf(Qt::KeyboardModifiers modifiers) {
  unsigned bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= XANModShift;
  if (modifiers & Qt::ControlModifier) bits |= XANModCtrl;
  if (modifiers & Qt::AltModifier) bits |= XANModAlt;
  return bits;
}

}  // namespace

bool XANQtDrawingArea::Reachable() const {
  return Model() && XANCommand::IsAlive(Model()) && Model()->IsReachable();
}

void XANQtDrawingArea::mousePressEvent(QMouseEvent* event) {
  event->accept();
  const XANMouseButton button = ButtonOf(event->button());
  XANViewer* viewer = Viewer();
  if (button == XANMouseButton::None || !viewer || !Reachable()) return;
  const QPointF p = ToPicture(event->position());
  XANInputDriver().Press(viewer, p.x(), p.y(), button, ModifiersOf(event->modifiers()));
}

void XANQtDrawingArea::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  XANViewer* viewer = Viewer();
  if (!viewer || !Reachable()) return;
  const QPointF p = ToPicture(event->position());
  XANInputDriver().Move(viewer, p.x(), p.y(), ModifiersOf(event->modifiers()));
}

void XANQtDrawingArea::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const XANMouseButton button = ButtonOf(event->button());
  XANViewer* viewer = Viewer();
  if (button == XANMouseButton::None || !viewer || !Reachable()) return;
  const QPointF p = ToPicture(event->position());
  // A release after a double click finds no gesture running: the viewer ignores it.
  XANInputDriver().Release(viewer, p.x(), p.y(), button, ModifiersOf(event->modifiers()));
}

void XANQtDrawingArea::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  const XANMouseButton button = ButtonOf(event->button());
  XANViewer* viewer = Viewer();
  if (button == XANMouseButton::None || !viewer || !Reachable()) return;
  const QPointF p = ToPicture(event->position());
  XANInputDriver().DoubleClick(viewer, p.x(), p.y(), button, ModifiersOf(event->modifiers()));
}

void XANQtDrawingArea::keyPressEvent(QKeyEvent* event) {
  XANKeybdEvent key;
  XANViewer* viewer = Viewer();
  if (!viewer || !XANQtKeys::Translate(*event, key)) {
    XANQtPixelView::keyPressEvent(event);
    return;
  }
  event->accept();
  if (Reachable()) XANInputDriver().Key(viewer, key);
}

void XANQtDrawingArea::showEvent(QShowEvent* event) {
  XANQtPixelView::showEvent(event);
  // A window is shown before its controls are presented: the viewer that appears later still
  // takes the keyboard from the place that only held it (never from a control the user chose).
  if (focusPolicy() == Qt::NoFocus) return;
  QWidget* focus = window()->focusWidget();
  if (!focus || focus->property("xanFocusHolder").toBool()) setFocus(Qt::OtherFocusReason);
}
