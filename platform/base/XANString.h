#pragma once
// 8-bit string of the framework: identifiers, resource keys, paths in the host's 8-bit form.

#include <cstddef>
#include <string>

class XANString {
 public:
  XANString() = default;
  XANString(const char* text) : s_(text ? text : "") {}  // NOLINT: implicit like a literal
  XANString(const std::string& text) : s_(text) {}       // NOLINT
  const char* CastToCharPtr() const { return s_.c_str(); }
  const char* c_str() const { return s_.c_str(); }
  std::size_t GetLengthInChar() const { return s_.size(); }
  bool IsEmpty() const { return s_.empty(); }
  const std::string& Std() const { return s_; }
  bool operator==(const XANString& o) const { return s_ == o.s_; }
  bool operator!=(const XANString& o) const { return s_ != o.s_; }
  bool operator==(const char* o) const { return o && s_ == o; }
  XANString& operator+=(const XANString& o) {
    s_ += o.s_;
    return *this;
  }

 private:
  std::string s_;
};

// User-visible text. Held as UTF-8; converts to the 8-bit form (the same bytes: paths and
// texts are UTF-8 throughout this framework).
class XANUnicodeString {
 public:
  XANUnicodeString() = default;
  XANUnicodeString(const char* utf8) : s_(utf8 ? utf8 : "") {}  // NOLINT
  XANUnicodeString(const std::string& utf8) : s_(utf8) {}       // NOLINT
  void BuildFromChar(const char* text) { s_ = text ? text : ""; }
  XANString ConvertToString() const { return XANString(s_); }
  // Copies at most capacity-1 bytes and a terminating zero into buffer (never overruns);
  // returns the number of bytes copied. A cut never splits a UTF-8 sequence.
  std::size_t ConvertToChar(char* buffer, std::size_t capacity) const;
  const char* c_str() const { return s_.c_str(); }
  const std::string& Std() const { return s_; }
  std::size_t GetLengthInByte() const { return s_.size(); }
  bool IsEmpty() const { return s_.empty(); }
  bool operator==(const XANUnicodeString& o) const { return s_ == o.s_; }
  bool operator!=(const XANUnicodeString& o) const { return s_ != o.s_; }
  bool operator==(const char* o) const { return o && s_ == o; }

 private:
  std::string s_;
};
