/*
 * Makes, reads, converts, cuts and scales pictures whose pixels sit in reference-counted buffers.
 * New pictures go through CreateRaw, which checks size and budget before it allocates. A picture
 * either holds a buffer, perhaps shared with its whole-row sub-images, or is a window that looks
 * into another picture and holds a reference to it. Reads go through GetRowsToRead, which hides
 * the difference. Writes go through GetPixelsToModify, which first gives the picture a buffer of
 * its own when it is a window or shares one, so pointers taken before that call may no longer be
 * the picture's pixels.
 */
#include "platform/image/XANPixelImage.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelBuffer.h"
#include "platform/image/XANPixelResample.h"

XAN_IMPLEMENT_CLASS(XANPixelImage, XANBaseUnknown, "FolioBench")

namespace {

using Buffer = XANPixelBuffer;

constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;
std::size_t gBudget = 0;
// Tells "not decided yet" from a budget of 0, which SetMemoryBudget may set on purpose.
bool gBudgetSet = false;

// Byte count of a width × height picture of format; false on a bad format or overflow.
bool ByteCount(int width, int height, int format, std::size_t& bytes) {
  const int bpp = XANPixelImage::BytesPerPixel(format);
  if (bpp == 0 || width < 0 || height < 0) return false;
  const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  // Dividing instead of multiplying keeps the test itself from overflowing. A width of 0 skips the
  // division and gives 0 bytes, which is a valid empty picture; 100 x 50 in RGB gives 15000.
  if (w != 0 && h > std::numeric_limits<std::size_t>::max() / w / bpp) return false;
  bytes = w * h * static_cast<std::size_t>(bpp);
  return true;
}

// The weights add up to 1000 and the 500 rounds to nearest, so a grey pixel keeps its value
// exactly: v gives (1000 v + 500) / 1000 = v. Pure red 255 gives 76745 / 1000 = 76.
inline unsigned char Luma(unsigned r, unsigned g, unsigned b) {
  return static_cast<unsigned char>((299 * r + 587 * g + 114 * b + 500) / 1000);
}

// Converts one row of n pixels between formats (the formats differ).
void ConvertRow(const unsigned char* s, int sf, unsigned char* d, int df, int n) {
  for (int i = 0; i < n; ++i) {
    // A source without alpha counts as opaque. A target without alpha simply drops it, with no
    // blending.
    unsigned r, g, b, a = 255;
    switch (sf) {
      case XANPixelImage::kGrey:
        r = g = b = s[0];
        s += 1;
        break;
      case XANPixelImage::kRGB:
        r = s[0];
        g = s[1];
        b = s[2];
        s += 3;
        break;
      case XANPixelImage::kRGBA:
        r = s[0];
        g = s[1];
        b = s[2];
        a = s[3];
        s += 4;
        break;
      // Grey with alpha. Duplicate passes only formats that CreateRaw has accepted, so no unknown
      // format ends up here.
      default:
        r = g = b = s[0];
        a = s[1];
        s += 2;
        break;
    }
    switch (df) {
      case XANPixelImage::kGrey:
        d[0] = Luma(r, g, b);
        d += 1;
        break;
      case XANPixelImage::kRGB:
        d[0] = r;
        d[1] = g;
        d[2] = b;
        d += 3;
        break;
      case XANPixelImage::kRGBA:
        d[0] = r;
        d[1] = g;
        d[2] = b;
        d[3] = a;
        d += 4;
        break;
      default:
        d[0] = Luma(r, g, b);
        d[1] = a;
        d += 2;
        break;
    }
  }
}

}  // namespace

namespace {
// The source of change stamps, shared by every picture.
std::atomic<unsigned long long> changeStamps{0};
}  // namespace

// Each new picture takes a fresh stamp, so two pictures do not start with the same one. The
// counter is atomic because it is shared.
XANPixelImage::XANPixelImage(int width, int height, int format)
    : width_(width), height_(height), format_(format), stamp_(++changeStamps) {}

