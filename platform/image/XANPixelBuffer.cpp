#include "platform/image/XANPixelBuffer.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANPixelImage.h"

namespace {

using Buffer = XANPixelBuffer;

// Freed buffers kept for a picture of about the same size: the drawing tools and the viewer
// free and make pictures of the same sizes on every drag event, and reusing mapped pages is far
// cheaper than faulting in fresh ones. Small buffers are left to malloc, which recycles them
// well by itself.
constexpr int kPoolSlots = 8;
constexpr std::size_t kPoolMinBytes = std::size_t{64} << 10;
constexpr std::size_t kPoolMaxBytes = std::size_t{256} << 20;

// Slots in order of return, oldest first, no holes. Plain data without a destructor: pictures
// released during static destruction may still return their buffers.
struct Pool {
  Buffer* slots[kPoolSlots];
  int count;
  std::size_t total;
};
Pool gPool;

void RemoveSlot(int i) {
  gPool.total -= gPool.slots[i]->capacity;
  for (int k = i; k + 1 < gPool.count; ++k) gPool.slots[k] = gPool.slots[k + 1];
  --gPool.count;
}

Buffer* TakeFromPool(std::size_t bytes) {
  int best = -1;
  for (int i = 0; i < gPool.count; ++i) {
    Buffer* b = gPool.slots[i];
    if (b->capacity < bytes || b->capacity - bytes > bytes / 4) continue;
    if (best < 0 || b->capacity < gPool.slots[best]->capacity) best = i;
  }
  if (best < 0) return nullptr;
  Buffer* b = gPool.slots[best];
  RemoveSlot(best);
  return b;
}

void ReturnBuffer(Buffer* b) {
  if (b->capacity < kPoolMinBytes || b->capacity > kPoolMaxBytes) {
    std::free(b);
    return;
  }
  while (gPool.count > 0 &&
         (gPool.count == kPoolSlots || gPool.total + b->capacity > kPoolMaxBytes)) {
    Buffer* oldest = gPool.slots[0];
    RemoveSlot(0);
    std::free(oldest);
  }
  gPool.slots[gPool.count++] = b;
  gPool.total += b->capacity;
}

}  // namespace

XANPixelBuffer* XANPixelBuffer::Allocate(std::size_t bytes, bool zero) {
  if (bytes > XANPixelImage::GetMemoryBudget()) return nullptr;
  if (XANFaultInjector::ShouldFail("XANPixelBuffer")) return nullptr;
  Buffer* b = TakeFromPool(bytes);
  if (b) {
    if (zero) std::memset(b->Data(), 0, bytes);
  } else {
    if (bytes > std::numeric_limits<std::size_t>::max() - Buffer::kHeader) return nullptr;
    void* p = zero ? std::calloc(1, Buffer::kHeader + bytes) : std::malloc(Buffer::kHeader + bytes);
    if (!p) return nullptr;
    b = static_cast<Buffer*>(p);
    b->capacity = bytes;
  }
  b->refs = 1;
  return b;
}

void XANPixelBuffer::Unref(XANPixelBuffer* buffer) {
  if (buffer && --buffer->refs == 0) ReturnBuffer(buffer);
}
