#include "frontend/qt/XANQtKeys.h"

#include <QKeyEvent>

#include "platform/viewer/XANKeybdEvent.h"

bool XANQtKeys::Translate(const QKeyEvent& key, XANKeybdEvent& event) {
  unsigned long code = 0;
  bool zoomKey = false;
  switch (key.key()) {
    case Qt::Key_Up:
      code = XANKeybdEvent::kUp;
      break;
    case Qt::Key_Left:
      code = XANKeybdEvent::kLeft;
      break;
    case Qt::Key_Down:
      code = XANKeybdEvent::kDown;
      break;
    case Qt::Key_Right:
      code = XANKeybdEvent::kRight;
      break;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      code = XANKeybdEvent::kZoomIn;
      zoomKey = true;
      break;
    case Qt::Key_Minus:
      code = XANKeybdEvent::kZoomOut;
      zoomKey = true;
      break;
    case Qt::Key_Apostrophe:  // Ctrl+' shows the viewer's pixel grid
      code = '\'';
      break;
    default:
      return false;
  }
  const Qt::KeyboardModifiers modifiers = key.modifiers();
  unsigned long modifier = XANKeybdEvent::kNoModifier;
  if (modifiers & Qt::ControlModifier) {
    modifier = XANKeybdEvent::kCtrl;
  } else if (!zoomKey && (modifiers & Qt::ShiftModifier)) {
    modifier = XANKeybdEvent::kShift;
  }
  event = XANKeybdEvent(code, modifier, 1, key.isAutoRepeat() ? 2 : 3);
  return true;
}
