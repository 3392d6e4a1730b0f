#pragma once
// The checksum of a recovery record: 64 bits over any number of pieces, fast enough to cover
// a whole picture at every step (four independent lanes of 64-bit multiply-rotate mixing).
// It tells a record torn or damaged from a complete one; it is no defence against a forger.

#include <cstddef>
#include <cstdint>

class XANRecoveryChecksum {
 public:
  XANRecoveryChecksum();
  void Add(const void* data, std::size_t size);
  std::uint64_t Value() const;

 private:
  void Block(const unsigned char* block);
  std::uint64_t lanes_[4];
  unsigned char tail_[32];
  std::size_t tailSize_ = 0;
  std::uint64_t total_ = 0;
};
