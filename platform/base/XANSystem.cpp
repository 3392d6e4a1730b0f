/*
 * Wraps environment, file and path calls and serves two fixed sets of colours. The functions share
 * no changing state, so they can be called in any order; the file and path ones report failure as
 * -1. XANSplitPath copies through CopyPart, which cuts a part to its buffer and says whether it
 * fitted.
 */
#include "platform/base/XANSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// The text belongs to the C environment: do not free it, and copy it if the environment may change
// later.
const char* XANGetEnv(const char* name) { return name ? std::getenv(name) : nullptr; }

int XANGetFileInfo(const char* path, XANFileInfo* info) {
  if (!path || !*path) return -1;
  struct stat st {};
  if (::stat(path, &st) != 0) return -1;
  // Reached only after stat succeeds, so a failed call leaves the caller's info as it was.
  if (info) {
    info->size = static_cast<long long>(st.st_size);
    info->isDirectory = S_ISDIR(st.st_mode) ? 1 : 0;
    // access tests the real user ID, which can differ from the effective one used when the file is
    // opened.
    info->isWritable = ::access(path, W_OK) == 0 ? 1 : 0;
  }
  return 0;
}

int XANDeleteFile(const char* path) {
  if (!path || !*path) return -1;
  return ::unlink(path) == 0 ? 0 : -1;
}

namespace {

// Copies len bytes of text into out (capacity bytes); true when everything fitted. A cut
// never splits a UTF-8 sequence.
bool CopyPart(const char* text, std::size_t len, char* out, std::size_t capacity) {
  // Without room even for the terminator nothing is written, and only an empty part counts as
  // fitted.
  if (capacity == 0) return len == 0;
  // One byte is kept for the terminator: a capacity of 4 takes "abc" whole but cuts "abcd" to
  // "abc".
  std::size_t n = len < capacity - 1 ? len : capacity - 1;
  if (n < len) {
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(out, text, n);
  out[n] = '\0';
  return n == len;
}

}  // namespace

int XANSplitPath(const char* path, char* directory, std::size_t directoryCapacity, char* fileName,
                 std::size_t fileNameCapacity) {
  // Empties both outputs before the argument check, so a caller that gets -1 for a null path still
  // reads terminated strings.
  if (directory && directoryCapacity > 0) directory[0] = '\0';
  if (fileName && fileNameCapacity > 0) fileName[0] = '\0';
  if (!path || !directory || !fileName) return -1;
  const char* slash = std::strrchr(path, '/');
  bool whole = true;
  if (!slash) {
    // CopyPart stands before && so that it runs even when whole is already false: the second part
    // is copied although the first was cut.
    whole = CopyPart(path, std::strlen(path), fileName, fileNameCapacity) && whole;
    whole = CopyPart("", 0, directory, directoryCapacity) && whole;
  } else {
    // "/name" lives in the root folder: its directory is "/", not "".
    std::size_t dirLen = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    whole = CopyPart(path, dirLen, directory, directoryCapacity) && whole;
    whole = CopyPart(slash + 1, std::strlen(slash + 1), fileName, fileNameCapacity) && whole;
  }
  return whole ? 0 : -1;
}

namespace {

// Rgb(0, 120, 215) gives 0xD77800: red in the low byte, blue in the third.
constexpr unsigned long Rgb(unsigned r, unsigned g, unsigned b) {
  return static_cast<unsigned long>(r) | (static_cast<unsigned long>(g) << 8) |
         (static_cast<unsigned long>(b) << 16);
}

// The editor's sixteen default colours first, then light tints, strong mixed hues and a grey
// ramp.
constexpr int kBasic[48][3] = {
    {0, 0, 0},       {127, 127, 127}, {255, 0, 0},     {255, 255, 0},   {0, 255, 0},
    {0, 255, 255},   {0, 0, 255},     {255, 0, 255},   {255, 255, 255}, {191, 191, 191},
    {127, 0, 0},     {127, 127, 0},   {0, 127, 0},     {0, 127, 127},   {0, 0, 127},
    {127, 0, 127},   {255, 127, 127}, {255, 255, 127}, {127, 255, 127}, {127, 255, 255},
    {127, 127, 255}, {255, 127, 255}, {255, 191, 127}, {191, 127, 255}, {255, 127, 0},
    {127, 63, 0},    {0, 127, 255},   {127, 0, 255},   {255, 0, 127},   {0, 255, 127},
    {127, 255, 0},   {255, 191, 0},   {15, 15, 15},    {30, 30, 30},    {45, 45, 45},
    {60, 60, 60},    {75, 75, 75},    {90, 90, 90},    {105, 105, 105}, {120, 120, 120},
    {135, 135, 135}, {150, 150, 150}, {165, 165, 165}, {180, 180, 180}, {195, 195, 195},
    {210, 210, 210}, {225, 225, 225}, {240, 240, 240},
};

}  // namespace

unsigned long GetSysColor(int index) {
  switch (index) {
    case 5:
      return Rgb(255, 255, 255);
    case 8:
      return Rgb(0, 0, 0);
    case 13:
      return Rgb(0, 120, 215);
    case 14:
      return Rgb(255, 255, 255);
    case 15:
      return Rgb(240, 240, 240);
    case 16:
      return Rgb(160, 160, 160);
    case 18:
      return Rgb(0, 0, 0);
    case 20:
      return Rgb(255, 255, 255);
    default:
      return Rgb(240, 240, 240);
  }
}

int XANGetBasicColors(int* rgb, int maxTriples) {
  if (!rgb || maxTriples <= 0) return 0;
  int n = maxTriples < 48 ? maxTriples : 48;
  for (int i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) rgb[3 * i + c] = kBasic[i][c];
  }
  return n;
}
