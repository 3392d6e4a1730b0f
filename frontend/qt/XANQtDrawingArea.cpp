/*
 * Shows a viewer's framebuffer and feeds it the user's input. The Qt handlers look up the viewer
 * afresh, check that the model can be reached, convert widget positions to picture coordinates and
 * hand the result to XANInputDriver. The space bar takes a path of its own, so that one hold gives
 * one press and one release. When the area follows the layout, showing or resizing the widget also
 * sends the viewer its new size.
 */
#include "frontend/qt/XANQtDrawingArea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include "frontend/qt/XANQtKeys.h"
#include "platform/input/XANInputDriver.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "platform/viewer/XANViewer.h"

XANQtDrawingArea::XANQtDrawingArea(XANQtPresenter& presenter, XANDlgBlackBox* model,
                                   QWidget* parent)
    : XANQtPixelView(parent), XANQtView(presenter, model), area_(model) {
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
  XANViewer* viewer = Viewer();
  // Only a viewer with space focus 1 may take the keyboard; showEvent later reads this decision
  // back from the focus policy.
  const bool takesKeys = viewer && viewer->GetSpaceFocus() == 1;
  setFocusPolicy(takesKeys ? Qt::StrongFocus : Qt::NoFocus);
  setProperty("xanSpaceFocus", takesKeys);
  // Without this the widget's size is not sent to the viewer and its minimum size is not released.
  if (viewer && viewer->GetResizable()) SetFollowsLayout(true);
  // Moves without a button are hovers: the viewer hears them too.
  setMouseTracking(true);
}

// area_ is a plain pointer, so Model is tested before it is followed. The result may be null at
// any call and should not be kept between events.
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
      // Other buttons, such as the side buttons of a mouse, become None, which the press, release
      // and double click handlers drop.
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

// Every path to the input driver in this class asks this first, including key, leave and resize.
bool XANQtDrawingArea::Reachable() const {
  return Model() && XANCommand::IsAlive(Model()) && Model()->IsReachable();
}

void XANQtDrawingArea::mousePressEvent(QMouseEvent* event) {
  // Accepted before the checks, so a press that is dropped here does not travel on to the parent
  // widget.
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

void XANQtDrawingArea::SendSpace(unsigned long type) {
  // Recorded even when the viewer cannot be reached, so the flag follows the key itself. Type 1 is
  // the press and 2 the release.
  spaceDown_ = type == 1;
  XANViewer* viewer = Viewer();
  if (viewer && Reachable())
    XANInputDriver().Key(viewer, XANKeybdEvent(' ', 0, type, type == 1 ? 3 : 0));
}

void XANQtDrawingArea::keyReleaseEvent(QKeyEvent* event) {
  // Qt sends release and press pairs while a key is held; the repeated ones are filtered out, or
  // the viewer would see the space bar let go again and again.
  if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
    event->accept();
    SendSpace(2);
    return;
  }
  XANQtPixelView::keyReleaseEvent(event);
}

void XANQtDrawingArea::focusOutEvent(QFocusEvent* event) {
  // A space bar let go elsewhere must not leave the viewer panning.
  if (spaceDown_) SendSpace(2);
  XANQtPixelView::focusOutEvent(event);
}

void XANQtDrawingArea::leaveEvent(QEvent* event) {
  XANViewer* viewer = Viewer();
  if (viewer && Reachable()) XANInputDriver().Leave(viewer);
  XANQtPixelView::leaveEvent(event);
}

void XANQtDrawingArea::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space) {
    event->accept();
    // A repeat is still consumed, but not sent.
    if (!event->isAutoRepeat()) SendSpace(1);
    return;
  }
  XANKeybdEvent key;
  XANViewer* viewer = Viewer();
  // A key with no translation, or with no viewer to take it, goes to the base class; a translated
  // one is consumed even if the model cannot be reached.
  if (!viewer || !XANQtKeys::Translate(*event, key)) {
    XANQtPixelView::keyPressEvent(event);
    return;
  }
  event->accept();
  if (Reachable()) XANInputDriver().Key(viewer, key);
}

void XANQtDrawingArea::wheelEvent(QWheelEvent* event) {
  event->accept();
  XANViewer* viewer = Viewer();
  if (!viewer || !Reachable()) return;
  const unsigned modifiers = ModifiersOf(event->modifiers());
  const QPointF p = ToPicture(event->position());
  const QPoint pixels = event->pixelDelta();
  // With Ctrl held, a touchpad is handled like a wheel instead, through the angle below.
  if (!pixels.isNull() && !(modifiers & XANModCtrl)) {
    // A touchpad: logical pixels to view pixels.
    const double perLogical = devicePixelRatioF() / Scale();
    // With a device pixel ratio of 2 and a scale of 1, 10 logical pixels become 20 view pixels;
    // with a scale of 2 they stay 10.
    XANInputDriver().Wheel(viewer, p.x(), p.y(), pixels.x() * perLogical, pixels.y() * perLogical,
                           XANViewer::kWheelPixels, modifiers);
    return;
  }
  const QPoint angle = event->angleDelta();
  // An event without any turn is dropped. Fractions are kept: an angle of 240 gives 2 notches, and
  // 30 from a fine wheel gives 0.25.
  if (angle.isNull()) return;
  // A notch of a mouse wheel is 120 eighths of a degree.
  XANInputDriver().Wheel(viewer, p.x(), p.y(), angle.x() / 120.0, angle.y() / 120.0,
                         XANViewer::kWheelNotches, modifiers);
}

void XANQtDrawingArea::SendSize() {
  if (!FollowsLayout()) return;
  XANViewer* viewer = Viewer();
  if (!viewer || !Reachable()) return;
  const QSize size = PictureSizeForWidget();
  // Showing and resizing both come here, so a size the viewer already has is not sent twice.
  if (size.width() == viewer->GetWidth() && size.height() == viewer->GetHeight()) return;
  XANInputDriver().ResizeView(viewer, size.width(), size.height());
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
  // A window is shown before its controls are presented: the viewer that appears later still
  // takes the keyboard from the place that only held it (never from a control the user chose).
  if (focusPolicy() == Qt::NoFocus) return;
  QWidget* focus = window()->focusWidget();
  // A widget without the property yields an invalid variant, which reads as false, so an ordinary
  // control keeps its focus. Only an empty focus or a marked holder gives way.
  if (!focus || focus->property("xanFocusHolder").toBool()) setFocus(Qt::OtherFocusReason);
}
