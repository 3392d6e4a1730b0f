/*
 * Shows a picture inside a fixed-size RGBA framebuffer, scaled to fit with its aspect kept,
 * centred, and laid over a checkerboard that shows through wherever the picture is not opaque. The
 * constructor creates the framebuffer and paints it through Refresh, which can be called again for
 * another picture. Each Refresh starts from a fresh checkerboard, blends in a temporary fitted
 * copy and then reports the change. The panel holds the framebuffer until its destructor releases
 * it.
 */
#include "platform/image/XANMMediaImageDlgFrmPreview.h"

#include <algorithm>
#include <cmath>

#include "platform/image/XANPixelImage.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgFrmPreview, XANDlgFrame, "FolioBench")

namespace {

// Side of one square of the checkerboard behind the picture, and its two greys.
constexpr int kCheckSize = 8;
constexpr unsigned char kCheckLight = 204;
constexpr unsigned char kCheckDark = 153;

void PaintCheckerboard(XANPixelImage* target) {
  unsigned char* out = target->GetPixelsToModify();
  if (!out) {
    return;
  }
  const int w = target->GetWidth(), h = target->GetHeight();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // The parity of the square's column plus row picks the grey: pixel (8, 0) gives 1 + 0, dark,
      // and (8, 8) gives 1 + 1, light.
      const unsigned char g =
          (((x / kCheckSize) + (y / kCheckSize)) % 2 == 0) ? kCheckLight : kCheckDark;
      unsigned char* p = out + (static_cast<std::size_t>(y) * w + x) * 4;
      p[0] = p[1] = p[2] = g;
      p[3] = 255;
    }
  }
}

// Blends an RGBA picture over the target with its bottom-left corner at (x0, y0).
void BlendOver(XANPixelImage* target, const XANPixelImage* picture, int x0, int y0) {
  unsigned char* out = target->GetPixelsToModify();
  const unsigned char* in = picture->GetPixelsToRead();
  if (!out || !in) {
    return;
  }
  const int tw = target->GetWidth(), th = target->GetHeight();
  const int pw = picture->GetWidth(), ph = picture->GetHeight();
  for (int y = 0; y < ph; ++y) {
    const int ty = y0 + y;
    if (ty < 0 || ty >= th) {
      continue;
    }
    for (int x = 0; x < pw; ++x) {
      const int tx = x0 + x;
      if (tx < 0 || tx >= tw) {
        continue;
      }
      const unsigned char* s = in + (static_cast<std::size_t>(y) * pw + x) * 4;
      unsigned char* d = out + (static_cast<std::size_t>(ty) * tw + tx) * 4;
      const int a = s[3];
      for (int c = 0; c < 3; ++c) {
        // Adding 127 before dividing rounds to nearest: 255 at alpha 128 over 204 is 58548 / 255 =
        // 229.6, stored as 230 instead of 229.
        d[c] = static_cast<unsigned char>((s[c] * a + d[c] * (255 - a) + 127) / 255);
      }
      d[3] = 255;
    }
  }
}

}  // namespace

XANMMediaImageDlgFrmPreview::XANMMediaImageDlgFrmPreview(
    XANDialog* father, const XANString& identifier, const XANPixelImage* image,
    const XANUnicodeString* text, int width, int height, int /*flag*/, unsigned long long style)
    : XANDlgFrame(father, identifier, style),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      caption_(text ? *text : XANUnicodeString()) {
  framebuffer_ = XANPixelImage::Create(width_, height_, XANPixelImage::kRGBA);
  Refresh(image);
}

XANMMediaImageDlgFrmPreview::~XANMMediaImageDlgFrmPreview() {
  if (framebuffer_) {
    framebuffer_->Release();
  }
  framebuffer_ = nullptr;
}

// The caller owns the result and must release it; null means no picture, an empty one or a failed
// step.
XANPixelImage* XANMMediaImageDlgFrmPreview::CreateAdjustedImage(const XANPixelImage* image) const {
  if (!image) {
    return nullptr;
  }
  const int w = image->GetWidth(), h = image->GetHeight();
  if (w <= 0 || h <= 0) {
    return nullptr;
  }
  // The largest size with the picture's aspect that fits the panel, never below one pixel.
  const double scale = std::min(static_cast<double>(width_) / w, static_cast<double>(height_) / h);
  // A 400 × 300 picture in a 100 × 100 panel has scale 0.25 and becomes 100 × 75. The inner max
  // keeps the clamp's bounds in order when the panel has zero width.
  const int fw = std::clamp(static_cast<int>(std::lround(w * scale)), 1, std::max(width_, 1));
  const int fh = std::clamp(static_cast<int>(std::lround(h * scale)), 1, std::max(height_, 1));

  XANPixelImage* rgba =
      image->GetFormat() == XANPixelImage::kRGBA ? nullptr : image->Duplicate(XANPixelImage::kRGBA);
  const XANPixelImage* source = rgba ? rgba : image;
  if (source->GetFormat() != XANPixelImage::kRGBA) {
    return nullptr;  // conversion failed
  }

  XANPixelImage* fitted = nullptr;
  if (fw == w && fh == h) {
    // Either branch yields a separate object, so releasing the result never drops the caller's own
    // picture.
    fitted = rgba ? rgba : source->Duplicate();
    rgba = nullptr;  // handed over (or never made)
  } else {
    // Area averaging when reducing keeps thin lines visible; blocks when enlarging.
    const int mode = (fw < w || fh < h) ? 1 : 2;
    fitted = source->CreateZoomedImage(fw, fh, mode);
  }
  if (rgba) {
    rgba->Release();
  }
  return fitted;
}

// Without a usable picture the bare checkerboard remains, so no earlier picture lingers.
void XANMMediaImageDlgFrmPreview::Refresh(const XANPixelImage* image) {
  if (framebuffer_) {
    PaintCheckerboard(framebuffer_);
    XANPixelImage* fitted = CreateAdjustedImage(image);
    if (fitted) {
      // An odd leftover puts the extra row on top: 75 rows in 100 start at row 12, leaving 13
      // above.
      BlendOver(framebuffer_, fitted, (width_ - fitted->GetWidth()) / 2,
                (height_ - fitted->GetHeight()) / 2);
      fitted->Release();
    }
  }
  Changed(XANChange::Framebuffer);
}
