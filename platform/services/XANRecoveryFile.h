#pragma once
// One recovery file being written: the picture after each completed step of one editor, so
// that a crash loses at most the step in progress. The file appears complete with its header
// and a whole picture (written aside, then renamed into place); later steps append the
// rectangle they changed. Once the rectangles since the last whole picture pass twice the
// picture's size, the next step replaces the file by one whole picture again, so the file
// stays within about three pictures.
//
// A write that fails (a full disk) is cut back off the file, so the file always ends with
// complete records; the next step then starts the file afresh.
//
// Test hook: every write to the disk first asks XANFaultInjector::ShouldFail
// ("XANRecoveryWrite") and fails as an I/O error when told to.

#include <cstddef>
#include <cstdint>
#include <string>

class XANPixelImage;

class XANRecoveryFile {
 public:
  // path: the recovery file; editedPath: the file being edited, kept in the header.
  XANRecoveryFile(std::string path, std::string editedPath);
  ~XANRecoveryFile();  // closes; the file stays
  XANRecoveryFile(const XANRecoveryFile&) = delete;
  XANRecoveryFile& operator=(const XANRecoveryFile&) = delete;

  // picture as it is after a step that changed [x0, x1) × [y0, y1). False, with the reason
  // in Error (), when the step could not be kept.
  bool Write(const XANPixelImage& picture, int x0, int y0, int x1, int y1);
  // Replaces the file by one holding only this picture.
  bool Rewrite(const XANPixelImage& picture);
  // Closes and removes the file (nothing unsaved is left); the next Write starts it again.
  void Remove();
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }
  // Bytes in the file (its complete records).
  long long Size() const { return size_; }

  static constexpr int kCompactFactor = 2;

 private:
  bool Fail(const std::string& what, int error);
  bool Append(const XANPixelImage& picture, std::uint32_t kind, int x0, int y0, int x1, int y1);
  // Buffered output to fd_: false once a write failed.
  bool Put(const void* data, std::size_t size);
  bool Flush();
  void Close();

  std::string path_, editedPath_, error_;
  int fd_ = -1;
  int width_ = -1, height_ = -1;
  long long size_ = 0;
  long long sinceWhole_ = 0;
  unsigned char* buffer_ = nullptr;
  std::size_t buffered_ = 0;
  int writeError_ = 0;
};
