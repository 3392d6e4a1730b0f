#pragma once
// Reads a recovery file back: the picture exactly as it was after the last complete record.
// An incomplete last record (the program died while writing it) is left out; anything else
// that does not fit the layout refuses the whole file with the reason, so a half or wrong
// picture is never shown:
//   Restored   a picture (Picture ()), the edited file's path and the date in the header
//   Empty      a file holding no step at all (cut short while it was first written)
//   Foreign    not a recovery file, or one for another file than the one expected
//   Newer      written by a later version of the program
//   Damaged    a checksum or a number that does not fit, before the last record
//   Unreadable the file cannot be opened or read, or its picture cannot be allocated
// The reader allocates no more than the pictures the file describes, within the picture
// budget, whatever the numbers in it say.

#include <cstddef>
#include <cstdint>
#include <string>

class XANPixelImage;

class XANRecoveryReader {
 public:
  enum class Result { Restored, Empty, Foreign, Newer, Damaged, Unreadable };

  XANRecoveryReader() = default;
  ~XANRecoveryReader();
  XANRecoveryReader(const XANRecoveryReader&) = delete;
  XANRecoveryReader& operator=(const XANRecoveryReader&) = delete;

  // expectedPath: the edited file the recovery must be for ("" accepts any).
  Result ReadFile(const std::string& path, const std::string& expectedPath = std::string());
  Result ReadMemory(const unsigned char* data, std::size_t size,
                    const std::string& expectedPath = std::string());

  // The recovered picture (RGBA), owned by the reader; null unless Restored.
  const XANPixelImage* Picture() const { return picture_; }
  // The picture, now the caller's (it releases it).
  XANPixelImage* TakePicture();
  const std::string& EditedPath() const { return editedPath_; }
  long long Date() const { return date_; }  // seconds since 1970
  int Steps() const { return steps_; }      // complete records replayed
  // Bytes up to the end of the last complete record.
  long long GoodSize() const { return goodSize_; }
  // Why the file was refused, in a few plain words.
  const std::string& Reason() const { return reason_; }

 private:
  class Source;
  Result Read(Source& source, const std::string& expectedPath);
  Result ReadHeader(Source& source, const std::string& expectedPath);
  // One record: 1 applied, 0 incomplete (the end), -1 refused (result_ and reason_ set).
  int ReadRecord(Source& source);
  Result Refuse(Result result, const std::string& reason);
  void Clear();

  XANPixelImage* picture_ = nullptr;
  std::string editedPath_, reason_;
  long long date_ = 0, goodSize_ = 0;
  int steps_ = 0;
  Result result_ = Result::Empty;
};
