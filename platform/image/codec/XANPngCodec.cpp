#include "platform/image/codec/XANPngCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "platform/image/XANPixelImage.h"
#include "platform/image/codec/XANAtomicFileWriter.h"
#include "platform/image/codec/XANImageCodecStatus.h"

namespace {

struct Source {
  const unsigned char* data;
  std::size_t size, pos;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t n) {
  Source* s = static_cast<Source*>(png_get_io_ptr(png));
  if (s->size - s->pos < n) png_error(png, "PNG file truncated");
  std::memcpy(out, s->data + s->pos, n);
  s->pos += n;
}

void WriteToFile(png_structp png, png_bytep data, png_size_t n) {
  XANAtomicFileWriter* out = static_cast<XANAtomicFileWriter*>(png_get_io_ptr(png));
  if (!out->Write(data, n)) png_error(png, "write error");
}

void FlushNothing(png_structp) {}

// libpng's errors: the first message is kept and control returns to the setjmp of the caller.
void OnError(png_structp png, png_const_charp message) {
  static_cast<XANImageCodecStatus*>(png_get_error_ptr(png))->Fail("PNG: %s", message);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // ancillary trouble is not worth a line

// Everything between setjmp and the end lives here, with the values that a longjmp must see
// held in volatile variables.
XANPixelImage* Decode(png_structp png, png_infop info, XANImageCodecStatus& status) {
  XANPixelImage* volatile image = nullptr;
  png_bytep* volatile rows = nullptr;
  if (setjmp(png_jmpbuf(png))) {
    if (image) image->Release();
    std::free(rows);
    return nullptr;
  }
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);  // the picture budget decides
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, type = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
  const unsigned long long bytes = static_cast<unsigned long long>(width) * height * 4;
  if (bytes > XANPixelImage::GetMemoryBudget()) {
    status.Fail("%u x %u picture is over the picture budget of %zu bytes", width, height,
                XANPixelImage::GetMemoryBudget());
    return nullptr;
  }
  const bool tRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  png_set_scale_16(png);
  if (!(type & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !tRNS) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
    status.Fail("PNG: unexpected row layout");
    return nullptr;
  }
  image = XANPixelImage::Create(static_cast<int>(width), static_cast<int>(height), XANPixelImage::kRGBA);
  if (!image) {
    status.Fail("cannot allocate a %u x %u picture", width, height);
    return nullptr;
  }
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * (height ? height : 1)));
  if (!rows) {
    status.Fail("out of memory");
    image->Release();
    return nullptr;
  }
  unsigned char* pixels = image->GetPixelsToModify();
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  for (png_uint_32 i = 0; i < height; ++i) rows[i] = pixels + (height - 1 - i) * stride;  // file rows run down
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  std::free(rows);
  return image;
}

int Encode(png_structp png, png_infop info, const XANPixelImage* rgba, XANAtomicFileWriter& out) {
  if (setjmp(png_jmpbuf(png))) return out.Failed() ? -3 : -5;
  const int w = rgba->GetWidth(), h = rgba->GetHeight();
  const unsigned char* pixels = rgba->GetPixelsToRead();
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  bool opaque = true;
  for (std::size_t i = 3; opaque && i < stride * h; i += 4) opaque = pixels[i] == 255;
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drop the alpha bytes of each row
  for (int i = 0; i < h; ++i) png_write_row(png, pixels + (h - 1 - i) * stride);  // top row first
  png_write_end(png, info);
  return 0;
}

}  // namespace

bool XANPngCodec::HasSignature(const unsigned char* data, std::size_t size) {
  return size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

XANPixelImage* XANPngCodec::Read(const unsigned char* data, std::size_t size, XANImageCodecStatus& status) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &status, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    status.Fail("out of memory");
    return nullptr;
  }
  Source source{data, size, 0};
  png_set_read_fn(png, &source, ReadFromSource);
  XANPixelImage* image = Decode(png, info, status);
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

int XANPngCodec::Write(const XANPixelImage* rgba, XANAtomicFileWriter& out, XANImageCodecStatus& status) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &status, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    status.Fail("out of memory");
    return -5;
  }
  png_set_write_fn(png, &out, WriteToFile, FlushNothing);
  const int result = Encode(png, info, rgba, out);
  png_destroy_write_struct(&png, &info);
  return result;
}