// Dropping the buffer gives up only this picture's reference; a sub-image that shares it keeps the
// pixels alive. A window likewise lets go of the picture it looked into.
XANPixelImage::~XANPixelImage() {
  Buffer::Unref(buffer_);
  Buffer::Unref(snapshot_);
  if (window_) window_->Release();
}

int XANPixelImage::BytesPerPixel(int format) {
  switch (format) {
    case kGrey:
      return 1;
    case kRGB:
      return 3;
    case kRGBA:
      return 4;
    case kGreyAlpha:
      return 2;
    default:
      return 0;
  }
}

// Multiplies without an overflow check: ByteCount has passed the size at creation, and sub-images
// and windows are no larger than the picture they come from.
std::size_t XANPixelImage::GetByteCount() const {
  return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
         static_cast<std::size_t>(BytesPerPixel(format_));
}

// Also keeps the environment variable from being read later, so a budget set here stands.
void XANPixelImage::SetMemoryBudget(std::size_t bytes) {
  gBudget = bytes;
  gBudgetSet = true;
}

std::size_t XANPixelImage::GetMemoryBudget() {
  if (!gBudgetSet) {
    gBudget = kDefaultBudget;
    if (const char* text = std::getenv("XAN_PICTURE_BUDGET")) {
      char* end = nullptr;
      const unsigned long long v = std::strtoull(text, &end, 10);
      // The whole text must be a number: "1048576" is taken, while "64M" stops at the M and leaves
      // the default in place.
      if (end != text && *end == '\0') gBudget = static_cast<std::size_t>(v);
    }
    gBudgetSet = true;
  }
  return gBudget;
}

XANPixelImage* XANPixelImage::Create(int width, int height, int format) {
  return CreateRaw(width, height, format, true);
}

// The pixels may hold bytes of an earlier picture from the buffer pool, so the caller must write
// all of them before reading.
XANPixelImage* XANPixelImage::CreateUncleared(int width, int height, int format) {
  return CreateRaw(width, height, format, false);
}

XANPixelImage* XANPixelImage::CreateRaw(int width, int height, int format, bool zero) {
  std::size_t bytes = 0;
  if (!ByteCount(width, height, format, bytes)) return nullptr;
  if (bytes > GetMemoryBudget()) return nullptr;
  XANPixelImage* image = new (std::nothrow) XANPixelImage(width, height, format);
  if (!image) return nullptr;
  // An empty picture is a valid object with no buffer, which is why the readers below check for
  // null pixels.
  if (bytes > 0) {
    image->buffer_ = Buffer::Allocate(bytes, zero);
    if (!image->buffer_) {
      image->Release();
      return nullptr;
    }
  }
  return image;
}

// For a picture just made by CreateRaw with a positive size: its buffer is unshared and starts at
// offset 0, so the checks and the new stamp of GetPixelsToModify are not needed.
unsigned char* XANPixelImage::NewPixels() {
  // CreateRaw allocates a buffer whenever width, height and so the byte count are positive;
  // the analyzer cannot follow the byte count through the multiplication.
  return buffer_->Data();  // NOLINT(clang-analyzer-core.CallAndMessage)
}

XANPixelImage* XANPixelImage::CreateFromFile(const char* path, int, int) {
  return XANMMediaImageFileManager::Read(path);
}

// For a window, rowBytes is the row distance of the picture underneath, not the window's own
// width. Callers must step by it and read only their own pixels in each row. A 10-pixel RGB window
// in a picture 100 pixels wide steps 300 bytes and reads 30.
const unsigned char* XANPixelImage::GetRowsToRead(std::size_t& rowBytes) const {
  if (window_) {
    const unsigned char* rows = window_->GetRowsToRead(rowBytes);
    return rows ? rows + windowOffset_ : nullptr;
  }
  rowBytes = static_cast<std::size_t>(width_) * BytesPerPixel(format_);
  return buffer_ ? buffer_->Data() + offset_ : nullptr;
}

