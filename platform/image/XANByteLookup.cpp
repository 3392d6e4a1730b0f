#include "platform/image/XANByteLookup.h"

#include <bit>
#include <cstring>

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define XAN_BYTE_LOOKUP_AVX2 1
#include <immintrin.h>
#endif

namespace {

// Byte i of a pixel as it sits in a 32-bit word read from memory.
constexpr int ByteShift(int i) {
  return std::endian::native == std::endian::little ? 8 * i : 24 - 8 * i;
}

#if XAN_BYTE_LOOKUP_AVX2

bool HasVectorUnit() {
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
}

// 32 bytes through the table. A byte x below 128 meets the low tables k = 0..7 with x + 112 -
// 16k (saturating): below 128, so looked up, exactly when x < 16 (k + 1); the entries found
// for x's sixteen and the ones above it cancel in pairs down to x's own. From 128 on, x's top
// bit cleared meets the high tables the same way, while x itself, saturated past 127, finds
// zero in every low table (and below 128, x with the top bit set in every high one).
__attribute__((target("avx2"))) inline __m256i LookUp32(__m256i p, const unsigned char (*low)[32],
                                                        const unsigned char (*high)[32]) {
  const __m256i q = _mm256_xor_si256(p, _mm256_set1_epi8(static_cast<char>(0x80)));
  __m256i a = _mm256_setzero_si256();
  __m256i b = _mm256_setzero_si256();
  for (int k = 0; k < 8; ++k) {
    const __m256i bias = _mm256_set1_epi8(static_cast<char>(112 - 16 * k));
    const __m256i lowTable = _mm256_load_si256(reinterpret_cast<const __m256i*>(low[k]));
    const __m256i highTable = _mm256_load_si256(reinterpret_cast<const __m256i*>(high[k]));
    a = _mm256_xor_si256(a, _mm256_shuffle_epi8(lowTable, _mm256_adds_epu8(p, bias)));
    b = _mm256_xor_si256(b, _mm256_shuffle_epi8(highTable, _mm256_adds_epu8(q, bias)));
  }
  return _mm256_xor_si256(a, b);
}

__attribute__((target("avx2"))) inline __m256i Load(const unsigned char* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// The whole 32-byte blocks of count bytes, two at a time where it can (the lookups of one
// block wait on nothing of the other's); returns how many bytes it did.
__attribute__((target("avx2"))) std::size_t RowVector(const unsigned char* from, unsigned char* to,
                                                      std::size_t count,
                                                      const unsigned char (*low)[32],
                                                      const unsigned char (*high)[32],
                                                      const unsigned char (*keep)[32]) {
  std::size_t i = 0;
  int block = 0;  // which of the three keep masks the block at i takes
  for (; i + 64 <= count; i += 64) {
    const __m256i p0 = Load(from + i), p1 = Load(from + i + 32);
    const int next = block == 2 ? 0 : block + 1;
    const __m256i r0 = _mm256_blendv_epi8(LookUp32(p0, low, high), p0, Load(keep[block]));
    const __m256i r1 = _mm256_blendv_epi8(LookUp32(p1, low, high), p1, Load(keep[next]));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), r0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i + 32), r1);
    block = next == 2 ? 0 : next + 1;
  }
  if (i + 32 <= count) {
    const __m256i p = Load(from + i);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                        _mm256_blendv_epi8(LookUp32(p, low, high), p, Load(keep[block])));
    i += 32;
  }
  return i;
}

#else

bool HasVectorUnit() { return false; }

#endif

}  // namespace

XANByteLookup::XANByteLookup(const unsigned char table[256], int bytesPerPixel,
                             const bool adjusted[3], Unit unit)
    : bpp_(bytesPerPixel), vectorised_(unit == kBestUnit && HasVectorUnit()), keepInWord_(0) {
  bool through[4] = {};
  for (int c = 0; c < 3 && c < bpp_; ++c) through[c] = adjusted[c];
  for (int c = 0; c < 4; ++c) {
    for (int v = 0; v < 256; ++v) {
      channel_[c][v] = through[c] ? table[v] : static_cast<unsigned char>(v);
      if (c < 3) word_[c][v] = through[c] ? std::uint32_t{table[v]} << ByteShift(c) : 0;
    }
    if (!through[c]) keepInWord_ |= std::uint32_t{0xFF} << ByteShift(c);
  }
  for (int k = 0; k < 8; ++k) {
    for (int j = 0; j < 32; ++j) {
      const int v = 16 * k + j % 16;
      low_[k][j] = static_cast<unsigned char>(table[v] ^ (k < 7 ? table[v + 16] : 0));
      high_[k][j] = static_cast<unsigned char>(table[128 + v] ^ (k < 7 ? table[128 + v + 16] : 0));
    }
  }
  for (int r = 0; r < 3; ++r) {
    for (int j = 0; j < 32; ++j) {
      keep_[r][j] = through[(32 * r + j) % bpp_] ? 0 : 0xFF;
    }
  }
}

void XANByteLookup::Row(const unsigned char* from, unsigned char* to, std::size_t count) const {
#if XAN_BYTE_LOOKUP_AVX2
  if (vectorised_) {
    const std::size_t done = RowVector(from, to, count, low_, high_, keep_);
    // The rest of the row, a byte at a time: its bytes may start inside a pixel.
    for (std::size_t i = done; i < count; ++i) to[i] = channel_[i % bpp_][from[i]];
    return;
  }
#endif
  RowOnePixel(from, to, count);
}

// RGBA a whole pixel word at a time (each channel's table holds its value in place, the bytes
// passed through are masked in), two pixels a 64-bit word; other formats a byte at a time.
void XANByteLookup::RowOnePixel(const unsigned char* from, unsigned char* to,
                                std::size_t count) const {
  if (bpp_ != 4) {
    for (std::size_t i = 0; i < count; i += bpp_) {
      for (int c = 0; c < bpp_; ++c) to[i + c] = channel_[c][from[i + c]];
    }
    return;
  }
  const auto one = [this](std::uint32_t p) {
    return word_[0][(p >> ByteShift(0)) & 0xFF] | word_[1][(p >> ByteShift(1)) & 0xFF] |
           word_[2][(p >> ByteShift(2)) & 0xFF] | (p & keepInWord_);
  };
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint32_t p[2];
    std::memcpy(p, from + i, 8);
    const std::uint32_t q[2] = {one(p[0]), one(p[1])};
    std::memcpy(to + i, q, 8);
  }
  if (i < count) {
    std::uint32_t p;
    std::memcpy(&p, from + i, 4);
    const std::uint32_t q = one(p);
    std::memcpy(to + i, &q, 4);
  }
}
