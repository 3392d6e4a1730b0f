#include "platform/image/codec/XANPngDirectReader.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "platform/image/XANPixelImage.h"
#include "platform/image/codec/XANPagePrefault.h"

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kFileBuffer = std::size_t{256} << 10;
constexpr std::size_t kRowsBuffer = std::size_t{256} << 10;  // inflated rows unfiltered at once
constexpr std::uint32_t kLengthMax = 0x7FFFFFFFu;
constexpr std::size_t kPadding = 16;  // readable bytes after the rows, for whole-word loads

std::uint32_t BigEndian(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

// The file's bytes in order: in place from memory, or a buffer at a time from a file.
class Input {
 public:
  Input(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  Input(int fd, std::size_t size, unsigned char* buffer)
      : fd_(fd), fileLeft_(size), buffer_(buffer) {}

  // Up to most of the next bytes, in place; 0 at the end of the file or on a read error.
  std::size_t Next(const unsigned char*& at, std::size_t most) {
    if (pos_ == size_ && !Fill()) return 0;
    const std::size_t n = std::min(most, size_ - pos_);
    at = data_ + pos_;
    pos_ += n;
    return n;
  }
  // The next n bytes copied to out; false when the file has fewer.
  bool Read(unsigned char* out, std::size_t n) {
    while (n > 0) {
      const unsigned char* at = nullptr;
      const std::size_t got = Next(at, n);
      if (got == 0) return false;
      std::memcpy(out, at, got);
      out += got;
      n -= got;
    }
    return true;
  }
  bool Skip(std::size_t n) {
    while (n > 0) {
      const unsigned char* at = nullptr;
      const std::size_t got = Next(at, n);
      if (got == 0) return false;
      n -= got;
    }
    return true;
  }

 private:
  bool Fill() {
    if (fd_ < 0 || fileLeft_ == 0) return false;
    for (;;) {
      const ssize_t n =
          ::pread(fd_, buffer_, std::min(fileLeft_, kFileBuffer), static_cast<off_t>(fileAt_));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      data_ = buffer_;
      size_ = static_cast<std::size_t>(n);
      pos_ = 0;
      fileAt_ += size_;
      fileLeft_ -= size_;
      return true;
    }
  }

  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0, pos_ = 0;
  int fd_ = -1;
  std::size_t fileLeft_ = 0, fileAt_ = 0;
  unsigned char* buffer_ = nullptr;
};

struct ChunkHead {
  std::uint32_t length;
  unsigned char type[4];
  bool Is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
  bool Critical() const { return (type[0] & 0x20) == 0; }
};

// The next chunk's length and type; false at the end of the file or for a chunk libpng
// refuses whatever it is (a length over 2^31 - 1, a type that is not four letters).
bool ReadHead(Input& in, ChunkHead& head) {
  unsigned char bytes[8];
  if (!in.Read(bytes, 8)) return false;
  head.length = BigEndian(bytes);
  std::memcpy(head.type, bytes + 4, 4);
  if (head.length > kLengthMax) return false;
  for (unsigned char c : head.type) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// A chunk's data is skipped: an ancillary chunk that libpng would keep does not change the
// pixels here (only tRNS does, and a file with one goes to libpng).
bool SkipAncillary(Input& in, const ChunkHead& head) {
  if (head.Critical() || head.Is("tRNS") || head.length > XANPngDirectReader::kAncillaryMax) {
    return false;
  }
  return in.Skip(std::size_t{head.length} + 4);
}

// The chunk's CRC against the one computed over its type and data.
bool CrcMatches(Input& in, std::uint32_t crc) {
  unsigned char stored[4];
  return in.Read(stored, 4) && BigEndian(stored) == crc;
}

// --- unfiltering: each row against the row above it (zeros above the first), B bytes a pixel

#if defined(__SSE2__)
// Average and Paeth depend on the pixel to the left, so they go a pixel at a time; the
// channels of a pixel go side by side in 16-bit lanes (a byte at a time Paeth costs several
// times the inflate). n is a whole number of B-byte pixels.
// Four bytes, whatever B: the rows have a byte more after them (kPadding). A load of
// three would go through memory and wait for the store before it.
inline __m128i LoadPixel(const unsigned char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(word)), _mm_setzero_si128());
}

template <int B>
void StorePixel(unsigned char* p, __m128i lanes) {
  const std::uint32_t word =
      static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes)));
  if constexpr (B == 4) {
    std::memcpy(p, &word, 4);
  } else {
    const auto low = static_cast<std::uint16_t>(word);
    std::memcpy(p, &low, 2);
    p[2] = static_cast<unsigned char>(word >> 16);
  }
}

