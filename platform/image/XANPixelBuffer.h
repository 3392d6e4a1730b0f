#pragma once
// The pixel buffer of a picture (XANPixelImage), possibly shared by a picture and its
// whole-row sub-images (copy on write). Header and pixels are one allocation; the 64-byte
// header keeps the pixels as aligned as the block malloc returns. Freed buffers are kept in a
// small pool for reuse by a picture of about the same size.

#include <cstddef>

struct XANPixelBuffer {
  long refs;
  std::size_t capacity;
  unsigned char* Data() { return reinterpret_cast<unsigned char*>(this) + kHeader; }
  static constexpr std::size_t kHeader = 64;

  // A buffer of `bytes` with one reference, within the picture budget
  // (XANPixelImage::GetMemoryBudget) and past the fault injector; null otherwise. The pixels
  // are zero when `zero`, else left as they are.
  static XANPixelBuffer* Allocate(std::size_t bytes, bool zero);
  // Drops one reference (null is allowed); the last one returns the buffer to the pool.
  static void Unref(XANPixelBuffer* buffer);
};
