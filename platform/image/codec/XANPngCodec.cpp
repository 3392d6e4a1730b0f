#include "platform/image/codec/XANPngCodec.h"

#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/image/XANPixelImage.h"
#include "platform/image/codec/XANAtomicFileWriter.h"
#include "platform/image/codec/XANDeflateWriter.h"
#include "platform/image/codec/XANImageCodecStatus.h"
#include "platform/image/codec/XANPagePrefault.h"
#include "platform/image/codec/XANPngDirectReader.h"

namespace {

constexpr const char* kEndsEarly = "the file ends early";
constexpr const char* kDamaged = "the PNG data is damaged";
constexpr const char* kNoMemory = "there is not enough memory for the picture";
// The last chunk of a whole file: length 0, "IEND", its CRC.
constexpr unsigned char kIend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

// The bytes libpng reads: a whole file in memory, or a file read a buffer at a time (no copy of
// the whole file is made: for a large picture its pages cost more than reading it).
struct Source {
  const unsigned char* data;            // the file in memory, or the buffer
  std::size_t size, pos;                // of data
  XANPagePrefault* prefault = nullptr;  // told how far the rows are, while they are read
  std::size_t rowBytes = 0;
  int fd = -1;           // the file read a buffer at a time, or -1
  std::size_t left = 0;  // its bytes not yet in the buffer
  unsigned char* buffer = nullptr;
  std::size_t capacity = 0;
};

// A buffer more of the file; false with the status told why when there is none.
bool Refill(Source& s, XANImageCodecStatus& status) {
  if (s.fd < 0 || s.left == 0) {
    status.Explain(kEndsEarly);
    return false;
  }
  for (;;) {
    const ssize_t n = ::read(s.fd, s.buffer, s.left < s.capacity ? s.left : s.capacity);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      status.FailPlain(XANImageCodecStatus::PlainError(error), "read error: %s",
                       std::strerror(error));
      return false;
    }
    if (n == 0) {
      status.FailPlain("the file changed while it was read", "file shrank while being read");
      return false;
    }
    s.data = s.buffer;
    s.size = static_cast<std::size_t>(n);
    s.pos = 0;
    s.left -= s.size;
    return true;
  }
}

void ReadFromSource(png_structp png, png_bytep out, png_size_t n) {
  Source* s = static_cast<Source*>(png_get_io_ptr(png));
  while (n > 0) {
    if (s->pos == s->size &&
        !Refill(*s, *static_cast<XANImageCodecStatus*>(png_get_error_ptr(png)))) {
      png_error(png, "PNG file truncated");
    }
    const std::size_t take = std::min(n, s->size - s->pos);
    std::memcpy(out, s->data + s->pos, take);
    s->pos += take;
    out += take;
    n -= take;
  }
}

// libpng's errors: the first message is kept and control returns to the setjmp of the caller.
void OnError(png_structp png, png_const_charp message) {
  static_cast<XANImageCodecStatus*>(png_get_error_ptr(png))->Fail("PNG: %s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // ancillary trouble is not worth a line

// libpng allocates an ancillary chunk's buffer from the length the file declares before it
// reads the data, so a chunk claiming more bytes than the file holds is refused up front (the
// file is truncated: libpng would refuse it anyway, after the allocation).
// at(offset, out, n) gives the file's n bytes from offset (false when it cannot).
template <typename At>
bool ChunksFit(std::size_t size, XANImageCodecStatus& status, const At& at) {
  std::size_t pos = 8;
  unsigned char head[8];
  while (size >= pos && size - pos >= 8) {
    if (!at(pos, head, 8)) return status.FailPlain(kEndsEarly, "PNG chunk header unreadable");
    const std::size_t length = static_cast<std::size_t>(head[0]) << 24 |
                               static_cast<std::size_t>(head[1]) << 16 |
                               static_cast<std::size_t>(head[2]) << 8 | head[3];
    if (length > size - pos - 8 || size - pos - 8 - length < 4) {
      // A file that still ends in its IEND chunk is whole: the length itself is damaged.
      unsigned char end[12];
      const bool whole = size >= 12 && at(size - 12, end, 12) && std::memcmp(end, kIend, 12) == 0;
      return status.FailPlain(whole ? kDamaged : kEndsEarly,
                              "PNG chunk of %zu bytes at offset %zu does not fit in the file",
                              length, pos);
    }
    if (std::memcmp(head + 4, "IEND", 4) == 0) break;
    pos += 12 + length;
  }
  return true;
}

bool ChunksFitInData(const unsigned char* data, std::size_t size, XANImageCodecStatus& status) {
  return ChunksFit(size, status, [data](std::size_t at, unsigned char* out, std::size_t n) {
    std::memcpy(out, data + at, n);
    return true;
  });
}

// The chunk headers of an open file, read where they are (the file offset does not move).
bool ChunksFitInFile(int fd, std::size_t size, XANImageCodecStatus& status) {
  return ChunksFit(size, status, [fd](std::size_t at, unsigned char* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
      const ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(at + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  });
}

// What libpng does between one setjmp and its end lives in one function each, with the values
// that a longjmp must see held in volatile variables.

// The header read and checked, and the picture allocated (uncleared: every row is written).
XANPixelImage* ReadHeader(png_structp png, png_infop info, XANImageCodecStatus& status) {
  XANPixelImage* volatile image = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    if (image) image->Release();
    return nullptr;
  }
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);  // the picture budget decides
  // Ancillary chunks (text, profiles) are not pixels: a decompression bomb in one must not
  // allocate at will.
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, type = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
  const unsigned long long bytes = static_cast<unsigned long long>(width) * height * 4;
  if (bytes > XANPixelImage::GetMemoryBudget()) {
    status.TooBig(width, height);
    return nullptr;
  }
  const bool tRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_scale_16(png);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !tRNS) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
    status.Fail("PNG: unexpected row layout");
    return nullptr;
  }
  image = XANPixelImage::CreateUncleared(static_cast<int>(width), static_cast<int>(height),
                                         XANPixelImage::kRGBA);
  if (!image) status.FailPlain(kNoMemory, "cannot allocate a %u x %u picture", width, height);
  return image;
}

