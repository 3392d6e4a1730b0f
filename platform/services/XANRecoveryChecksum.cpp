/*
 * Computes a 64-bit checksum over a stream of bytes. Add feeds blocks of 32 bytes to four lanes,
 * eight bytes to each, and keeps the remainder in a tail for the next call; Value folds lanes,
 * total length and tail into one number.
 */
#include "platform/services/XANRecoveryChecksum.h"

#include <cstring>

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;

// bits must lie between 1 and 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t Rotate(std::uint64_t value, int bits) { return value << bits | value >> (64 - bits); }

std::uint64_t Load(const unsigned char* at) {
  std::uint64_t value;
  std::memcpy(&value, at, sizeof value);  // the checksum is of the bytes as this machine reads
  return value;                           // them; recovery files never leave it
}

std::uint64_t Mix(std::uint64_t lane, std::uint64_t word) {
  return Rotate(lane + word * kPrime2, 31) * kPrime1;
}

}  // namespace

XANRecoveryChecksum::XANRecoveryChecksum()
    : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1}, tail_{} {}

void XANRecoveryChecksum::Block(const unsigned char* block) {
  lanes_[0] = Mix(lanes_[0], Load(block));
  lanes_[1] = Mix(lanes_[1], Load(block + 8));
  lanes_[2] = Mix(lanes_[2], Load(block + 16));
  lanes_[3] = Mix(lanes_[3], Load(block + 24));
}

void XANRecoveryChecksum::Add(const void* data, std::size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  total_ += size;
  // An earlier remainder is first filled up to a block, so the result does not depend on how the
  // data is cut into pieces. Adding 20 bytes and then 50: 12 complete the first block, 32 make a
  // second, and 6 wait in the tail.
  if (tailSize_) {
    const std::size_t take = size < 32 - tailSize_ ? size : 32 - tailSize_;
    std::memcpy(tail_ + tailSize_, bytes, take);
    tailSize_ += take;
    bytes += take;
    size -= take;
    if (tailSize_ < 32) return;
    Block(tail_);
    tailSize_ = 0;
  }
  // Local lanes: the compiler keeps them in registers for the long runs of a picture.
  std::uint64_t a = lanes_[0], b = lanes_[1], c = lanes_[2], d = lanes_[3];
  for (; size >= 32; bytes += 32, size -= 32) {
    a = Mix(a, Load(bytes));
    b = Mix(b, Load(bytes + 8));
    c = Mix(c, Load(bytes + 16));
    d = Mix(d, Load(bytes + 24));
  }
  lanes_[0] = a, lanes_[1] = b, lanes_[2] = c, lanes_[3] = d;
  std::memcpy(tail_, bytes, size);
  tailSize_ = size;
}

// Works on a local value only, so it can be read midway and adding can go on.
std::uint64_t XANRecoveryChecksum::Value() const {
  std::uint64_t h =
      Rotate(lanes_[0], 1) + Rotate(lanes_[1], 7) + Rotate(lanes_[2], 12) + Rotate(lanes_[3], 18);
  for (const std::uint64_t lane : lanes_) h = (h ^ Mix(0, lane)) * kPrime1 + kPrime3;
  h += total_;
  for (std::size_t i = 0; i < tailSize_; ++i) h = Rotate(h ^ (tail_[i] * kPrime3), 11) * kPrime1;
  h ^= h >> 33;
  h *= kPrime2;
  h ^= h >> 29;
  h *= kPrime3;
  h ^= h >> 32;
  return h;
}
