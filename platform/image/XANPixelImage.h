#pragma once
// A reference-counted picture: width, height, pixel format and a row-major pixel buffer whose
// row 0 is the BOTTOM row of the picture (as a viewer shows it). File readers and writers
// convert from and to each file format's own row order.
//
// Formats (bytes a pixel):
//   1 grey (1)   2 RGB (3; a new blank picture)   3 RGBA (4; the working format, the only
//   one drawn)   4 grey + alpha (2; refused by colour adjustment)
// Conversions (Duplicate (format)): grey g → (g, g, g, 255); RGB → alpha 255; to grey the
// luma (299 R + 587 G + 114 B) / 1000 rounded; alpha dropped when the target has none.
//
// Memory: a picture whose pixel buffer would exceed the per-picture budget is not allocated
// (Create and every operation that makes a picture return null, as for a failed allocation).
// The budget is XAN_PICTURE_BUDGET (bytes) when set, else 256 MiB; SetMemoryBudget changes it.
// Freed pixel buffers are kept for reuse by a picture of the same size (a few, bounded).

#include <cstddef>
#include <cstdint>

#include "platform/base/XANBaseUnknown.h"

struct XANPixelBuffer;  // internal: a pixel buffer, shared copy-on-write by whole-row sub-images

class XANPixelImage : public XANBaseUnknown {
  XAN_DECLARE_CLASS(XANPixelImage)
  static constexpr int kGrey = 1, kRGB = 2, kRGBA = 3, kGreyAlpha = 4;

  // A new picture (contents zero), or null when a side is negative, the format unknown, the
  // buffer over the budget or the allocation fails. A zero side gives an empty picture.
  static XANPixelImage* Create(int width, int height, int format);
  // The same with the pixels left as the allocation found them, for a caller that writes
  // every one before it is read (a framebuffer that is drawn next).
  static XANPixelImage* CreateUncleared(int width, int height, int format);
  // A picture read from a file (BMP, PNG, JPEG, ICO), always RGBA (format 3), upright; null (with
  // one line on stderr saying why) when it cannot be read. readOnly and the last int are not
  // used.
  static XANPixelImage* CreateFromFile(const char* path, int readOnly = 1, int = 0);

  int GetFormat() const { return format_; }
  void GetSize(int& width, int& height) const {
    width = width_;
    height = height_;
  }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetbytesPerPixel() const { return BytesPerPixel(format_); }
  std::size_t GetByteCount() const;
  static int BytesPerPixel(int format);  // 0 for an unknown format

  // The rows one after the other. For a window that is narrower than the picture it looks
  // into, the rows it shows are copied into its own buffer at each call (null when that buffer
  // cannot be allocated); GetRowsToRead reads any picture in place.
  const unsigned char* GetPixelsToRead() const;
  // Row 0 and the distance between rows in bytes (width × bytes a pixel except for a window):
  // every picture read in place. Null for an empty picture.
  const unsigned char* GetRowsToRead(std::size_t& rowBytes) const;
  // The pixels to write. A buffer shared with a whole-row sub-image (or with the picture it was
  // cut from) is first copied, so that the other side never sees the change; null when that
  // copy cannot be allocated or the picture is empty. Ask again after cutting a sub-image
  // instead of writing through a pointer obtained before it.
  unsigned char* GetPixelsToModify();
  // A number that changes at every GetPixelsToModify: while it stays the same, the pixels are
  // as they were. No two pictures ever share one, so a copy can tell whether it is still a
  // copy of the picture it was made from.
  unsigned long long GetChangeStamp() const { return stamp_; }

  // Copies the caller owns; null on failure.
  XANPixelImage* Duplicate() const;
  XANPixelImage* Duplicate(int format) const;
  // The pixels [x0, x1) × [y0, y1), clipped to the picture; null when nothing is left. A
  // sub-image of whole rows shares the pixels until either side asks to modify them.
  XANPixelImage* CreateSubImage(int x0, int y0, int x1, int y1) const;
  // A live window onto the pixels [x0, x1) × [y0, y1), clipped to the picture; null when
  // nothing is left. It copies nothing and always shows this picture's current pixels (a
  // viewer shows the part in view without copying it at every change, and the picture is
  // not copied when drawn on next); it holds a reference to this picture. Writing to a
  // window first gives it a copy of its own of what it shows.
  XANPixelImage* CreateWindowImage(int x0, int y0, int x1, int y1) const;
  // Resampled to width × height. Mode 2: nearest neighbour, destination pixel (i, j) takes
  // source pixel (⌊i·W/width⌋, ⌊j·H/height⌋), so a magnification by an integer z shows each
  // source pixel as a z × z block from the bottom-left corner. Mode 1: area averaging (each
  // destination pixel the mean of the source area it covers; nearest when magnifying). A zero
  // size, an empty source or an unknown mode gives null.
  XANPixelImage* CreateZoomedImage(int width, int height, int mode) const;
  // The same as CreateSubImage (x0, y0, x1, y1) followed by CreateZoomedImage (width, height,
  // mode), without copying the region first where the resampling can read it in place.
  XANPixelImage* CreateZoomedSubImage(int x0, int y0, int x1, int y1, int width, int height,
                                      int mode) const;
  // For zoomed, an area-averaged (mode 1) CreateZoomedImage of this picture: recomputes the
  // pixels of zoomed that the picture rectangles [x0, x1) × [y0, y1) (four ints each, count of
  // them) fall in, and leaves the others. When this picture changed only inside those
  // rectangles since zoomed was made, zoomed then has exactly the pixels a new
  // CreateZoomedImage would give, at a cost in proportion to the rectangles. False (zoomed
  // unchanged) when zoomed does not match this picture or memory runs out.
  bool UpdateZoomedImage(XANPixelImage* zoomed, const int* rectangles, int count) const;
  // For zoomed, a nearest-neighbour (mode 2) CreateZoomedSubImage (x0, y0, x1, y1, width,
  // height) of this picture, or the bottom-left part of one: recomputes the pixels of zoomed
  // whose source pixels lie in the picture rectangles (four ints each, count of them), as
  // UpdateZoomedImage does for an area-averaged one. changed gets the rectangle of zoomed
  // pixels rewritten (x0, y0, x1, y1; x0 >= x1 when none). False (zoomed unchanged) when
  // zoomed cannot be one (another format, larger than width × height) or cannot be written.
  bool UpdateZoomedSubImage(XANPixelImage* zoomed, int x0, int y0, int x1, int y1, int width,
                            int height, const int* rectangles, int count, int changed[4]) const;
  // Reverses the order of the rows in place.
  void InvertLineProgression();

  static void SetMemoryBudget(std::size_t bytes);
  static std::size_t GetMemoryBudget();

 protected:
  XANPixelImage(int width, int height, int format);
  ~XANPixelImage() override;

 private:
  // Create without zeroing the pixels (for copies that overwrite every byte).
  static XANPixelImage* CreateRaw(int width, int height, int format, bool zero);
  // The pixels of a picture CreateRaw just made with a positive size.
  unsigned char* NewPixels();
  bool HasPixels() const { return buffer_ || window_; }
  int width_, height_, format_;
  unsigned long long stamp_;
  XANPixelBuffer* buffer_ = nullptr;
  std::size_t offset_ = 0;
  // A window: the picture it looks into (never itself a window), the byte offset of its
  // row 0 there, and the contiguous copy GetPixelsToRead hands out.
  XANPixelImage* window_ = nullptr;
  std::size_t windowOffset_ = 0;
  mutable XANPixelBuffer* snapshot_ = nullptr;
};
