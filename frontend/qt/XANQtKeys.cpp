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
    case Qt::Key_Escape:
      code = XANKeybdEvent::kEscape;
      break;
    case Qt::Key_Apostrophe:  // Ctrl+' shows the viewer's pixel grid
      code = '\'';
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      code = XANKeybdEvent::kEnter;
      break;
    case Qt::Key_Delete:
      code = XANKeybdEvent::kDelete;
      break;
    default:
      // Letters (tool shortcuts and colour keys) as their upper-case character codes.
      if (key.key() < Qt::Key_A || key.key() > Qt::Key_Z) return false;
      code = static_cast<unsigned long>(key.key());
      break;
  }
  const Qt::KeyboardModifiers modifiers = key.modifiers();
  // Alt and Meta have no code of their own: such a letter is not the editor's. Ctrl with a
  // letter is a shortcut of the window (Ctrl+Z), not a tool letter.
  const bool editorKey = code < 0x80;  // Escape, Delete and the letters
  const bool letter = code >= 'A' && code <= 'Z';
  if (editorKey && (modifiers & (Qt::AltModifier | Qt::MetaModifier))) return false;
  if (letter && (modifiers & Qt::ControlModifier)) return false;
  unsigned long modifier = XANKeybdEvent::kNoModifier;
  if (modifiers & Qt::ControlModifier) {
    modifier = XANKeybdEvent::kCtrl;
  } else if (!zoomKey && (modifiers & Qt::ShiftModifier)) {
    modifier = XANKeybdEvent::kShift;
  }
  event = XANKeybdEvent(code, modifier, 1, key.isAutoRepeat() ? 2 : 3);
  return true;
}

bool XANQtKeys::TranslateWindowKey(const QKeyEvent& key, XANKeybdEvent& event) {
  const Qt::KeyboardModifiers modifiers = key.modifiers();
  if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
    return false;
  }
  if (key.key() < Qt::Key_A || key.key() > Qt::Key_Z) return false;
  const unsigned long modifier =
      (modifiers & Qt::ShiftModifier) ? XANKeybdEvent::kCtrlShift : XANKeybdEvent::kCtrl;
  // Qt's key codes for letters are their upper-case character codes.
  event =
      XANKeybdEvent(static_cast<unsigned long>(key.key()), modifier, 1, key.isAutoRepeat() ? 2 : 3);
  return true;
}
