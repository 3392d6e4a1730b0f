#pragma once
// A zlib stream written fast for picture rows: each block the caller hands over becomes one
// deflate block with Huffman codes made from that block's own byte counts (no longer than 15
// bits), holding literals and runs of a repeated byte or a repeated pixel (matches at distance 1
// or at the pixel size), which is where filtered picture rows compress; no search for other
// matches. The compressed bytes of each
// block go to the sink in one piece. The stream ends with the block marked last, which also
// writes the adler32 of all the data.

#include <cstddef>
#include <cstdint>

class XANDeflateWriter {
 public:
  // Receives compressed bytes; false stops the stream (the writer reports the failure).
  using Sink = bool (*)(void* context, const unsigned char* data, std::size_t size);

  // pixelBytes: the distance of the second kind of run (2 to 4; others turn it off); a pixel
  // run repeats bytes of the same block only.
  XANDeflateWriter(Sink sink, void* context, int pixelBytes);
  ~XANDeflateWriter();
  XANDeflateWriter(const XANDeflateWriter&) = delete;
  XANDeflateWriter& operator=(const XANDeflateWriter&) = delete;

  // Compresses `size` bytes as one block. False when memory ran out or the sink failed; the
  // stream is then unusable.
  bool Block(const unsigned char* data, std::size_t size, bool last);
  bool OutOfMemory() const { return outOfMemory_; }

 private:
  bool Reserve(std::size_t size);
  void Put(std::uint64_t bits, int count) {
    bits_ |= bits << count_;
    count_ += count;
    if (count_ >= 32) {
      for (int k = 0; k < 4; ++k) out_[used_++] = static_cast<unsigned char>(bits_ >> (8 * k));
      bits_ >>= 32;
      count_ -= 32;
    }
  }

  Sink sink_;
  void* context_;
  bool started_ = false, failed_ = false, outOfMemory_ = false;
  std::size_t pixel_ = 0;  // 0: no pixel runs
  int previous_ = -1;      // the last byte of the data so far, which a byte run may repeat
  std::uint32_t adler_ = 1;
  std::uint64_t bits_ = 0;
  int count_ = 0;
  unsigned char* out_ = nullptr;
  std::size_t used_ = 0, capacity_ = 0;
  std::uint16_t* tokens_ = nullptr;
  std::size_t tokenCapacity_ = 0;
};