template <int B>
void AverageByPixel(unsigned char* __restrict row, const unsigned char* __restrict prior,
                    std::size_t n) {
  const __m128i bytes = _mm_set1_epi16(0xFF);
  __m128i a = _mm_setzero_si128();
  for (std::size_t i = 0; i < n; i += B) {
    const __m128i sum = _mm_add_epi16(a, LoadPixel(prior + i));
    a = _mm_and_si128(_mm_add_epi16(LoadPixel(row + i), _mm_srli_epi16(sum, 1)), bytes);
    StorePixel<B>(row + i, a);
  }
}

template <int B>
void PaethByPixel(unsigned char* __restrict row, const unsigned char* __restrict prior,
                  std::size_t n) {
  const __m128i bytes = _mm_set1_epi16(0xFF), zero = _mm_setzero_si128();
  auto abs16 = [zero](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
  __m128i a = zero, c = zero;  // left and upper left: zeros before the first pixel
  for (std::size_t i = 0; i < n; i += B) {
    const __m128i b = LoadPixel(prior + i);
    const __m128i towardsB = _mm_sub_epi16(b, c), towardsA = _mm_sub_epi16(a, c);
    const __m128i pa = abs16(towardsB), pb = abs16(towardsA);
    const __m128i pc = abs16(_mm_add_epi16(towardsB, towardsA));
    const __m128i least = _mm_min_epi16(pa, _mm_min_epi16(pb, pc));
    // a where pa is the least, else b where pb is, else c: the format's order of ties.
    const __m128i takeA = _mm_cmpeq_epi16(least, pa);
    const __m128i takeB = _mm_andnot_si128(takeA, _mm_cmpeq_epi16(least, pb));
    const __m128i takeC = _mm_andnot_si128(_mm_or_si128(takeA, takeB), _mm_set1_epi16(-1));
    const __m128i predicted = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(takeA, a), _mm_and_si128(takeB, b)), _mm_and_si128(takeC, c));
    a = _mm_and_si128(_mm_add_epi16(LoadPixel(row + i), predicted), bytes);
    StorePixel<B>(row + i, a);
    c = b;
  }
}
#endif

template <int B>
void Unfilter(unsigned char filter, unsigned char* __restrict row,
              const unsigned char* __restrict prior, std::size_t n) {
#if defined(__SSE2__)
  if constexpr (B >= 3) {
    if (filter == 3) return AverageByPixel<B>(row, prior, n);
    if (filter == 4) return PaethByPixel<B>(row, prior, n);
  }
#endif
  switch (filter) {
    case 1:  // Sub
      for (std::size_t i = B; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - B]);
      break;
    case 2:  // Up
      for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + prior[i]);
      break;
    case 3:  // Average
      for (std::size_t i = 0; i < B && i < n; ++i)
        row[i] = static_cast<unsigned char>(row[i] + (prior[i] >> 1));
      for (std::size_t i = B; i < n; ++i)
        row[i] = static_cast<unsigned char>(row[i] + ((row[i - B] + prior[i]) >> 1));
      break;
    case 4:  // Paeth
      for (std::size_t i = 0; i < B && i < n; ++i)
        row[i] = static_cast<unsigned char>(row[i] + prior[i]);
      for (std::size_t i = B; i < n; ++i) {
        const int a = row[i - B], b = prior[i], c = prior[i - B];
        const int pa = b > c ? b - c : c - b;
        const int pb = a > c ? a - c : c - a;
        const int pc = a + b - 2 * c > 0 ? a + b - 2 * c : 2 * c - a - b;
        const int predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        row[i] = static_cast<unsigned char>(row[i] + predicted);
      }
      break;
    default:  // None
      break;
  }
}

