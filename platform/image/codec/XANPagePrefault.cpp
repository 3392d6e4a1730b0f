#include "platform/image/codec/XANPagePrefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14 on; older kernels refuse it
#endif

namespace {

constexpr std::size_t kStep = std::size_t{1} << 20;  // one call; a stop waits for one at most

}  // namespace

XANPagePrefault::XANPagePrefault(unsigned char* data, std::size_t bytes, bool fromEnd) {
  if (!data || bytes < kMinBytes) return;
  // The kernel takes whole pages: the partial ones at the edges the writer faults in itself.
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t at = reinterpret_cast<std::uintptr_t>(data) % page;
  const std::size_t head = at ? page - at : 0;
  unsigned char* const begin = data + head;
  unsigned char* const end = data + bytes - (at + bytes) % page;
  if (end <= begin) return;
  try {
    worker_ = std::thread([this, begin, end, fromEnd] {
      const std::size_t total = static_cast<std::size_t>(end - begin);
      std::size_t done = 0;
      while (done < total && !stop_.load(std::memory_order_relaxed)) {
        const std::size_t reached = reached_.load(std::memory_order_relaxed);
        if (done >= reached + kAheadBytes) {
          reached_.wait(reached, std::memory_order_relaxed);
          continue;
        }
        const std::size_t length = total - done < kStep ? total - done : kStep;
        unsigned char* const from = fromEnd ? end - done - length : begin + done;
        if (::madvise(from, length, MADV_POPULATE_WRITE) != 0) break;
        done += length;
      }
    });
  } catch (...) {
    // No thread: the writer faults its pages in itself, as it would anyway.
  }
}

XANPagePrefault::~XANPagePrefault() {
  stop_ = true;
  reached_.fetch_add(1, std::memory_order_relaxed);  // wakes a worker that waits
  reached_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void XANPagePrefault::Reached(std::size_t bytes) {
  const std::size_t before = reached_.exchange(bytes, std::memory_order_relaxed);
  // Waking the worker once a step is enough.
  if (bytes / kStep != before / kStep) reached_.notify_one();
}
