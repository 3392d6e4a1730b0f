#pragma once
// Writes a file so that it appears complete or not at all: the bytes go to a temporary file
// in the target's folder (mkstemp), which is flushed to the disk (fsync) and then renamed
// over the target. Any failure removes the temporary file and leaves the target untouched.
//
// Test hooks: every write of a chunk to the disk first asks XANFaultInjector::ShouldFail
// ("XANFileWrite") and fails like an I/O error when told to; SetFailAfterBytes (n) makes the
// file full after n bytes (n < 0 turns it off), as on a full disk.

#include <cstddef>
#include <string>

#include "platform/image/codec/XANImageCodecStatus.h"

class XANAtomicFileWriter {
 public:
  static constexpr std::size_t kChunk = 64 * 1024;

  XANAtomicFileWriter() = default;
  XANAtomicFileWriter(const XANAtomicFileWriter&) = delete;
  XANAtomicFileWriter& operator=(const XANAtomicFileWriter&) = delete;
  ~XANAtomicFileWriter();  // abandons an uncommitted file

  // Creates the temporary file for `path`: 0, or -2 (reason in status).
  int Open(const char* path, XANImageCodecStatus& status);
  // Buffered; false once anything failed (the failure sticks; reason in the status of Open).
  bool Write(const void* data, std::size_t size);
  bool Failed() const { return failed_; }
  // Bytes written so far (buffered or on the disk): where the next Write goes.
  unsigned long long Position() const {
    return static_cast<unsigned long long>(written_) + buffered_;
  }
  // Overwrites bytes already written at offset (a size known only once what follows it is
  // written); false when they lie beyond Position or the write fails (the failure sticks).
  bool Rewrite(unsigned long long offset, const void* data, std::size_t size);
  // Flushes, syncs, closes and renames over the target: 0, -3 (write, flush or sync failed)
  // or -4 (the target cannot be replaced). The temporary file is gone afterwards either way.
  int Commit();
  // Closes and removes the temporary file.
  void Abort();

  static void SetFailAfterBytes(long long bytes);

 private:
  bool Flush();
  bool WriteToDisk(const unsigned char* data, std::size_t size);

  int fd_ = -1;
  bool failed_ = false;
  std::string target_, temporary_;
  unsigned char* buffer_ = nullptr;
  std::size_t buffered_ = 0;
  long long written_ = 0;
  XANImageCodecStatus* status_ = nullptr;
};
