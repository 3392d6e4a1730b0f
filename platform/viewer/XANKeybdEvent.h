#pragma once
// A key event: key code, modifier code, event type, and a fourth word of phase bits.
//   keys:      0x400000 zoom in (+), 0x700000 zoom out (-), 0x800000 up, 0x900000 left,
//              0xA00000 down, 0xB00000 right; other keys: their character code (letters in
//              upper case, 0x1B Escape).
//   modifiers: 0 none, 1 Ctrl, 2 Shift (one modifier at a time; Ctrl wins over Shift), except
//              for the keys a window takes (XANDlgDialog::UserKey), where 3 is Ctrl+Shift.
//   type:      1 key pressed, 2 key released.
//   fourth:    phase bits: 1 first press, 2 any press (first or auto-repeat). A first press
//              carries 3, an auto-repeat 2.
// A template matches an event (operator&) when key, modifier and type are equal and the
// fourth words share a bit: a template with fourth 2 acts on every press including
// auto-repeat, one with fourth 1 on the first press only.

#include "platform/base/XANBaseUnknown.h"

class XANKeybdEvent : public XANBaseUnknown {
  XAN_DECLARE_CLASS(XANKeybdEvent)
  static constexpr unsigned long kZoomIn = 0x400000, kZoomOut = 0x700000, kUp = 0x800000,
                                 kLeft = 0x900000, kDown = 0xA00000, kRight = 0xB00000,
                                 kEscape = 0x1B;
  static constexpr unsigned long kDelete = 0x7F, kEnter = 0x0D;
  static constexpr unsigned long kNoModifier = 0, kCtrl = 1, kShift = 2, kCtrlShift = 3;
  XANKeybdEvent(unsigned long key = 0, unsigned long modifier = 0, unsigned long type = 1,
                unsigned long fourth = 3);
  XANKeybdEvent(const XANKeybdEvent& other);
  XANKeybdEvent& operator=(const XANKeybdEvent& other);
  ~XANKeybdEvent() override;
  unsigned long GetKey() const { return key_; }
  unsigned long GetModifier() const { return modifier_; }
  unsigned long GetType() const { return type_; }
  unsigned long GetFourth() const { return fourth_; }
  // Template match (see above); symmetric.
  bool operator&(const XANKeybdEvent& other) const;

 private:
  unsigned long key_, modifier_, type_, fourth_;
};
