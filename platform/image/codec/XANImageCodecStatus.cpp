/*
 * Puts size limits and system error numbers into sentences for a reader who knows nothing of bytes
 * or errno. TooBig and FileTooBig build such a sentence with FormatSize and hand it to FailPlain
 * beside a terser technical reason. Both do nothing once a failure is recorded, so the first cause
 * stands.
 */
#include "platform/image/codec/XANImageCodecStatus.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/image/XANPixelImage.h"

namespace {
constexpr const char* kRaise = "set XAN_PICTURE_BUDGET to raise it";
}

// Divides by 1024 until the value is below it and keeps one decimal unless that is 0: 1536 gives
// "1.5 KiB" and 1048576 gives "1 MiB".
void XANImageCodecStatus::FormatSize(unsigned long long bytes, char* out, std::size_t size) {
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
  if (bytes < 1024) {
    std::snprintf(out, size, "%llu bytes", bytes);
    return;
  }
  double value = static_cast<double>(bytes) / 1024;
  int unit = 0;
  // The unit stops at the last name in the table, so anything larger is a bigger count of TiB.
  while (value >= 1024 && unit < 3) {
    value /= 1024;
    ++unit;
  }
  // Rounding comes before the test for a whole number, so 2.04 reads "2" and not "2.0".
  const double tenths = static_cast<double>(std::llround(value * 10)) / 10;
  if (tenths == static_cast<double>(static_cast<long long>(tenths))) {
    std::snprintf(out, size, "%lld %s", static_cast<long long>(tenths), kUnits[unit]);
  } else {
    std::snprintf(out, size, "%.1f %s", tenths, kUnits[unit]);
  }
}

bool XANImageCodecStatus::TooBig(unsigned long long width, unsigned long long height) {
  if (failed_) return false;
  const unsigned long long budget = XANPixelImage::GetMemoryBudget();
  char needs[32], limit[32];
  // Four bytes a pixel; a product that would overflow is beyond any budget anyway.
  const unsigned long long bytes = width && height > ~0ull / 4 / width ? ~0ull : width * height * 4;
  FormatSize(bytes, needs, sizeof needs);
  FormatSize(budget, limit, sizeof limit);
  // Rounded to the same figure they would read as if it fitted: in bytes, then.
  if (std::strcmp(needs, limit) == 0) {
    // With a budget of 1 GiB, 16384 x 16385 pixels need 1073807360 bytes, which also reads "1
    // GiB".
    std::snprintf(needs, sizeof needs, "%llu bytes", bytes);
    std::snprintf(limit, sizeof limit, "%llu bytes", budget);
  }
  char plain[sizeof plain_];
  std::snprintf(plain, sizeof plain,
                "the picture is %llu \u00d7 %llu, which needs %s; the limit is %s (%s)", width,
                height, needs, limit, kRaise);
  return FailPlain(plain, "%llu x %llu picture is over the picture budget of %llu bytes", width,
                   height, budget);
}

bool XANImageCodecStatus::FileTooBig(unsigned long long bytes, unsigned long long limit) {
  if (failed_) return false;
  char size[32], most[32];
  FormatSize(bytes, size, sizeof size);
  FormatSize(limit, most, sizeof most);
  char plain[sizeof plain_];
  std::snprintf(plain, sizeof plain,
                "the file is %s, more than a picture within the limit can take (%s; %s)", size,
                most, kRaise);
  return FailPlain(plain, "file of %llu bytes is too large for the picture budget", bytes);
}

// Errors without wording here get strerror's text, which a later strerror call may overwrite, so
// use or copy the result promptly.
const char* XANImageCodecStatus::PlainError(int error) {
  switch (error) {
    case ENOENT:
      return "there is no such file or folder";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "the disk is read-only";
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case EIO:
      return "the disk reported an input/output error";
    case EISDIR:
      return "it is a folder";
    case ENOTDIR:
      return "a part of the path is not a folder";
    case ENAMETOOLONG:
      return "the name is too long";
    case ENOMEM:
      return "there is not enough memory";
    default:
      return std::strerror(error);
  }
}
