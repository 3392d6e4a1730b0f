/*
 * Collects output in a 64 KiB buffer and sends it to a hidden temporary file, which takes the
 * target's name only at the end. The calls go in order: Open, then Write and Rewrite as needed,
 * then Commit, or Abort to give up. WriteToDisk and Rewrite are the two places that put bytes in
 * the file. The first failure sets failed_, after which further writes are refused, and its reason
 * goes to the status object passed to Open, which must therefore outlive the writing.
 */
#include "platform/image/codec/XANAtomicFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/base/XANFaultInjector.h"

namespace {
// Shared by all writers in the process; a negative value means no limit.
long long gFailAfterBytes = -1;
}

void XANAtomicFileWriter::SetFailAfterBytes(long long bytes) { gFailAfterBytes = bytes; }

// After a successful Commit both fd_ and temporary_ are already clear, so Abort removes nothing
// here and only the buffer is left to free.
XANAtomicFileWriter::~XANAtomicFileWriter() {
  Abort();
  std::free(buffer_);
}

int XANAtomicFileWriter::Open(const char* path, XANImageCodecStatus& status) {
  status_ = &status;
  if (!path || !*path) {
    status.Fail("no file name");
    return -2;
  }
  target_ = path;
  const std::string::size_type slash = target_.rfind('/');
  // The folder keeps its slash: "/tmp/a.bmp" gives "/tmp/" and "a.bmp", hence
  // "/tmp/.a.bmp.XXXXXX"; a bare "a.bmp" gives "./.a.bmp.XXXXXX".
  const std::string folder =
      slash == std::string::npos ? std::string(".") : target_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // A path ending in a slash names a folder and leaves no file name.
  if (name.empty()) {
    status.Fail("no file name");
    return -2;
  }
  // Hidden, in the same folder (a rename never crosses file systems), unique by mkstemp.
  temporary_ = folder + (slash == std::string::npos ? "/." : ".") + name + ".XXXXXX";
  // mkstemp replaces the six X in place, so temporary_ holds the real name from here on.
  fd_ = mkstemp(temporary_.data());
  if (fd_ < 0) {
    // Saved at once, since the string and formatting calls below may change errno.
    const int error = errno;
    // The folder as a user names it: without the slash that joins it to the name.
    const std::string named =
        folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
    char plain[256];
    if (error == ENOENT) {
      std::snprintf(plain, sizeof plain, "the folder %s does not exist", named.c_str());
    } else if (error == EACCES || error == EPERM) {
      std::snprintf(plain, sizeof plain, "you may not write in the folder %s", named.c_str());
    } else {
      std::snprintf(plain, sizeof plain, "%s", XANImageCodecStatus::PlainError(error));
    }
    status.FailPlain(plain, "cannot create a temporary file in %s: %s", folder.c_str(),
                     std::strerror(error));
    // No file was created, so there must be no name left for Abort to unlink.
    temporary_.clear();
    failed_ = true;
    return -2;
  }
  // mkstemp makes the file private; give it the target's permissions, or the usual ones.
  struct stat st;
  mode_t mode;
  if (stat(path, &st) == 0 && S_ISREG(st.st_mode)) {
    // Keeps the permission bits and drops the file type bits that st_mode also holds.
    mode = st.st_mode & 07777;
  } else {
    // umask can be read only by setting it, so it is set to 0 and put back at once. A mask of 022
    // gives a new file 0644.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd_, mode) != 0) { /* the private permissions stay: not a reason to fail */
  }
  // A null buffer is not an error: Write then passes each piece directly to WriteToDisk.
  buffer_ = static_cast<unsigned char*>(std::malloc(kChunk));
  buffered_ = 0;
  written_ = 0;
  failed_ = false;
  return 0;
}

// Writes all of size or fails for good. written_ grows with each partial write, so it matches the
// end of the file even after an error halfway.
bool XANAtomicFileWriter::WriteToDisk(const unsigned char* data, std::size_t size) {
  if (failed_ || fd_ < 0) return false;
  if (XANFaultInjector::ShouldFail("XANFileWrite")) {
    failed_ = true;
    status_->FailPlain(XANImageCodecStatus::PlainError(EIO), "write error: %s", std::strerror(EIO));
    return false;
  }
  bool full = false;
  if (gFailAfterBytes >= 0 && written_ + static_cast<long long>(size) > gFailAfterBytes) {
    // Writes the part that still fits before reporting a full disk: with a limit of 100, 60 bytes
    // written and 70 to go, 40 are written and then ENOSPC is reported. Once the limit is passed,
    // nothing more is written.
    size = static_cast<std::size_t>(gFailAfterBytes > written_ ? gFailAfterBytes - written_ : 0);
    full = true;
  }
  while (size > 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      // A signal interrupted the call before any byte was written; the same piece is tried again.
      if (errno == EINTR) continue;
      failed_ = true;
      const int error = errno;
      status_->FailPlain(XANImageCodecStatus::PlainError(error), "write error: %s",
                         std::strerror(error));
      return false;
    }
    // write may take fewer bytes than asked, so the loop goes on with the rest.
    data += n;
    size -= static_cast<std::size_t>(n);
    written_ += n;
  }
  if (full) {
    failed_ = true;
    status_->FailPlain(XANImageCodecStatus::PlainError(ENOSPC), "write error: %s",
                       std::strerror(ENOSPC));
    return false;
  }
  return true;
}