// The rows into the picture, bottom row first in memory; false when libpng gave up.
bool ReadRows(png_structp png, XANPixelImage* image, XANImageCodecStatus& status) {
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    std::free(rows);
    return false;
  }
  const png_uint_32 height = static_cast<png_uint_32>(image->GetHeight());
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * (height ? height : 1)));
  if (!rows) {
    status.Fail("out of memory");
    return false;
  }
  unsigned char* pixels = image->GetPixelsToModify();
  const std::size_t stride = static_cast<std::size_t>(image->GetWidth()) * 4;
  for (png_uint_32 i = 0; i < height; ++i)
    rows[i] = pixels + (height - 1 - i) * stride;  // file rows run down
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  std::free(rows);
  return true;
}

// After each row read: rows done counts from the top, the last row in memory.
void OnRow(png_structp png, png_uint_32 rowsDone, int) {
  const Source* s = static_cast<Source*>(png_get_io_ptr(png));
  if (s->prefault) s->prefault->Reached(rowsDone * s->rowBytes);
}

XANPixelImage* Decode(png_structp png, png_infop info, XANImageCodecStatus& status) {
  XANPixelImage* image = ReadHeader(png, info, status);
  if (!image) return nullptr;
  bool read;
  {
    // The rows fill the picture from the end of its memory on. An interlaced file writes all of
    // it in its first pass and takes its pages as it goes.
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    XANPagePrefault prefault(interlaced ? nullptr : image->GetPixelsToModify(),
                             image->GetByteCount(), true);
    Source* source = static_cast<Source*>(png_get_io_ptr(png));
    source->prefault = &prefault;
    source->rowBytes = static_cast<std::size_t>(image->GetWidth()) * 4;
    png_set_read_status_fn(png, OnRow);
    read = ReadRows(png, image, status);
    png_set_read_status_fn(png, nullptr);
    source->prefault = nullptr;
  }
  if (read) return image;
  image->Release();
  return nullptr;
}

void PutBigEndian(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

// One chunk: length, type, data and the crc32 of type and data.
bool WriteChunk(XANAtomicFileWriter& out, const char* type, const unsigned char* data,
                std::size_t size) {
  unsigned char head[8], tail[4];
  PutBigEndian(head, static_cast<std::uint32_t>(size));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0L, head + 4, 4);
  if (size) crc = crc32(crc, data, static_cast<uInt>(size));
  PutBigEndian(tail, static_cast<std::uint32_t>(crc));
  return out.Write(head, 8) && (size == 0 || out.Write(data, size)) && out.Write(tail, 4);
}

// Each compressed block becomes one IDAT chunk.
bool WriteImageData(void* context, const unsigned char* data, std::size_t size) {
  return WriteChunk(*static_cast<XANAtomicFileWriter*>(context), "IDAT", data, size);
}