namespace {
// Copies h rows of `bytes` each, `from` bytes apart, into consecutive rows.
void CopyRows(const unsigned char* s, std::size_t from, unsigned char* d, std::size_t bytes,
              int h) {
  // Rows without gaps go in one copy. Otherwise only `bytes` are read from each row, so the last
  // one is not read past the window's edge.
  if (from == bytes) {
    std::memcpy(d, s, bytes * static_cast<std::size_t>(h));
    return;
  }
  for (int y = 0; y < h; ++y, s += from, d += bytes) std::memcpy(d, s, bytes);
}
}  // namespace

const unsigned char* XANPixelImage::GetPixelsToRead() const {
  std::size_t rowBytes = 0;
  const unsigned char* rows = GetRowsToRead(rowBytes);
  const std::size_t bytes = static_cast<std::size_t>(width_) * BytesPerPixel(format_);
  if (!rows || rowBytes == bytes) return rows;
  // A narrow window: its rows are not consecutive in the picture it looks into.
  if (!snapshot_) snapshot_ = Buffer::Allocate(GetByteCount(), false);
  if (!snapshot_) return nullptr;
  // Copied again on each call, because the picture underneath may have changed since. The buffer
  // is reused, so an earlier pointer from here shows the new contents too.
  CopyRows(rows, rowBytes, snapshot_->Data(), bytes, height_);
  return snapshot_->Data();
}

unsigned char* XANPixelImage::GetPixelsToModify() {
  // The stamp changes before anything can fail, so a new stamp means that a write was asked for,
  // not that pixels differ.
  stamp_ = ++changeStamps;
  if (window_) {
    // A window written to becomes a picture of its own with what it showed.
    std::size_t rowBytes = 0;
    const unsigned char* rows = GetRowsToRead(rowBytes);
    Buffer* own = Buffer::Allocate(GetByteCount(), false);
    // On failure the window stays as it was and still shows the other picture; Unref accepts null.
    if (!own || !rows) {
      Buffer::Unref(own);
      return nullptr;
    }
    CopyRows(rows, rowBytes, own->Data(), static_cast<std::size_t>(width_) * BytesPerPixel(format_),
             height_);
    // Only after the copy, since the rows just read belong to this picture and could go with its
    // last reference.
    window_->Release();
    window_ = nullptr;
    Buffer::Unref(snapshot_);
    snapshot_ = nullptr;
    buffer_ = own;
    offset_ = 0;
    return buffer_->Data();
  }
  if (!buffer_) return nullptr;
  // A pointer obtained here before a sub-image was made must not be used for writing afterwards:
  // it would change both pictures. Calling again makes the private copy.
  if (buffer_->refs > 1) {
    // Shared with a sub-image (or its parent): take a private copy of our own rows.
    const std::size_t bytes = GetByteCount();
    Buffer* own = Buffer::Allocate(bytes, false);
    if (!own) return nullptr;
    // Only this picture's rows are copied, from its offset on, so the new buffer starts at offset
    // 0 and may be smaller than the shared one.
    std::memcpy(own->Data(), buffer_->Data() + offset_, bytes);
    Buffer::Unref(buffer_);
    buffer_ = own;
    offset_ = 0;
  }
  return buffer_->Data() + offset_;
}

// The copy has its own consecutive rows, even when this picture is a window. An empty picture
// gives an empty copy.
XANPixelImage* XANPixelImage::Duplicate() const {
  XANPixelImage* copy = CreateRaw(width_, height_, format_, false);
  std::size_t rowBytes = 0;
  const unsigned char* rows = GetRowsToRead(rowBytes);
  if (copy && rows) {
    CopyRows(rows, rowBytes, copy->NewPixels(),
             static_cast<std::size_t>(width_) * BytesPerPixel(format_), height_);
  }
  return copy;
}

