#include "platform/base/XANString.h"

#include <cstring>

std::size_t XANUnicodeString::ConvertToChar(char* buffer, std::size_t capacity) const {
  if (!buffer || capacity == 0) return 0;
  std::size_t n = s_.size() < capacity - 1 ? s_.size() : capacity - 1;
  // A cut inside a multi-byte sequence moves back to the start of that sequence.
  if (n < s_.size()) {
    while (n > 0 && (static_cast<unsigned char>(s_[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(buffer, s_.data(), n);
  buffer[n] = '\0';
  return n;
}