bool XANAtomicFileWriter::Flush() {
  if (buffered_ == 0) return !failed_;
  const bool ok = WriteToDisk(buffer_, buffered_);
  // Emptied even on failure: failed_ is set by then, so these bytes would not be tried again.
  buffered_ = 0;
  return ok;
}

bool XANAtomicFileWriter::Write(const void* data, std::size_t size) {
  if (failed_ || fd_ < 0) return false;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  if (!buffer_) return WriteToDisk(p, size);
  while (size > 0) {
    if (buffered_ == 0 && size >= kChunk) {  // large pieces go straight through
      // Whole chunks skip the copy, but only while the buffer is empty, or they would overtake
      // older bytes. 150000 bytes on an empty buffer send 131072 directly and leave 18928 to be
      // buffered.
      const std::size_t n = size - size % kChunk;
      if (!WriteToDisk(p, n)) return false;
      p += n;
      size -= n;
      continue;
    }
    const std::size_t room = kChunk - buffered_, n = size < room ? size : room;
    std::memcpy(buffer_ + buffered_, p, n);
    buffered_ += n;
    p += n;
    size -= n;
    if (buffered_ == kChunk && !Flush()) return false;
  }
  return true;
}

bool XANAtomicFileWriter::Rewrite(unsigned long long offset, const void* data, std::size_t size) {
  if (failed_ || fd_ < 0) return false;
  // Comparing size with the remainder, rather than adding it to offset, keeps a huge size from
  // wrapping round.
  if (offset > Position() || size > Position() - offset) {
    failed_ = true;
    status_->Fail("write error: %s", std::strerror(EINVAL));
    return false;
  }
  // The range may still lie in the buffer; written to the file first, the new bytes would be
  // overwritten by the old ones at the next flush.
  if (!Flush()) return false;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  while (size > 0) {
    // pwrite leaves the file position alone, so the next Write still appends at the end and
    // written_ stays as it is.
    const ssize_t n = ::pwrite(fd_, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      status_->Fail("write error: %s", std::strerror(n < 0 ? errno : EIO));
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<unsigned long long>(n);
  }
  return true;
}

int XANAtomicFileWriter::Commit() {
  if (fd_ < 0) return -3;
  if (!Flush() || failed_) {
    Abort();
    return -3;
  }
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (fsync(fd_) != 0) {
    const int error = errno;
    status_->FailPlain(XANImageCodecStatus::PlainError(error),
                       "cannot flush the file to the disk: %s", std::strerror(error));
    Abort();
    return -3;
  }
  const int fd = fd_;
  // Cleared before close, whatever its result, so that a later Abort does not close the same
  // descriptor number twice.
  fd_ = -1;
  if (close(fd) != 0) {
    const int error = errno;
    status_->FailPlain(XANImageCodecStatus::PlainError(error), "write error on close: %s",
                       std::strerror(error));
    unlink(temporary_.c_str());
    temporary_.clear();
    return -3;
  }
  if (rename(temporary_.c_str(), target_.c_str()) != 0) {
    const int error = errno;
    status_->FailPlain(error == EISDIR || error == ENOTEMPTY || error == EEXIST
                           ? "a folder of that name is in the way"
                           : XANImageCodecStatus::PlainError(error),
                       "cannot replace the file: %s", std::strerror(error));
    unlink(temporary_.c_str());
    temporary_.clear();
    return -4;
  }
  // The temporary name no longer exists; clearing it keeps the destructor from trying to unlink
  // it.
  temporary_.clear();
  // Make the rename itself durable; a folder that cannot be synced does not undo the save.
  const std::string::size_type slash = target_.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string(".") : target_.substr(0, slash + 1);
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    if (fsync(dir) != 0) { /* best effort */
    }
    close(dir);
  }
  return 0;
}

// May be called repeatedly, since each step clears what it released. Setting failed_ makes later
// writes fail until another Open succeeds.
void XANAtomicFileWriter::Abort() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_.clear();
  }
  buffered_ = 0;
  failed_ = true;
}
