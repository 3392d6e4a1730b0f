#pragma once
// Why a picture file could not be read or written: the first reason given is kept (later ones
// are consequences of it), for the one stderr line the file manager prints.

#include <cstdarg>
#include <cstddef>
#include <cstdio>

class XANImageCodecStatus {
 public:
  // Records the reason (printf format) unless one is already recorded; returns false so that
  // a reader can `return status.Fail(...)`.
  bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (failed_) return false;
    failed_ = true;
    va_list args;
    va_start(args, format);
    std::vsnprintf(reason_, sizeof reason_, format, args);
    va_end(args);
    return false;
  }
  // The system's error number behind the failure (errno), when it came from the system; the
  // first one given is kept. 0 when none.
  void SetSystemError(int error) {
    if (!systemError_) systemError_ = error;
  }
  int SystemError() const { return systemError_; }
  bool Failed() const { return failed_; }
  const char* Reason() const { return failed_ ? reason_ : ""; }

 private:
  bool failed_ = false;
  int systemError_ = 0;
  char reason_[256] = {};
};
