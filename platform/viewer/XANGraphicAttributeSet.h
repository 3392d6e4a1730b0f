#pragma once
// Graphic attributes of a primitive, from two packed words.
//   first word:  bits 24-31 colour-map index; the other bits (line type and style flags of
//                the host's scene graph) are recorded and not interpreted: every line and
//                outline is drawn one pixel wide.
//   second word: bits 0-7 opacity (0xff opaque, 0 invisible), multiplied with the colour-map
//                entry's alpha; the other bits are recorded.

class XANGraphicAttributeSet {
 public:
  XANGraphicAttributeSet(unsigned int first = 0xff000000u, unsigned int second = 0xffu)
      : first_(first), second_(second) {}
  unsigned int GetFirstWord() const { return first_; }
  unsigned int GetSecondWord() const { return second_; }
  int GetColorIndex() const { return static_cast<int>(first_ >> 24); }
  int GetOpacity() const { return static_cast<int>(second_ & 0xff); }
  void SetColorIndex(int index) {
    first_ = (first_ & 0x00ffffffu) | (static_cast<unsigned int>(index & 0xff) << 24);
  }

 private:
  unsigned int first_, second_;
};
