#pragma once
// The layout of a recovery file, shared by its writer and its reader. All numbers are little
// endian.
//
//   header   "XANRPRCV" (8 bytes), version (u32), path length (u32), date (i64, seconds since
//            1970), the edited file's path (UTF-8, path length bytes), checksum (u64) of every
//            header byte before it
//   records  one after the other to the end of the file, each
//              payload length (u64), checksum (u64) of the length's 8 bytes and the payload,
//              payload: kind (u32: 1 whole picture, 2 rectangle), picture width and height
//              (i32), the rectangle x0, y0, x1, y1 (i32, [x0, x1) × [y0, y1), row 0 the
//              bottom row), then its RGBA pixels row by row from y0 up
//            A whole picture has the rectangle 0, 0, width, height and replaces what came
//            before; a rectangle changes the current picture, of the same size.
// The file is only ever appended to (or replaced whole), so a crash leaves at most its last
// record incomplete.

#include <cstddef>
#include <cstdint>
#include <cstring>

class XANRecoveryFormat {
 public:
  static constexpr char kMagic[8] = {'X', 'A', 'N', 'R', 'P', 'R', 'C', 'V'};
  static constexpr std::uint32_t kVersion = 1;
  static constexpr std::size_t kFixedHeader = 8 + 4 + 4 + 8;  // before the path
  static constexpr std::size_t kMaxPath = 4096;
  static constexpr std::size_t kRecordHead = 8 + 8;  // length and checksum
  static constexpr std::size_t kPayloadHead = 4 + 6 * 4;
  static constexpr std::uint32_t kWhole = 1, kRectangle = 2;

  static void Put32(unsigned char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
  }
  static void Put64(unsigned char* at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
  }
  static std::uint32_t Get32(const unsigned char* at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | at[i];
    return value;
  }
  static std::uint64_t Get64(const unsigned char* at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = value << 8 | at[i];
    return value;
  }
};
