#pragma once
// Why a picture file could not be read or written, in two voices: the reason a user is told
// ("the PNG data is damaged", "the file ends early") and the detail in the readers' and the
// libraries' own words ("PNG: bad adaptive filter value"). The first of each given is kept
// (later ones are consequences of it). A failure given only a detail is told by it until the
// file manager gives the plain reason of its kind (Explain).

#include <cstdarg>
#include <cstddef>
#include <cstdio>

class XANImageCodecStatus {
 public:
  // Records the detail (printf format) unless one is already recorded; returns false so
  // that a reader can `return status.Fail(...)`.
  bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    Record(detail_, format, args);
    va_end(args);
    return false;
  }
  // The same, with the plain reason first.
  bool FailPlain(const char* plain, const char* format, ...) __attribute__((format(printf, 3, 4))) {
    if (!failed_) Explain(plain);
    va_list args;
    va_start(args, format);
    Record(detail_, format, args);
    va_end(args);
    return false;
  }
  // The plain reason, unless one is recorded.
  void Explain(const char* plain) {
    if (hasPlain_ || !plain) return;
    hasPlain_ = true;
    std::snprintf(plain_, sizeof plain_, "%s", plain);
  }
  // Declared width x height over the picture budget (the detail names the numbers too).
  bool TooBig(unsigned long long width, unsigned long long height);
  // The file of that size over what the budget lets a picture file be.
  bool FileTooBig(unsigned long long bytes, unsigned long long limit);
  // A plain reason for a system error number (writing: "the disk is full", ...).
  static const char* PlainError(int error);

  bool Failed() const { return failed_; }
  bool HasPlain() const { return hasPlain_; }
  // What a user is told: the plain reason, else the detail.
  const char* Reason() const { return !failed_ ? "" : hasPlain_ ? plain_ : detail_; }
  const char* Detail() const { return failed_ ? detail_ : ""; }

  // 3.1 GiB, 256 MiB, 12 KiB, 100 bytes: one decimal unless the number is whole.
  static void FormatSize(unsigned long long bytes, char* out, std::size_t size);

 private:
  void Record(char* into, const char* format, va_list args) {
    if (failed_) return;
    failed_ = true;
    std::vsnprintf(into, sizeof detail_, format, args);
  }

  bool failed_ = false;
  bool hasPlain_ = false;
  char detail_[256] = {};
  char plain_[256] = {};
};