XANPixelImage* XANPixelImage::Duplicate(int format) const {
  if (format == format_) return Duplicate();
  XANPixelImage* copy = CreateRaw(width_, height_, format, false);
  std::size_t sRow = 0;
  const unsigned char* s = GetRowsToRead(sRow);
  if (!copy || !s) return copy;
  unsigned char* d = copy->NewPixels();
  const std::size_t dRow = static_cast<std::size_t>(width_) * BytesPerPixel(format);
  // Source and target rows have different lengths: 100 pixels take 400 bytes in RGBA and 300 in
  // RGB.
  for (int y = 0; y < height_; ++y) ConvertRow(s + y * sRow, format_, d + y * dRow, format, width_);
  return copy;
}

XANPixelImage* XANPixelImage::CreateSubImage(int x0, int y0, int x1, int y1) const {
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > width_) x1 = width_;
  if (y1 > height_) y1 = height_;
  if (x0 >= x1 || y0 >= y1) return nullptr;
  const int w = x1 - x0, h = y1 - y0;
  const std::size_t bpp = static_cast<std::size_t>(BytesPerPixel(format_));
  const std::size_t row = static_cast<std::size_t>(width_) * bpp;
  // A window has no buffer to share, so even its whole rows are copied below.
  if (w == width_ && buffer_) {
    // Whole rows: share the buffer; whichever side writes first takes its own copy.
    XANPixelImage* sub = new (std::nothrow) XANPixelImage(w, h, format_);
    if (!sub) return nullptr;
    sub->buffer_ = buffer_;
    // Offsets add up, so a sub-image of a sub-image still points into the same buffer. Rows 10 to
    // 20 of an RGB picture 100 pixels wide start 10 x 300 = 3000 bytes further on.
    sub->offset_ = offset_ + static_cast<std::size_t>(y0) * row;
    ++buffer_->refs;
    return sub;
  }
  std::size_t rowBytes = 0;
  const unsigned char* rows = GetRowsToRead(rowBytes);
  if (!rows) return nullptr;
  XANPixelImage* sub = CreateRaw(w, h, format_, false);
  if (!sub) return nullptr;
  CopyRows(rows + static_cast<std::size_t>(y0) * rowBytes + x0 * bpp, rowBytes, sub->NewPixels(),
           static_cast<std::size_t>(w) * bpp, h);
  return sub;
}

// Copies no pixels: the window shows later changes to the picture underneath until it is written
// to itself. Null when nothing is left after clipping.
XANPixelImage* XANPixelImage::CreateWindowImage(int x0, int y0, int x1, int y1) const {
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > width_) x1 = width_;
  if (y1 > height_) y1 = height_;
  if (x0 >= x1 || y0 >= y1 || !HasPixels()) return nullptr;
  XANPixelImage* window = new (std::nothrow) XANPixelImage(x1 - x0, y1 - y0, format_);
  if (!window) return nullptr;
  // A window into a window looks straight into the picture underneath.
  const XANPixelImage* base = window_ ? window_ : this;
  std::size_t rowBytes = 0;
  GetRowsToRead(rowBytes);
  // The cast is there for the reference count; writing to the window goes to a copy, not through
  // this pointer.
  window->window_ = const_cast<XANPixelImage*>(base);
  window->window_->AddRef();
  // Counted from the base's first row, not kept as an address, so the window still fits when the
  // base moves to a new buffer. In a 100-pixel RGB picture a window at (10, 20) starts at 6030;
  // one at (5, 5) inside it adds 1515, giving 7545, which is (15, 25) of the base.
  window->windowOffset_ = (window_ ? windowOffset_ : 0) + static_cast<std::size_t>(y0) * rowBytes +
                          static_cast<std::size_t>(x0) * BytesPerPixel(format_);
  return window;
}

