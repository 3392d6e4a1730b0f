#pragma once
// Reduces an RGBA picture by area averaging for icon files: each smaller pixel is the mean of
// the area of the picture it covers, its alpha the mean alpha and its colour the mean colour
// weighted by alpha, so that transparent pixels (whatever colour they hold) darken no edge.
//
// The sums are exact (integers, partly covered pixels weighted by the part they cover; 32 bits
// hold them for pictures of at most 256 × 256, the sizes an icon takes). A size whose sides
// divide those of a size reduced before is made from that one's sums rather than from the
// picture again, which gives the same result for a fraction of the reading: asking for the
// sizes from the largest down is the cheap order.

#include <cstddef>
#include <cstdint>

class XANPixelImage;

class XANAlphaAreaReducer {
 public:
  explicit XANAlphaAreaReducer(const XANPixelImage* rgba);
  XANAlphaAreaReducer(const XANAlphaAreaReducer&) = delete;
  XANAlphaAreaReducer& operator=(const XANAlphaAreaReducer&) = delete;
  ~XANAlphaAreaReducer();

  static constexpr int kMaxSide = 256;
  // A new RGBA picture of width × height (neither larger than the picture's side, both at
  // least 1), owned by the caller; null when the sizes are out of range, the picture is not an
  // RGBA one of at most kMaxSide × kMaxSide, or memory runs out.
  XANPixelImage* Reduce(int width, int height);

 private:
  // Sums over the area of each pixel of a reduced size: red, green and blue times alpha, and
  // alpha, each pixel's sums counted `weight` times over.
  struct Level {
    int width = 0, height = 0;
    std::uint32_t weight = 0;
    std::uint32_t* sums = nullptr;
  };
  static constexpr int kMaxLevels = 8;

  bool MakeLevel(const Level* from, int width, int height, Level& level) const;
  const XANPixelImage* picture_;
  Level levels_[kMaxLevels];
  int levelCount_ = 0;
};
