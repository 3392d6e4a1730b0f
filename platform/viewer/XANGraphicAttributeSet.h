#pragma once
// Graphic attributes of a primitive, from two packed words.
//   first word:  bits 24-31 colour-map index; bits 8-11 line width in pixels minus 1
//                (0 → 1 px); the other bits are recorded and not interpreted.
//   second word: bits 0-7 opacity (0xff opaque, 0 invisible).

class XANGraphicAttributeSet {
 public:
  XANGraphicAttributeSet(unsigned int first = 0xff000000u, unsigned int second = 0xffu)
      : first_(first), second_(second) {}
  unsigned int GetFirstWord() const { return first_; }
  unsigned int GetSecondWord() const { return second_; }
  int GetColorIndex() const { return static_cast<int>(first_ >> 24); }
  int GetLineWidth() const { return static_cast<int>((first_ >> 8) & 0xf) + 1; }
  int GetOpacity() const { return static_cast<int>(second_ & 0xff); }
  void SetColorIndex(int index) {
    first_ = (first_ & 0x00ffffffu) | (static_cast<unsigned int>(index & 0xff) << 24);
  }

 private:
  unsigned int first_, second_;
};
