#pragma once
// Keys of a viewer's drawing area as the toolkit's key events:
//   arrows            up, left, down, right
//   + (or =), -       zoom in, zoom out (the keypad's too)
//   Escape, A to Z    their codes (0x1B, the upper-case letter): the editor's keys
// A letter or Escape with Alt or Meta held is none of these.
// Modifier: Ctrl (jump to the edge; Reframe and 1:1 on the zoom keys), else Shift on the
// arrows (coarse steps), else none (fine steps). Shift is not a modifier of the zoom keys:
// many keyboards need it to type "+". An auto-repeated press carries phase 2, a first one 3.

class QKeyEvent;
class XANKeybdEvent;

class XANQtKeys {
 public:
  // False for a key a viewer does not take.
  static bool Translate(const QKeyEvent& key, XANKeybdEvent& event);
  // A shortcut of a window (a letter with Ctrl, or Ctrl+Shift): the letter's upper-case code
  // with modifier Ctrl or Ctrl+Shift. False for any other key.
  static bool TranslateWindowKey(const QKeyEvent& key, XANKeybdEvent& event);
};