// One unfiltered row of width pixels to RGBA, as libpng expands it: grey g to (g, g, g), an
// absent alpha to 255.
template <int B>
void ToRgba(const unsigned char* __restrict from, unsigned char* __restrict to, std::size_t width) {
  if constexpr (B == 4) {
    std::memcpy(to, from, width * 4);
    return;
  }
  std::size_t x = 0;
  if constexpr (B == 3 && std::endian::native == std::endian::little) {
    // Four pixels from three words, with far fewer operations than a byte at a time.
    for (; x + 4 <= width; x += 4, from += 12, to += 16) {
      std::uint32_t in[3], out[4];
      std::memcpy(in, from, 12);
      out[0] = in[0] | 0xFF000000u;
      out[1] = in[0] >> 24 | in[1] << 8 | 0xFF000000u;
      out[2] = in[1] >> 16 | in[2] << 16 | 0xFF000000u;
      out[3] = in[2] >> 8 | 0xFF000000u;
      std::memcpy(to, out, 16);
    }
  }
  for (; x < width; ++x, from += B, to += 4) {
    to[0] = from[0];
    to[1] = from[B < 3 ? 0 : 1];
    to[2] = from[B < 3 ? 0 : 2];
    to[3] = B == 2 ? from[1] : 255;
  }
}

using RowsFn = bool (*)(unsigned char* rows, std::size_t count, std::size_t rowBytes,
                        const unsigned char* prior, unsigned char* picture, std::size_t width);

// count inflated rows (filter byte and data) unfiltered in place, each against the one before
// (prior for the first), and written to the picture downwards from picture (a row's stride
// back each time: the file's rows run down, the picture's up). False at a filter the format
// does not have.
template <int B>
bool Rows(unsigned char* rows, std::size_t count, std::size_t rowBytes, const unsigned char* prior,
          unsigned char* picture, std::size_t width) {
  const std::size_t data = rowBytes - 1, stride = width * 4;
  for (std::size_t r = 0; r < count; ++r) {
    unsigned char* row = rows + r * rowBytes;
    if (row[0] > 4) return false;
    Unfilter<B>(row[0], row + 1, prior, data);
    ToRgba<B>(row + 1, picture - r * stride, width);
    prior = row + 1;
  }
  return true;
}

RowsFn RowsFor(int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1:
      return &Rows<1>;
    case 2:
      return &Rows<2>;
    case 3:
      return &Rows<3>;
    default:
      return &Rows<4>;
  }
}

struct Header {
  std::uint32_t width = 0, height = 0;
  int bytesPerPixel = 0;
};

// The signature and IHDR: false unless it is a picture read here, within the budget.
bool ReadHeader(Input& in, Header& header) {
  unsigned char signature[8];
  if (!in.Read(signature, 8) || std::memcmp(signature, kSignature, 8) != 0) return false;
  ChunkHead head;
  if (!ReadHead(in, head) || !head.Is("IHDR") || head.length != 13) return false;
  unsigned char ihdr[17];
  std::memcpy(ihdr, head.type, 4);
  if (!in.Read(ihdr + 4, 13) || !CrcMatches(in, crc32_gzip_refl(0, ihdr, 17))) return false;
  const unsigned char* f = ihdr + 4;
  header.width = BigEndian(f);
  header.height = BigEndian(f + 4);
  const int depth = f[8], type = f[9];
  if (header.width == 0 || header.width > kLengthMax || header.height == 0 ||
      header.height > kLengthMax || depth != 8 || f[10] != 0 || f[11] != 0 || f[12] != 0) {
    return false;
  }
  switch (type) {
    case 0:
      header.bytesPerPixel = 1;
      break;
    case 2:
      header.bytesPerPixel = 3;
      break;
    case 4:
      header.bytesPerPixel = 2;
      break;
    case 6:
      header.bytesPerPixel = 4;
      break;
    default:
      return false;  // a palette, or no type at all
  }
  const unsigned long long bytes =
      static_cast<unsigned long long>(header.width) * header.height * 4;
  return bytes <= XANPixelImage::GetMemoryBudget();
}

