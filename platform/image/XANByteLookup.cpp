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

bool HasWideVectorUnit() {
  static const bool has =
      __builtin_cpu_supports("avx512bw") != 0 && __builtin_cpu_supports("avx512vbmi") != 0;
  return has;
}

#define XAN_WIDE __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// 64 bytes through the table held in four registers: a byte's low seven bits pick its entry
// from both halves of the table, its top bit which half; the bytes kept pass through.
XAN_WIDE inline __m512i LookUp64(__m512i p, __m512i t0, __m512i t1, __m512i t2, __m512i t3,
                                 __mmask64 kept) {
  const __m512i low = _mm512_permutex2var_epi8(t0, p, t1);
  const __m512i high = _mm512_permutex2var_epi8(t2, p, t3);
  const __m512i r = _mm512_mask_blend_epi8(_mm512_movepi8_mask(p), low, high);
  return _mm512_mask_blend_epi8(kept, r, p);
}

// The row 64 bytes at a time. The bytes after the last whole block are read and written under
// a mask, so no byte outside the row is touched (only there: a masked store costs several
// plain ones on some processors).
XAN_WIDE void RowWide(const unsigned char* from, unsigned char* to, std::size_t count,
                      const unsigned char table[256], const std::uint64_t keep[3]) {
  const __m512i t0 = _mm512_loadu_si512(table), t1 = _mm512_loadu_si512(table + 64),
                t2 = _mm512_loadu_si512(table + 128), t3 = _mm512_loadu_si512(table + 192);
  std::size_t i = 0;
  int block = 0;  // which of the three keep masks the block at i takes
  for (; i + 64 <= count; i += 64) {
    const __m512i p = _mm512_loadu_si512(from + i);
    _mm512_storeu_si512(to + i, LookUp64(p, t0, t1, t2, t3, keep[block]));
    block = block == 2 ? 0 : block + 1;
  }
  if (i < count) {
    const __mmask64 rest = (std::uint64_t{1} << (count - i)) - 1;
    const __m512i p = _mm512_maskz_loadu_epi8(rest, from + i);
    _mm512_mask_storeu_epi8(to + i, rest, LookUp64(p, t0, t1, t2, t3, keep[block]));
  }
}

#else

bool HasVectorUnit() { return false; }
bool HasWideVectorUnit() { return false; }

#endif

}  // namespace

XANByteLookup::XANByteLookup(const unsigned char table[256], int bytesPerPixel,
                             const bool adjusted[3], Unit unit)
    : bpp_(bytesPerPixel),
      vector_(unit == kOnePixel                          ? kNone
              : unit == kBestUnit && HasWideVectorUnit() ? kWide
              : HasVectorUnit()                          ? kNarrow
                                                         : kNone),
      keepInWord_(0) {
  std::memcpy(table_, table, sizeof table_);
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
    keepWide_[r] = 0;
    for (int j = 0; j < 32; ++j) {
      keep_[r][j] = through[(32 * r + j) % bpp_] ? 0 : 0xFF;
    }
    for (int j = 0; j < 64; ++j) {
      if (!through[(64 * r + j) % bpp_]) keepWide_[r] |= std::uint64_t{1} << j;
    }
  }
}

void XANByteLookup::Row(const unsigned char* from, unsigned char* to, std::size_t count) const {
#if XAN_BYTE_LOOKUP_AVX2
  if (vector_ == kWide) {
    RowWide(from, to, count, table_, keepWide_);
    return;
  }
  if (vector_ == kNarrow) {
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