void XANPixelImage::InvertLineProgression() {
  if (height_ < 2 || !HasPixels()) return;
  unsigned char* p = GetPixelsToModify();
  if (!p) return;
  const std::size_t row = static_cast<std::size_t>(width_) * BytesPerPixel(format_);
  // Swap rows in chunks through a small stack buffer: no allocation that could fail.
  unsigned char t[4096];
  // With an odd height the middle row stays where it is.
  for (int a = 0, b = height_ - 1; a < b; ++a, --b) {
    unsigned char* ra = p + static_cast<std::size_t>(a) * row;
    unsigned char* rb = p + static_cast<std::size_t>(b) * row;
    for (std::size_t done = 0; done < row; done += sizeof t) {
      // A row of 10000 bytes is swapped as 4096, 4096 and 1808.
      const std::size_t n = row - done < sizeof t ? row - done : sizeof t;
      std::memcpy(t, ra + done, n);
      std::memcpy(ra + done, rb + done, n);
      std::memcpy(rb + done, t, n);
    }
  }
}

XANPixelImage* XANPixelImage::CreateZoomedImage(int width, int height, int mode) const {
  if (width <= 0 || height <= 0 || width_ <= 0 || height_ <= 0 || !HasPixels()) return nullptr;
  if (mode != 1 && mode != 2) return nullptr;
  XANPixelImage* out = CreateRaw(width, height, format_, false);
  if (!out) return nullptr;
  const int bpp = BytesPerPixel(format_);
  unsigned char* d = out->NewPixels();
  bool ok = true;
  // Mode 1 averages when at least one side shrinks: 100 x 50 to 50 x 80 is averaged, to 200 x 100
  // it takes the nearest pixel as mode 2 does.
  if (mode == 1 && (width < width_ || height < height_)) {
    const unsigned char* pixels = GetPixelsToRead();  // area averaging reads consecutive rows
    ok = pixels && XANResampleArea(pixels, width_, height_, bpp, d, width, height);
  } else {
    // Working space for the resampler, one entry per target column.
    std::size_t* columns = static_cast<std::size_t*>(std::malloc(sizeof(std::size_t) * width));
    std::size_t rowBytes = 0;
    const unsigned char* rows = GetRowsToRead(rowBytes);
    ok = columns != nullptr && rows != nullptr;
    if (ok) XANResampleNearest(rows, width_, height_, rowBytes, bpp, d, width, height, columns);
    std::free(columns);
  }
  if (!ok) {
    out->Release();
    return nullptr;
  }
  return out;
}

bool XANPixelImage::UpdateZoomedImage(XANPixelImage* zoomed, const int* rectangles,
                                      int count) const {
  if (!zoomed || zoomed->format_ != format_ || width_ <= 0 || height_ <= 0 || !HasPixels())
    return false;
  const int w = zoomed->width_, h = zoomed->height_;
  // No rectangles means nothing to update, which is success; a negative count, or an empty target
  // with rectangles to update, is not.
  if (w <= 0 || h <= 0 || count <= 0) return count == 0;
  std::size_t rowBytes = 0;
  const unsigned char* rows = GetRowsToRead(rowBytes);
  // The source rows come first, so the zoomed picture is neither stamped nor copied when they
  // cannot be read.
  unsigned char* out = rows ? zoomed->GetPixelsToModify() : nullptr;
  return out && XANResampleAreaUpdate(rows, rowBytes, width_, height_, BytesPerPixel(format_), out,
                                      w, h, rectangles, count);
}

