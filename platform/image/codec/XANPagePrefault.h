#pragma once
// Makes the pages of a large, freshly allocated block ready for writing on another thread while
// this one fills them: the first write to each 4 KiB page of new memory otherwise stops the
// writer while the kernel finds and clears a page, which for a large picture costs about a
// sixth of its decode. Only the pages are touched, never the bytes, so the writer may write the
// same memory meanwhile. The other thread keeps at most kAheadBytes ahead of what the writer
// reports (Reached), so that a writer that stops early (a damaged file that claims a huge
// picture) leaves no more memory in use than that. Where the kernel cannot, nothing happens.

#include <atomic>
#include <cstddef>
#include <thread>

class XANPagePrefault {
 public:
  // Blocks smaller than this are filled before another thread would have started.
  static constexpr std::size_t kMinBytes = std::size_t{8} << 20;
  static constexpr std::size_t kAheadBytes = std::size_t{32} << 20;

  // For [data, data + bytes); fromEnd: the writer starts at the end of the block.
  XANPagePrefault(unsigned char* data, std::size_t bytes, bool fromEnd);
  ~XANPagePrefault();  // stops and waits for the other thread
  XANPagePrefault(const XANPagePrefault&) = delete;
  XANPagePrefault& operator=(const XANPagePrefault&) = delete;

  // The writer has filled this many bytes from where it starts.
  void Reached(std::size_t bytes);

 private:
  std::atomic<std::size_t> reached_{0};
  std::atomic<bool> stop_{false};
  std::thread worker_;
};