// The image data: the zlib stream of the IDAT chunks inflated a buffer of rows at a time, each
// buffer unfiltered into the picture.
class ImageData {
 public:
  ImageData(const Header& header, XANPixelImage* picture)
      : width_(header.width),
        height_(header.height),
        rowBytes_(1 + std::size_t{header.width} * static_cast<std::size_t>(header.bytesPerPixel)),
        rows_(RowsFor(header.bytesPerPixel)),
        pixels_(picture->GetPixelsToModify()),
        prefault_(pixels_, picture->GetByteCount(), true) {
    total_ = rowBytes_ * height_;
    capacity_ = std::max<std::size_t>(1, kRowsBuffer / rowBytes_) * rowBytes_;
  }

  bool Allocate() {
    state_.reset(new (std::nothrow) inflate_state);
    buffer_.reset(new (std::nothrow) unsigned char[capacity_ + kPadding]());
    prior_.reset(new (std::nothrow) unsigned char[rowBytes_ - 1 + kPadding]());
    if (!state_ || !buffer_ || !prior_) return false;
    isal_inflate_init(state_.get());
    state_->crc_flag = ISAL_ZLIB;
    return true;
  }

  // libpng refuses an IDAT chunk longer than the image data and what zlib adds to it at
  // worst (5 bytes a row or 32566 bytes, and 6).
  std::size_t ChunkLimit() const {
    const std::size_t perRow = std::min<std::size_t>(rowBytes_, 32566);
    return std::min<std::size_t>(total_ + 6 + 5 * (total_ / perRow + 1), kLengthMax);
  }
  bool Done() const { return finished_ && produced_ == total_; }

  // More of the stream; false when it is not exactly the image data.
  bool Feed(const unsigned char* data, std::size_t size) {
    if (finished_) return size == 0;  // bytes after the end of the stream
    if (zlibHeaderBytes_ < 2) {
      // Only a 32 KiB window without a preset dictionary, as libpng's zlib takes it: a stream
      // with a smaller window may reach further back than it says, which zlib refuses.
      for (std::size_t i = 0; i < size && zlibHeaderBytes_ < 2; ++i)
        zlibHeader_[zlibHeaderBytes_++] = data[i];
      const unsigned cmf = zlibHeader_[0], flags = zlibHeader_[1];
      if (cmf != 0x78) return false;
      if (zlibHeaderBytes_ == 2 && ((cmf << 8 | flags) % 31 != 0 || (flags & 0x20) != 0)) {
        return false;
      }
    }
    inflate_state& s = *state_;
    s.next_in = const_cast<unsigned char*>(data);
    s.avail_in = static_cast<std::uint32_t>(size);
    for (;;) {
      const std::size_t want = std::min(capacity_ - filled_, total_ - produced_);
      unsigned char spare[64];
      // Once every row is out, only the end of the stream may follow: any byte more is too many.
      s.next_out = want ? buffer_.get() + filled_ : spare;
      s.avail_out = static_cast<std::uint32_t>(want ? want : sizeof spare);
      const std::uint32_t room = s.avail_out, before = s.avail_in;
      const isal_block_state stage = s.block_state;
      if (isal_inflate(&s) != ISAL_DECOMP_OK) return false;
      const std::size_t got = room - s.avail_out;
      if (!want && got) return false;
      filled_ += got;
      produced_ += got;
      if (want && (filled_ == capacity_ || produced_ == total_) && !Flush()) return false;
      if (s.block_state == ISAL_BLOCK_FINISH) {
        finished_ = true;
        return s.avail_in == 0 && produced_ == total_;
      }
      // A call that took the last input may leave the stream's end (its check) to the next.
      if (s.block_state != stage) continue;
      if (s.avail_in == 0 && s.avail_out > 0) return true;  // wants more input
      if (got == 0 && s.avail_in == before) return false;   // no way on
    }
  }