bool XANPixelImage::UpdateZoomedSubImage(XANPixelImage* zoomed, int x0, int y0, int x1, int y1,
                                         int width, int height, const int* rectangles, int count,
                                         int changed[4]) const {
  // Cleared before any return, so the caller finds an empty area when nothing was updated.
  changed[0] = changed[1] = changed[2] = changed[3] = 0;
  // The same clipping as CreateZoomedSubImage, so that the same source pixels are read.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  // width and height are the size of the whole zoomed cut; the picture passed in may be smaller
  // than that, but not larger.
  if (!zoomed || zoomed->format_ != format_ || x0 >= x1 || y0 >= y1 || !HasPixels() || width <= 0 ||
      height <= 0 || zoomed->width_ > width || zoomed->height_ > height)
    return false;
  if (count <= 0 || zoomed->width_ <= 0 || zoomed->height_ <= 0) return true;
  // Rectangles relative to the cut.
  int* relative = new (std::nothrow) int[static_cast<std::size_t>(count) * 4];
  if (!relative) return false;
  for (int k = 0; k < count; ++k) {
    const int* r = rectangles + static_cast<std::size_t>(k) * 4;
    int* t = relative + static_cast<std::size_t>(k) * 4;
    // With the cut starting at x0 = 100, columns 120 to 140 become 20 to 40. Parts outside the cut
    // are not clipped here, so values may be negative.
    t[0] = r[0] - x0;
    t[1] = r[1] - y0;
    t[2] = r[2] - x0;
    t[3] = r[3] - y0;
  }
  std::size_t row = 0;
  const unsigned char* rows = GetRowsToRead(row);
  unsigned char* out = rows ? zoomed->GetPixelsToModify() : nullptr;
  if (out) {
    const int bpp = BytesPerPixel(format_);
    XANResampleNearestUpdate(rows + static_cast<std::size_t>(y0) * row +
                                 static_cast<std::size_t>(x0) * static_cast<std::size_t>(bpp),
                             x1 - x0, y1 - y0, row, bpp, out, width, height, zoomed->width_,
                             zoomed->height_, relative, count, changed);
  }
  delete[] relative;
  return out != nullptr;
}

XANPixelImage* XANPixelImage::CreateZoomedSubImage(int x0, int y0, int x1, int y1, int width,
                                                   int height, int mode) const {
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > width_) x1 = width_;
  if (y1 > height_) y1 = height_;
  if (x0 >= x1 || y0 >= y1 || !HasPixels()) return nullptr;
  const int w = x1 - x0, h = y1 - y0;
  // Mode 1 from a 40 x 40 region to 20 x 60 takes this path since the width shrinks; to 80 x 80 it
  // goes on below, unless the region spans the full width.
  if (w == width_ || (mode == 1 && (width < w || height < h))) {
    // Whole rows are shared anyway, and area averaging reads a contiguous picture.
    XANPixelImage* sub = CreateSubImage(x0, y0, x1, y1);
    if (!sub) return nullptr;
    XANPixelImage* zoomed = sub->CreateZoomedImage(width, height, mode);
    // The zoomed picture has pixels of its own, so the cut can go whether or not the zoom
    // succeeded.
    sub->Release();
    return zoomed;
  }
  // Must come before the allocation of the columns, whose size is computed from width.
  if (width <= 0 || height <= 0 || (mode != 1 && mode != 2)) return nullptr;
  // Nearest neighbour reads only the pixels it keeps: straight from this picture's rows, with
  // no copy of the region first.
  XANPixelImage* out = CreateRaw(width, height, format_, false);
  if (!out) return nullptr;
  std::size_t* columns = static_cast<std::size_t*>(std::malloc(sizeof(std::size_t) * width));
  if (!columns) {
    out->Release();
    return nullptr;
  }
  const int bpp = BytesPerPixel(format_);
  std::size_t row = 0;
  const unsigned char* rows = GetRowsToRead(row);
  // The region's size goes with the full picture's row distance, which is how the resampler steps
  // over the pixels beside the region.
  XANResampleNearest(rows + static_cast<std::size_t>(y0) * row + static_cast<std::size_t>(x0) * bpp,
                     w, h, row, bpp, out->NewPixels(), width, height, columns);
  std::free(columns);
  return out;
}
