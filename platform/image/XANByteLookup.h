#ifndef XAN_PLATFORM_IMAGE_XANBYTELOOKUP_H
#define XAN_PLATFORM_IMAGE_XANBYTELOOKUP_H

#include <cstddef>
#include <cstdint>

// One 256-entry table applied to the bytes of a row of pixels, the channels it does not
// adjust (alpha, channels outside a mask) passed through. With the processor's vector unit it
// looks up 32 bytes at a time (sixteen table lookups of sixteen entries each), with the wide
// one 64 bytes at a time (the whole table in four registers, two lookups), which keeps a whole
// picture near the speed of copying it; without either, a pixel at a time.
class XANByteLookup {
 public:
  enum Unit {
    kBestUnit,    // the widest vector unit this processor has
    kNarrowUnit,  // the 32-byte vector unit where this processor has it
    kOnePixel,    // a pixel at a time, whatever the processor
  };

  // table: the new value of each byte value. adjusted[c]: whether colour channel c (0..2) of
  // a pixel of bytesPerPixel (1, 3 or 4) bytes goes through the table; alpha never does.
  XANByteLookup(const unsigned char table[256], int bytesPerPixel, const bool adjusted[3],
                Unit unit = kBestUnit);

  // The bytes of whole pixels from -> to: the same bytes, or bytes that do not overlap.
  void Row(const unsigned char* from, unsigned char* to, std::size_t count) const;

  // The bytes Row takes a step with a vector unit; 0 when it goes a pixel at a time.
  int VectorBytes() const { return vector_ == kWide ? 64 : vector_ == kNarrow ? 32 : 0; }

 private:
  void RowOnePixel(const unsigned char* from, unsigned char* to, std::size_t count) const;

  enum Vector { kNone, kNarrow, kWide };
  int bpp_;
  Vector vector_;
  alignas(64) unsigned char table_[256];
  unsigned char channel_[4][256];  // each channel's table (the identity where not adjusted)
  std::uint32_t word_[3][256];     // RGBA: each colour channel's value in place in a pixel word
  std::uint32_t keepInWord_;       // RGBA: the bytes of a pixel word passed through
  // For the vector unit, both 16-byte halves alike: in low_[k] the entries 16k..16k+15
  // exclusive-or those of the next sixteen (the last as they are), in high_ the same for the
  // entries from 128; keep_[r] marks the bytes passed through in the r-th of three 32-byte
  // blocks in a row (a row of 3-byte pixels repeats every three blocks).
  alignas(32) unsigned char low_[8][32];
  alignas(32) unsigned char high_[8][32];
  alignas(32) unsigned char keep_[3][32];
  std::uint64_t keepWide_[3];  // the same for the wide unit's 64-byte blocks, a bit a byte
};

#endif  // XAN_PLATFORM_IMAGE_XANBYTELOOKUP_H
