#pragma once
// System helpers of the framework.

#include <cstddef>

// Value of an environment variable, or null when it is unset.
const char* XANGetEnv(const char* name);

struct XANFileInfo {
  long long size = 0;
  int isDirectory = 0;
  int isWritable = 0;
};
// 0 when the file exists (info filled when given), -1 otherwise.
int XANGetFileInfo(const char* path, XANFileInfo* info = nullptr);
// 0 when the file was removed, -1 otherwise.
int XANDeleteFile(const char* path);
// Splits a path at its last '/' into directory (without the trailing '/', "" when none) and
// file name. Each output gets at most capacity-1 bytes plus a terminating zero; a longer part
// is cut. Returns 0, or -1 when an argument is null or a part had to be cut.
int XANSplitPath(const char* path, char* directory, std::size_t directoryCapacity, char* fileName,
                 std::size_t fileNameCapacity);

// The desktop colour scheme, as 0x00BBGGRR (red in the low byte). Fixed scheme:
//   5 window          255,255,255     8 window text      0,0,0
//  13 selection         0,120,215    14 selection text  255,255,255
//  15 button face     240,240,240    16 button shadow   160,160,160
//  18 button text       0,0,0        20 button highlight 255,255,255
//  any other index: button face.
unsigned long GetSysColor(int index);

// The viewer framework's basic colours: writes up to maxTriples integer (r, g, b) triples into
// rgb (3 ints each) from its first entry on; returns how many were written (48).
int XANGetBasicColors(int* rgb, int maxTriples);