 private:
  // The whole rows in the buffer, into the picture.
  bool Flush() {
    const std::size_t count = filled_ / rowBytes_;
    unsigned char* to = pixels_ + (height_ - 1 - rowsDone_) * width_ * 4;
    if (!rows_(buffer_.get(), count, rowBytes_, prior_.get(), to, width_)) return false;
    std::memcpy(prior_.get(), buffer_.get() + (count - 1) * rowBytes_ + 1, rowBytes_ - 1);
    rowsDone_ += count;
    filled_ = 0;
    prefault_.Reached(rowsDone_ * width_ * 4);
    return true;
  }

  std::size_t width_, height_, rowBytes_;
  RowsFn rows_;
  unsigned char* pixels_;
  XANPagePrefault prefault_;
  std::size_t total_ = 0, capacity_ = 0, filled_ = 0, produced_ = 0, rowsDone_ = 0;
  unsigned char zlibHeader_[2] = {0, 0};
  std::size_t zlibHeaderBytes_ = 0;
  bool finished_ = false;
  std::unique_ptr<inflate_state> state_;
  std::unique_ptr<unsigned char[]> buffer_, prior_;
};

// The IDAT chunks from the first one's head on, then the chunks up to IEND.
bool ReadImageData(Input& in, ChunkHead head, ImageData& image) {
  while (head.Is("IDAT")) {
    if (head.length > image.ChunkLimit()) return false;
    std::uint32_t crc = crc32_gzip_refl(0, head.type, 4);
    for (std::size_t left = head.length; left > 0;) {
      const unsigned char* at = nullptr;
      const std::size_t got = in.Next(at, left);
      if (got == 0) return false;
      crc = crc32_gzip_refl(crc, at, got);
      if (!image.Feed(at, got)) return false;
      left -= got;
    }
    if (!CrcMatches(in, crc) || !ReadHead(in, head)) return false;
  }
  if (!image.Done()) return false;
  for (;;) {
    if (head.Is("IEND"))
      return head.length == 0 && CrcMatches(in, crc32_gzip_refl(0, head.type, 4));
    if (!SkipAncillary(in, head) || !ReadHead(in, head)) return false;
  }
}

XANPixelImage* Decode(Input& in) {
  Header header;
  if (!ReadHeader(in, header)) return nullptr;
  ChunkHead head;
  for (;;) {
    if (!ReadHead(in, head)) return nullptr;
    if (head.Is("IDAT")) break;
    if (!SkipAncillary(in, head)) return nullptr;  // PLTE, tRNS, IEND before the data, ...
  }
  XANPixelImage* picture = XANPixelImage::CreateUncleared(
      static_cast<int>(header.width), static_cast<int>(header.height), XANPixelImage::kRGBA);
  if (!picture) return nullptr;
  bool read = false;
  {
    ImageData image(header, picture);
    read = image.Allocate() && ReadImageData(in, head, image);
  }
  if (read) return picture;
  picture->Release();
  return nullptr;
}

}  // namespace

XANPixelImage* XANPngDirectReader::Read(const unsigned char* data, std::size_t size) {
  Input in(data, size);
  return Decode(in);
}

XANPixelImage* XANPngDirectReader::ReadFile(int fd, std::size_t size) {
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kFileBuffer]);
  if (!buffer) return nullptr;
  Input in(fd, size, buffer.get());
  return Decode(in);
}
