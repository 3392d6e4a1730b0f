#include "platform/image/codec/XANDeflateWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kLiterals = 286;  // 0-255 bytes, 256 end of block, 257-285 lengths
constexpr int kEndOfBlock = 256;
constexpr int kShortestRun = 3, kLongestRun = 258;

// Lengths 3..258 as deflate codes 257..285 with their extra bits.
struct LengthCodes {
  std::uint16_t symbol[kLongestRun + 1];
  std::uint8_t extra[kLongestRun + 1];
  std::uint16_t base[kLongestRun + 1];
  LengthCodes() {
    static const std::uint16_t bases[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                            15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                            67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const std::uint8_t extras[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (int code = 0; code < 29; ++code) {
      const int last = code == 28 ? 258 : (code == 27 ? 257 : bases[code + 1] - 1);
      for (int length = bases[code]; length <= last; ++length) {
        symbol[length] = static_cast<std::uint16_t>(257 + code);
        extra[length] = extras[code];
        base[length] = bases[code];
      }
    }
  }
};
const LengthCodes kLengths;

// Huffman code lengths for the counts, none longer than `limit`: when the optimal code is too
// deep the counts are halved (rounding up, so no used symbol drops out) and the code rebuilt.
// At least two symbols get a code, so every code is complete, as an inflater requires of
// the code-length code.
void BuildLengths(const std::uint32_t* counts, int n, int limit, std::uint8_t* lengths) {
  std::uint32_t f[kLiterals];
  int used = 0;
  for (int i = 0; i < n; ++i) {
    f[i] = counts[i];
    used += f[i] != 0;
  }
  for (int i = 0; used < 2 && i < n; ++i)
    if (f[i] == 0) {
      f[i] = 1;
      ++used;
    }
  int symbols[kLiterals];
  std::uint64_t weight[2 * kLiterals];
  int parent[2 * kLiterals], depth[2 * kLiterals];
  for (;;) {
    int m = 0;
    for (int i = 0; i < n; ++i)
      if (f[i]) symbols[m++] = i;
    std::sort(symbols, symbols + m,
              [&](int a, int b) { return f[a] != f[b] ? f[a] < f[b] : a < b; });
    for (int i = 0; i < m; ++i) weight[i] = f[symbols[i]];
    // Two queues: the sorted leaves and the merged nodes, which come out in order of weight.
    int leaf = 0, node = m, next = m;
    auto smallest = [&]() {
      if (leaf < m && (node >= next || weight[leaf] <= weight[node])) return leaf++;
      return node++;
    };
    while (next < 2 * m - 1) {
      const int a = smallest(), b = smallest();
      weight[next] = weight[a] + weight[b];
      parent[a] = parent[b] = next;
      ++next;
    }
    depth[2 * m - 2] = 0;
    int deepest = 0;
    for (int k = 2 * m - 3; k >= 0; --k) {
      depth[k] = depth[parent[k]] + 1;
      if (k < m) deepest = std::max(deepest, depth[k]);
    }
    if (deepest <= limit) {
      std::fill(lengths, lengths + n, 0);
      for (int i = 0; i < m; ++i) lengths[symbols[i]] = static_cast<std::uint8_t>(depth[i]);
      return;
    }
    for (int i = 0; i < n; ++i)
      if (f[i]) f[i] = (f[i] + 1) / 2;
  }
}

// Canonical codes for the lengths, bit-reversed since deflate sends Huffman codes from the
// most significant bit while the bit stream fills bytes from the least significant.
void BuildCodes(const std::uint8_t* lengths, int n, std::uint16_t* codes) {
  int perLength[16] = {};
  for (int i = 0; i < n; ++i) ++perLength[lengths[i]];
  perLength[0] = 0;
  int next[16] = {};
  int code = 0;
  for (int bits = 1; bits < 16; ++bits) {
    code = (code + perLength[bits - 1]) << 1;
    next[bits] = code;
  }
  for (int i = 0; i < n; ++i) {
    const int len = lengths[i];
    codes[i] = 0;
    if (!len) continue;
    int c = next[len]++, reversed = 0;
    for (int b = 0; b < len; ++b, c >>= 1) reversed = reversed << 1 | (c & 1);
    codes[i] = static_cast<std::uint16_t>(reversed);
  }
}

}  // namespace

XANDeflateWriter::XANDeflateWriter(Sink sink, void* context, int pixelBytes)
    : sink_(sink),
      context_(context),
      pixel_(pixelBytes >= 2 && pixelBytes <= 4 ? static_cast<std::size_t>(pixelBytes) : 0) {}

XANDeflateWriter::~XANDeflateWriter() {
  std::free(out_);
  std::free(tokens_);
}

bool XANDeflateWriter::Reserve(std::size_t size) {
  // A literal takes at most 15 bits and a run of three or more bytes at most 21, so a block
  // needs at most two bytes a byte of data, plus its header, the checksum and the bits left
  // over from the block before.
  const std::size_t bytes = 2 * size + 1024;
  if (bytes > capacity_) {
    std::free(out_);
    out_ = static_cast<unsigned char*>(std::malloc(bytes));
    capacity_ = out_ ? bytes : 0;
  }
  if (size > tokenCapacity_) {
    std::free(tokens_);
    tokens_ = static_cast<std::uint16_t*>(std::malloc(sizeof(std::uint16_t) * (size ? size : 1)));
    tokenCapacity_ = tokens_ ? size : 0;
  }
  outOfMemory_ = !out_ || !tokens_;
  return !outOfMemory_;
}

bool XANDeflateWriter::Block(const unsigned char* data, std::size_t size, bool last) {
  if (failed_ || !Reserve(size)) {
    failed_ = true;
    return false;
  }
  used_ = 0;
  if (!started_) {
    out_[used_++] = 0x78;  // deflate, 32 KiB window
    out_[used_++] = 0x01;  // no dictionary, fastest level; (0x78 << 8 | 0x01) % 31 == 0
    started_ = true;
  }
  for (std::size_t done = 0; done < size;) {  // adler32 takes at most a uInt at a time
    const std::size_t n = std::min<std::size_t>(size - done, 1u << 30);
    adler_ = static_cast<std::uint32_t>(adler32(adler_, data + done, static_cast<uInt>(n)));
    done += n;
  }

  // Tokens: a byte (0-255), a run of the byte before, 256 + (length - 3), or a run of the pixel
  // before, 512 + (length - 3).
  std::uint32_t counts[kLiterals] = {};
  std::size_t tokens = 0;
  int previous = previous_;
  for (std::size_t i = 0; i < size;) {
    const int b = data[i];
    const std::size_t end = std::min(size, i + kLongestRun);
    std::size_t run = 0;
    int kind = 0;
    if (b == previous) {
      std::size_t j = i + 1;
      while (j < end && data[j] == b) ++j;
      run = j - i;
    }
    if (pixel_ && i >= pixel_ && run < static_cast<std::size_t>(kLongestRun) &&
        b == data[i - pixel_]) {
      std::size_t j = i + 1;
      while (j < end && data[j] == data[j - pixel_]) ++j;
      if (j - i > run) {
        run = j - i;
        kind = 1;
      }
    }
    if (run >= static_cast<std::size_t>(kShortestRun)) {
      tokens_[tokens++] = static_cast<std::uint16_t>(256 + 256 * kind + run - kShortestRun);
      ++counts[kLengths.symbol[run]];
      i += run;
      previous = data[i - 1];
      continue;
    }
    tokens_[tokens++] = static_cast<std::uint16_t>(b);
    ++counts[b];
    previous = b;
    ++i;
  }
  previous_ = previous;
  counts[kEndOfBlock] = 1;

  std::uint8_t lengths[kLiterals];
  std::uint16_t codes[kLiterals];
  BuildLengths(counts, kLiterals, 15, lengths);
  BuildCodes(lengths, kLiterals, codes);
  int literals = kLiterals;
  while (literals > 257 && lengths[literals - 1] == 0) --literals;
  // Distance codes: 0 (distance 1) and the pixel size's (distance code 1 to 3 is distance 2 to
  // 4, without extra bits), one bit each, which keeps the code complete.
  const int distances = pixel_ ? static_cast<int>(pixel_) : 2;
  std::uint8_t distanceLengths[4] = {1, 0, 0, 0};
  distanceLengths[distances - 1] = 1;

  // The code lengths themselves, sent with the code-length code (symbols 0-15, no repeats).
  std::uint32_t lengthCounts[19] = {};
  for (int i = 0; i < literals; ++i) ++lengthCounts[lengths[i]];
  for (int i = 0; i < distances; ++i) ++lengthCounts[distanceLengths[i]];
  std::uint8_t lengthLengths[19];
  std::uint16_t lengthCodes[19];
  BuildLengths(lengthCounts, 19, 7, lengthLengths);
  BuildCodes(lengthLengths, 19, lengthCodes);
  static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  int sent = 19;
  while (sent > 4 && lengthLengths[order[sent - 1]] == 0) --sent;

  Put(last ? 1 : 0, 1);
  Put(2, 2);  // dynamic Huffman codes
  Put(static_cast<std::uint64_t>(literals - 257), 5);
  Put(static_cast<std::uint64_t>(distances - 1), 5);
  Put(static_cast<std::uint64_t>(sent - 4), 4);
  for (int k = 0; k < sent; ++k) Put(lengthLengths[order[k]], 3);
  for (int i = 0; i < literals; ++i) Put(lengthCodes[lengths[i]], lengthLengths[lengths[i]]);
  for (int i = 0; i < distances; ++i)
    Put(lengthCodes[distanceLengths[i]], lengthLengths[distanceLengths[i]]);

  for (std::size_t t = 0; t < tokens; ++t) {
    const unsigned v = tokens_[t];
    if (v < 256) {
      Put(codes[v], lengths[v]);
    } else {
      const unsigned run = (v & 255) + kShortestRun, symbol = kLengths.symbol[run];
      // length code, its extra bits, then the distance code: a 0 bit for 1, a 1 bit for a pixel
      const std::uint64_t distance = v >= 512 ? 1 : 0;
      Put(codes[symbol] | static_cast<std::uint64_t>(run - kLengths.base[run]) << lengths[symbol] |
              distance << (lengths[symbol] + kLengths.extra[run]),
          lengths[symbol] + kLengths.extra[run] + 1);
    }
  }
  Put(codes[kEndOfBlock], lengths[kEndOfBlock]);

  if (last) {
    if (count_ % 8) Put(0, 8 - count_ % 8);
    for (int k = 24; k >= 0; k -= 8) Put((adler_ >> k) & 0xFF, 8);
    while (count_ > 0) {  // whole bytes left in the bit buffer
      out_[used_++] = static_cast<unsigned char>(bits_);
      bits_ >>= 8;
      count_ -= 8;
    }
    count_ = 0;
  }
  if (used_ > 0 && !sink_(context_, out_, used_)) failed_ = true;
  return !failed_;
}
