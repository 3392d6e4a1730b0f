/*
 * Rebuilds one picture by replaying records from a file or from memory through the same code.
 * ReadFile and ReadMemory clear the previous result and wrap the input in a Source; Read then
 * checks the header and applies records until ReadRecord reports the end or a refusal. A whole
 * record replaces picture_ and a rectangle is copied into it, so a rectangle needs a whole record
 * before it. Every refusal passes through Refuse, which drops the picture and keeps the reason.
 */
#include "platform/services/XANRecoveryReader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/image/XANPixelImage.h"
#include "platform/services/XANRecoveryChecksum.h"
#include "platform/services/XANRecoveryFormat.h"

using Format = XANRecoveryFormat;

// Bytes from a file or from memory, in order.
class XANRecoveryReader::Source {
 public:
  // The bytes are borrowed, not copied. file_ stays null, which selects the memory branch in the
  // methods below.
  Source(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
  explicit Source(std::FILE* file) : file_(file) {
    struct stat st;
    // If the size cannot be found it counts as 0, so Remaining() gives 0 and a record is taken as
    // cut in its pixels.
    size_ = ::fstat(::fileno(file), &st) == 0 && st.st_size > 0
                ? static_cast<std::size_t>(st.st_size)
                : 0;
  }
  // How many of size bytes were read (fewer at the end).
  std::size_t Read(void* into, std::size_t size) {
    std::size_t got = 0;
    if (file_) {
      got = std::fread(into, 1, size, file_);
    } else {
      // position_ never passes size_ here, so the subtraction cannot wrap: with 10 bytes and
      // position 7, a request for 8 gives 3.
      got = size < size_ - position_ ? size : size_ - position_;
      if (got) std::memcpy(into, data_ + position_, got);
    }
    position_ += got;
    return got;
  }
  // Bytes left (for a file, as its size was at opening).
  std::size_t Remaining() const { return position_ < size_ ? size_ - position_ : 0; }
  // A file is asked by reading one byte and pushing it back, so the next Read still gets it. A
  // read error also answers true; Failed() tells the two apart.
  bool AtEnd() {
    if (!file_) return position_ >= size_;
    const int c = std::fgetc(file_);
    if (c == EOF) return true;
    std::ungetc(c, file_);
    return false;
  }
  bool Failed() const { return file_ && std::ferror(file_); }
  long long Position() const { return static_cast<long long>(position_); }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0, position_ = 0;
  std::FILE* file_ = nullptr;
};

XANRecoveryReader::~XANRecoveryReader() { Clear(); }

void XANRecoveryReader::Clear() {
  if (picture_) picture_->Release();
  picture_ = nullptr;
  editedPath_.clear();
  reason_.clear();
  date_ = goodSize_ = 0;
  steps_ = 0;
}

// Clears picture_, so the destructor no longer releases the picture and a second call gives null.
XANPixelImage* XANRecoveryReader::TakePicture() {
  XANPixelImage* picture = picture_;
  picture_ = nullptr;
  return picture;
}

// The path, date, step count and good size stay as they were, so a caller can still see how far
// the reading came.
XANRecoveryReader::Result XANRecoveryReader::Refuse(Result result, const std::string& reason) {
  if (picture_) picture_->Release();
  picture_ = nullptr;
  result_ = result;
  reason_ = reason;
  return result;
}

XANRecoveryReader::Result XANRecoveryReader::ReadFile(const std::string& path,
                                                      const std::string& expectedPath) {
  Clear();
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return Refuse(Result::Unreadable, std::strerror(errno));
  Source source(file);
  const Result result = Read(source, expectedPath);
  std::fclose(file);
  return result;
}

XANRecoveryReader::Result XANRecoveryReader::ReadMemory(const unsigned char* data, std::size_t size,
                                                        const std::string& expectedPath) {
  Clear();
  // Null data becomes an empty source, which ReadHeader reports as Empty.
  Source source(data, data ? size : 0);
  return Read(source, expectedPath);
}

XANRecoveryReader::Result XANRecoveryReader::Read(Source& source, const std::string& expectedPath) {
  result_ = Result::Empty;
  const Result header = ReadHeader(source, expectedPath);
  // Restored from ReadHeader means only that the header is good; there is no picture yet.
  if (header != Result::Restored) return header;
  goodSize_ = source.Position();
  for (;;) {
    const int record = ReadRecord(source);
    if (record < 0) return result_;
    if (record == 0) break;
    ++steps_;
    // Moves only after a record was applied, so the bytes of a cut last record are not counted.
    goodSize_ = source.Position();
  }
  // ReadRecord returns 0 for a short read whether the file ended or failed, so the error must be
  // ruled out before the picture is accepted.
  if (source.Failed()) return Refuse(Result::Unreadable, "the file cannot be read");
  if (!picture_) return Refuse(Result::Empty, "it holds no change");
  result_ = Result::Restored;
  return result_;
}

XANRecoveryReader::Result XANRecoveryReader::ReadHeader(Source& source,
                                                        const std::string& expectedPath) {
  unsigned char fixed[Format::kFixedHeader];
  const std::size_t got = source.Read(fixed, sizeof fixed);
  // Only the bytes present are compared: 5 bytes that match the start of the magic give Empty, and
  // so does a file of no bytes.
  if (got < sizeof fixed) {
    // Cut short while it was being created, before any step was in it: nothing is lost.
    if (std::memcmp(fixed, Format::kMagic, got < 8 ? got : 8) == 0) {
      return Refuse(Result::Empty, "it holds no change");
    }
    return Refuse(Result::Foreign, "it is not a recovery file");
  }
  if (std::memcmp(fixed, Format::kMagic, 8) != 0) {
    return Refuse(Result::Foreign, "it is not a recovery file");
  }
  const std::uint32_t version = Format::Get32(fixed + 8);
  // Tested before the checksum, so a newer file is reported as Newer even if the rest of its
  // header is laid out differently.
  if (version > Format::kVersion) {
    return Refuse(Result::Newer, "it was written by a newer version of the program");
  }
  if (version == 0) return Refuse(Result::Damaged, "its header is damaged");
  const std::uint32_t pathLength = Format::Get32(fixed + 12);
  // Must come before the read below, which fills a buffer of kMaxPath bytes.
  if (pathLength > Format::kMaxPath) return Refuse(Result::Damaged, "its header is damaged");
  char path[Format::kMaxPath];
  unsigned char check[8];
  if (source.Read(path, pathLength) < pathLength || source.Read(check, 8) < 8) {
    return Refuse(Result::Empty, "it holds no change");
  }
  XANRecoveryChecksum sum;
  sum.Add(fixed, sizeof fixed);
  sum.Add(path, pathLength);
  if (sum.Value() != Format::Get64(check)) {
    return Refuse(Result::Damaged, "its header is damaged");
  }
  // Set before the comparison, so EditedPath() names the other file after a Foreign result.
  editedPath_.assign(path, pathLength);
  date_ = static_cast<long long>(Format::Get64(fixed + 16));
  if (!expectedPath.empty() && editedPath_ != expectedPath) {
    return Refuse(Result::Foreign, "it belongs to another file (" + editedPath_ + ")");
  }
  return Result::Restored;
}

// The pixels go into a separate picture first and reach picture_ only once the checksum fits, so a
// bad or cut record leaves the earlier steps untouched.
int XANRecoveryReader::ReadRecord(Source& source) {
  unsigned char head[Format::kRecordHead + Format::kPayloadHead];
  const std::size_t got = source.Read(head, sizeof head);
  // Nothing more, or a record cut in its head: the program died while writing it.
  if (got < sizeof head) return 0;
  const std::uint64_t payload = Format::Get64(head);
  const unsigned char* p = head + Format::kRecordHead;
  const std::uint32_t kind = Format::Get32(p);
  int n[6];
  // Stored values above the int range turn negative and fail the range tests below.
  for (int i = 0; i < 6; ++i) n[i] = static_cast<int>(Format::Get32(p + 4 + 4 * i));
  const int width = n[0], height = n[1], x0 = n[2], y0 = n[3], x1 = n[4], y1 = n[5];

  // Numbers that no writer makes: refused before anything is allocated.
  auto damaged = [&] {
    Refuse(Result::Damaged, "a record is damaged");
    return -1;
  };
  if (kind != Format::kWhole && kind != Format::kRectangle) return damaged();
  // The right and bottom edges are exclusive: x1 may equal width, and x0 equal to x1 is an empty
  // rectangle, which is refused.
  if (width <= 0 || height <= 0 || x0 < 0 || y0 < 0 || x0 >= x1 || y0 >= y1 || x1 > width ||
      y1 > height) {
    return damaged();
  }
  // Widened to 64 bits before multiplying. A 10 by 5 rectangle has lines of 40 bytes, so its
  // payload must be kPayloadHead + 200.
  const std::uint64_t lineBytes = static_cast<std::uint64_t>(x1 - x0) * 4;
  if (payload != Format::kPayloadHead + lineBytes * static_cast<std::uint64_t>(y1 - y0)) {
    return damaged();
  }
  if (kind == Format::kWhole && (x0 != 0 || y0 != 0 || x1 != width || y1 != height)) {
    return damaged();
  }
  // With equal sizes, the bounds checked above also hold for picture_, so the row copy at the end
  // stays inside it.
  if (kind == Format::kRectangle &&
      (!picture_ || picture_->GetWidth() != width || picture_->GetHeight() != height)) {
    return damaged();
  }
  const std::size_t bytes = static_cast<std::size_t>(lineBytes) * static_cast<std::size_t>(y1 - y0);
  // Compared before Create, so a record that claims more pixels than the file has left causes no
  // allocation.
  if (bytes > source.Remaining()) return 0;  // cut in its pixels
  // Over the budget (or no memory): the picture cannot be shown, the file stays as it is.
  XANPixelImage* target = XANPixelImage::Create(x1 - x0, y1 - y0, XANPixelImage::kRGBA);
  if (!target) {
    Refuse(Result::Unreadable, "its picture is too big for the memory available");
    return -1;
  }
  unsigned char* pixels = target->GetPixelsToModify();
  if (!pixels || source.Read(pixels, bytes) < bytes) {
    target->Release();
    return 0;  // cut in its pixels
  }
  XANRecoveryChecksum sum;
  // Covers the length, the payload head and the pixels, but not the checksum field itself at head
  // + 8.
  sum.Add(head, 8);
  sum.Add(p, Format::kPayloadHead);
  sum.Add(pixels, bytes);
  if (sum.Value() != Format::Get64(head + 8)) {
    target->Release();
    // The last record may have been written in part (the system had not yet put all of its
    // bytes on the disk); one before others is damage.
    if (source.AtEnd()) return 0;
    return damaged();
  }
  if (kind == Format::kWhole) {
    if (picture_) picture_->Release();
    picture_ = target;
    return 1;
  }
  unsigned char* into = picture_->GetPixelsToModify();
  if (!into) {
    target->Release();
    Refuse(Result::Unreadable, "no memory for the picture");
    return -1;
  }
  // Rows are placed by the full picture's width: with width 10, x0 2 and y0 3, the first pixel
  // goes to byte 3 * 40 + 8 = 128.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  for (int y = y0; y < y1; ++y) {
    std::memcpy(into + static_cast<std::size_t>(y) * rowBytes + static_cast<std::size_t>(x0) * 4,
                pixels + static_cast<std::size_t>(y - y0) * lineBytes, lineBytes);
  }
  target->Release();
  return 1;
}
