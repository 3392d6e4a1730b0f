/*
 * Keeps one editor's picture on disk as a header followed by checksummed records. Write decides
 * between Append, which adds one record to the open file, and Rewrite, which builds a new file and
 * renames it over the old one. Both send their bytes through Put and Flush, which share one buffer
 * and a write error that sticks until the next record or file begins. A closed descriptor or a
 * size of -1 makes the next Write start with a whole picture.
 */
#include "platform/services/XANRecoveryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>

#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANPixelImage.h"
#include "platform/services/XANRecoveryChecksum.h"
#include "platform/services/XANRecoveryFormat.h"

namespace {

constexpr std::size_t kBufferSize = 256 * 1024;
// Each write to the disk is at most this long (a kill between two leaves a torn record, which
// the reader leaves out).
constexpr std::size_t kChunk = 64 * 1024;

using Format = XANRecoveryFormat;

// The rectangle clipped to the picture; false when nothing is left.
bool Clip(const XANPixelImage& picture, int& x0, int& y0, int& x1, int& y1) {
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > picture.GetWidth()) x1 = picture.GetWidth();
  if (y1 > picture.GetHeight()) y1 = picture.GetHeight();
  // A rectangle wholly outside ends up reversed: in a picture 100 wide, x from 120 to 150 becomes
  // 120 to 100, and the test fails.
  return x0 < x1 && y0 < y1;
}

}  // namespace

XANRecoveryFile::XANRecoveryFile(std::string path, std::string editedPath)
    : path_(std::move(path)), editedPath_(std::move(editedPath)) {}

XANRecoveryFile::~XANRecoveryFile() {
  Close();
  delete[] buffer_;
}

void XANRecoveryFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool XANRecoveryFile::Fail(const std::string& what, int error) {
  error_ = what + (error ? std::string(": ") + std::strerror(error) : std::string());
  return false;
}

// Empties the buffer in pieces of at most kChunk. The count is zeroed first, so after a failure
// the unwritten bytes are dropped and cannot slip into a later record.
bool XANRecoveryFile::Flush() {
  const unsigned char* at = buffer_;
  std::size_t left = buffered_;
  buffered_ = 0;
  while (left > 0 && writeError_ == 0) {
    if (XANFaultInjector::ShouldFail("XANRecoveryWrite")) {
      writeError_ = EIO;
      break;
    }
    const ssize_t n = ::write(fd_, at, left < kChunk ? left : kChunk);
    // Interrupted by a signal before anything was written: the same piece is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so a full disk is reported in its place.
      writeError_ = n < 0 ? errno : ENOSPC;
      break;
    }
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  return writeError_ == 0;
}

// The buffer is allocated at the first use and kept until the destructor. After an error each
// further Put does nothing, which lets Append ignore the single results and test writeError_ once
// at the end.
bool XANRecoveryFile::Put(const void* data, std::size_t size) {
  if (writeError_) return false;
  if (!buffer_) {
    buffer_ = new (std::nothrow) unsigned char[kBufferSize];
    if (!buffer_) {
      writeError_ = ENOMEM;
      return false;
    }
  }
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (buffered_ + size <= kBufferSize) {
    std::memcpy(buffer_ + buffered_, bytes, size);
    buffered_ += size;
    return true;
  }
  // What is already buffered must reach the disk first, or the bytes would land out of order.
  if (!Flush()) return false;
  if (size <= kBufferSize) {
    std::memcpy(buffer_, bytes, size);
    buffered_ = size;
    return true;
  }
  // A long run (whole rows of a picture) goes to the disk straight from the picture.
  const unsigned char* saved = buffer_;
  // Flush only reads through buffer_, so it can point at the caller's bytes for this one call. The
  // own buffer must be put back afterwards, as the destructor deletes it.
  buffer_ = const_cast<unsigned char*>(bytes);
  buffered_ = size;
  const bool ok = Flush();
  buffer_ = const_cast<unsigned char*>(saved);
  return ok;
}

// Adds one record; the caller has already clipped the rectangle. A rectangle 10 wide and 2 high
// has 28 + 80 = 108 payload bytes and, with the 16 of the record head, takes 124 in the file.
bool XANRecoveryFile::Append(const XANPixelImage& picture, std::uint32_t kind, int x0, int y0,
                             int x1, int y1) {
  std::size_t rowBytes = 0;
  const unsigned char* rows = picture.GetRowsToRead(rowBytes);
  if (!rows) return Fail("the picture has no pixels", 0);
  const std::size_t lineBytes = static_cast<std::size_t>(x1 - x0) * 4;
  const std::uint64_t payload =
      Format::kPayloadHead + lineBytes * static_cast<std::size_t>(y1 - y0);
  unsigned char head[Format::kRecordHead + Format::kPayloadHead];
  Format::Put64(head, payload);
  unsigned char* p = head + Format::kRecordHead;
  Format::Put32(p, kind);
  const int numbers[] = {picture.GetWidth(), picture.GetHeight(), x0, y0, x1, y1};
  for (int i = 0; i < 6; ++i) Format::Put32(p + 4 + 4 * i, static_cast<std::uint32_t>(numbers[i]));

  // The checksum first (one pass over the pixels in memory), then the bytes.
  const unsigned char* first = rows + static_cast<std::size_t>(y0) * rowBytes + x0 * 4u;
  // True only when the rectangle's lines fill the rows without a gap, so that they can be summed
  // and written as one run.
  const bool contiguous = lineBytes == rowBytes;
  XANRecoveryChecksum sum;
  // The checksum's own field, bytes 8 to 15, is left out; it is filled in below.
  sum.Add(head, 8);
  sum.Add(p, Format::kPayloadHead);
  if (contiguous) {
    sum.Add(first, lineBytes * static_cast<std::size_t>(y1 - y0));
  } else {
    for (int y = y0; y < y1; ++y) sum.Add(first + (y - y0) * rowBytes, lineBytes);
  }
  Format::Put64(head + 8, sum.Value());

  writeError_ = 0;
  Put(head, sizeof head);
  if (contiguous) {
    Put(first, lineBytes * static_cast<std::size_t>(y1 - y0));
  } else {
    for (int y = y0; y < y1; ++y) Put(first + (y - y0) * rowBytes, lineBytes);
  }
  // Nothing of a record may stay in the buffer: size_ must count bytes already handed to the
  // system.
  Flush();
  if (writeError_) return Fail("cannot write " + path_, writeError_);
  size_ += static_cast<long long>(Format::kRecordHead + payload);
  return true;
}