// 8-bit RGB (every alpha 255) or RGBA, top row first, every row filtered by the row above: one
// cheap filter that turns smooth areas into small values and plain ones into runs of zeros,
// compressed a block of rows at a time with codes fitted to the block.
int Encode(const XANPixelImage* rgba, XANAtomicFileWriter& out, XANImageCodecStatus& status) {
  const int w = rgba->GetWidth(), h = rgba->GetHeight();
  const unsigned char* pixels = rgba->GetPixelsToRead();
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  bool opaque = true;
  for (std::size_t i = 3; opaque && i < stride * h; i += 4) opaque = pixels[i] == 255;
  const std::size_t channels = opaque ? 3 : 4, row = 1 + static_cast<std::size_t>(w) * channels;

  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char header[13];
  PutBigEndian(header, static_cast<std::uint32_t>(w));
  PutBigEndian(header + 4, static_cast<std::uint32_t>(h));
  header[8] = 8;                             // bits a sample
  header[9] = opaque ? 2 : 6;                // RGB or RGBA
  header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, not interlaced
  if (!out.Write(kSignature, 8) || !WriteChunk(out, "IHDR", header, sizeof header)) return -3;

  // Blocks of about 128 KiB of rows: small enough for the codes to follow the picture, large
  // enough that the code tables cost nothing.
  const std::size_t rowsPerBlock = std::max<std::size_t>(1, (128u << 10) / row);
  unsigned char* block =
      static_cast<unsigned char*>(std::malloc(row * std::min<std::size_t>(rowsPerBlock, h)));
  XANDeflateWriter* deflate =
      new (std::nothrow) XANDeflateWriter(WriteImageData, &out, static_cast<int>(channels));
  if (!block || !deflate) {
    std::free(block);
    delete deflate;
    status.Fail("out of memory");
    return -5;
  }
  bool ok = true;
  for (int first = 0; ok && first < h;) {
    const int count =
        static_cast<int>(std::min<std::size_t>(rowsPerBlock, static_cast<std::size_t>(h - first)));
    unsigned char* d = block;
    for (int i = first; i < first + count; ++i) {
      const unsigned char* cur =
          pixels + static_cast<std::size_t>(h - 1 - i) * stride;  // file row i
      const unsigned char* above = i > 0 ? cur + stride : nullptr;
      *d++ = 2;  // filter: the row above
      if (!above) {
        if (channels == 4) {
          std::memcpy(d, cur, stride);
          d += stride;
        } else {
          for (int x = 0; x < w; ++x, d += 3, cur += 4) std::memcpy(d, cur, 3);
        }
      } else if (channels == 4) {
        for (std::size_t k = 0; k < stride; ++k)
          d[k] = static_cast<unsigned char>(cur[k] - above[k]);
        d += stride;
      } else {
        for (int x = 0; x < w; ++x, d += 3, cur += 4, above += 4) {
          d[0] = static_cast<unsigned char>(cur[0] - above[0]);
          d[1] = static_cast<unsigned char>(cur[1] - above[1]);
          d[2] = static_cast<unsigned char>(cur[2] - above[2]);
        }
      }
    }
    first += count;
    ok = deflate->Block(block, static_cast<std::size_t>(d - block), first >= h);
  }
  const bool outOfMemory = deflate->OutOfMemory();
  delete deflate;
  std::free(block);
  if (ok) ok = WriteChunk(out, "IEND", nullptr, 0);
  if (ok) return 0;
  if (out.Failed()) return -3;
  if (outOfMemory) status.Fail("out of memory");
  return -5;
}

// libpng over source, once chunksFit() has found the chunk headers in the file.
template <typename ChunksFit>
XANPixelImage* ReadThrough(Source& source, XANImageCodecStatus& status,
                           const ChunksFit& chunksFit) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &status, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    status.Fail("out of memory");
    return nullptr;
  }
  XANPixelImage* image = nullptr;
  if (chunksFit()) {
    png_set_read_fn(png, &source, ReadFromSource);
    image = Decode(png, info, status);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

}  // namespace

bool XANPngCodec::HasSignature(const unsigned char* data, std::size_t size) {
  return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

XANPixelImage* XANPngCodec::Read(const unsigned char* data, std::size_t size,
                                 XANImageCodecStatus& status) {
  if (XANPixelImage* direct = XANPngDirectReader::Read(data, size)) return direct;
  return ReadWithLibpng(data, size, status);
}

XANPixelImage* XANPngCodec::ReadWithLibpng(const unsigned char* data, std::size_t size,
                                           XANImageCodecStatus& status) {
  Source source{data, size, 0};
  return ReadThrough(source, status, [&] { return ChunksFitInData(data, size, status); });
}

XANPixelImage* XANPngCodec::ReadFile(int fd, std::size_t size, XANImageCodecStatus& status) {
  if (XANPixelImage* direct = XANPngDirectReader::ReadFile(fd, size)) return direct;
  constexpr std::size_t kBuffer = 256 << 10;
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[kBuffer]);
  if (!buffer) {
    status.Fail("out of memory");
    return nullptr;
  }
  Source source{buffer.get(), 0, 0};
  source.fd = fd;
  source.left = size;
  source.buffer = buffer.get();
  source.capacity = kBuffer;
  return ReadThrough(source, status, [&] { return ChunksFitInFile(fd, size, status); });
}

int XANPngCodec::Write(const XANPixelImage* rgba, XANAtomicFileWriter& out,
                       XANImageCodecStatus& status) {
  return Encode(rgba, out, status);
}
