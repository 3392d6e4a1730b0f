#include "frontend/qt/XANQtDrawingArea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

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
  if (viewer && viewer->GetResizable()) SetFollowsLayout(true);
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

void XANQtDrawingArea::wheelEvent(QWheelEvent* event) {
  event->accept();
  XANViewer* viewer = Viewer();
  if (!viewer) return;
  const Qt::KeyboardModifiers keys = event->modifiers();
  unsigned long modifier = XANKeybdEvent::kNoModifier;
  if (keys & Qt::ControlModifier) {
    modifier = XANKeybdEvent::kCtrl;
  } else if (keys & Qt::ShiftModifier) {
    modifier = XANKeybdEvent::kShift;
  }
  const QPointF p = ToPicture(event->position());
  const QPoint pixels = event->pixelDelta();
  if (!pixels.isNull() && modifier != XANKeybdEvent::kCtrl) {
    // A touchpad: logical pixels to view pixels.
    const double perLogical = devicePixelRatioF() / Scale();
    const double dx = pixels.x() * perLogical, dy = pixels.y() * perLogical;
    Act([=] { viewer->UserWheel(p.x(), p.y(), dx, dy, XANViewer::kWheelPixels, modifier); });
    return;
  }
  const QPoint angle = event->angleDelta();
  if (angle.isNull()) return;
  const double dx = angle.x() / 120.0, dy = angle.y() / 120.0;
  Act([=] { viewer->UserWheel(p.x(), p.y(), dx, dy, XANViewer::kWheelNotches, modifier); });
}

void XANQtDrawingArea::SendSize() {
  if (!FollowsLayout()) return;
  XANViewer* viewer = Viewer();
  if (!viewer) return;
  const QSize size = PictureSizeForWidget();
  if (size.width() == viewer->GetWidth() && size.height() == viewer->GetHeight()) return;
  Act([viewer, size] { viewer->UserResize(size.width(), size.height()); });
}

void XANQtDrawingArea::resizeEvent(QResizeEvent* event) {
  XANQtPixelView::resizeEvent(event);
  SendSize();
}

void XANQtDrawingArea::showEvent(QShowEvent* event) {
  XANQtPixelView::showEvent(event);
  SendSize();  // a size given while hidden could not reach the viewer yet
  // Once the window around it is built and shown at its opening size, the user may shrink it.
  if (FollowsLayout()) QTimer::singleShot(0, this, [this] { ReleaseMinimum(); });
}