// The old file stays untouched under its name until the rename, so a failure here does not lose
// it.
bool XANRecoveryFile::Rewrite(const XANPixelImage& picture) {
  Close();
  std::string temporary = path_ + ".XXXXXX";
  // Replaces the X's in the string by the name it made. The file is in the same folder as path_,
  // so the rename stays within one file system.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return Fail("cannot create a file in the recovery folder", errno);
  fd_ = fd;
  size_ = 0;
  writeError_ = 0;
  buffered_ = 0;

  const std::size_t pathLength =
      editedPath_.size() < Format::kMaxPath ? editedPath_.size() : Format::kMaxPath;
  unsigned char fixed[Format::kFixedHeader];
  std::memcpy(fixed, Format::kMagic, 8);
  Format::Put32(fixed + 8, Format::kVersion);
  Format::Put32(fixed + 12, static_cast<std::uint32_t>(pathLength));
  Format::Put64(fixed + 16, static_cast<std::uint64_t>(std::time(nullptr)));
  XANRecoveryChecksum sum;
  sum.Add(fixed, sizeof fixed);
  sum.Add(editedPath_.data(), pathLength);
  unsigned char check[8];
  Format::Put64(check, sum.Value());
  Put(fixed, sizeof fixed);
  Put(editedPath_.data(), pathLength);
  Put(check, sizeof check);
  size_ = static_cast<long long>(sizeof fixed) + static_cast<long long>(pathLength) +
          static_cast<long long>(sizeof check);

  const bool ok = Append(picture, Format::kWhole, 0, 0, picture.GetWidth(), picture.GetHeight());
  // Once complete, the file takes the place of the old one. No sync at every step: the file
  // guards against the program dying; the system orders a rename over a file after its data.
  if (!ok || ::rename(temporary.c_str(), path_.c_str()) != 0) {
    // Saved at once, because closing and unlinking may change errno.
    const int error = errno;
    Close();
    ::unlink(temporary.c_str());
    size_ = 0;
    width_ = height_ = -1;
    // When Append failed, it has already set the reason.
    return ok ? Fail("cannot write " + path_, error) : false;
  }
  // The descriptor stays open and follows the file to its new name, so later steps append to
  // path_.
  width_ = picture.GetWidth();
  height_ = picture.GetHeight();
  sinceWhole_ = 0;
  return true;
}

bool XANRecoveryFile::Write(const XANPixelImage& picture, int x0, int y0, int x1, int y1) {
  if (picture.GetFormat() != XANPixelImage::kRGBA) return Fail("the picture is not RGBA", 0);
  const bool resized = picture.GetWidth() != width_ || picture.GetHeight() != height_;
  if (fd_ < 0 || resized) return Rewrite(picture);
  if (!Clip(picture, x0, y0, x1, y1)) return true;  // nothing changed
  const long long pictureBytes = static_cast<long long>(width_) * height_ * 4;
  const long long bytes = static_cast<long long>(x1 - x0) * (y1 - y0) * 4;
  // A 100 × 100 picture has 40000 bytes, so the limit is 80000: four steps of 100 × 50 (20000
  // each) are appended, and the fifth rewrites the file.
  if (sinceWhole_ + bytes > kCompactFactor * pictureBytes) return Rewrite(picture);
  const bool whole = x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_;
  const long long before = size_;
  if (!Append(picture, whole ? Format::kWhole : Format::kRectangle, x0, y0, x1, y1)) {
    // The file keeps its complete records only; the next step starts it afresh.
    if (::ftruncate(fd_, before) != 0) { /* Rewrite replaces it anyway */
    }
    size_ = before;
    Close();
    width_ = height_ = -1;
    return false;
  }
  sinceWhole_ += bytes;
  return true;
}

// With the descriptor closed, the next Write goes to Rewrite whatever rectangle it is given.
void XANRecoveryFile::Remove() {
  Close();
  ::unlink(path_.c_str());
  size_ = 0;
  sinceWhole_ = 0;
  width_ = height_ = -1;
}
