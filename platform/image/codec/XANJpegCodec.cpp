/*
 * Reads and writes JPEG through libjpeg, from memory on the way in and through a buffered
 * destination into XANAtomicFileWriter on the way out. Fatal library errors leave by longjmp to
 * the setjmp at the top of Decode or Encode. Read and Write therefore own the libjpeg structs and
 * destroy them after those functions return, by whichever way. Rows are flipped in both
 * directions, as JPEG starts at the top and our pictures at the bottom.
 */
#include "platform/image/codec/XANJpegCodec.h"

// jpeglib.h needs FILE and size_t declared before it is read.
// clang-format off
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include "platform/image/XANPixelImage.h"
#include "platform/image/codec/XANAtomicFileWriter.h"
#include "platform/image/codec/XANExifOrientation.h"
#include "platform/image/codec/XANImageCodecStatus.h"

namespace {

// libjpeg's fatal errors come back here by longjmp; the message is kept for the stderr line.
// Warnings that mean the data ran out are remembered: such a file is refused, not shown half
// grey.
struct ErrorManager {
  // Must stay the first member: libjpeg hands back a pointer to it, which the callbacks cast to
  // the whole ErrorManager.
  jpeg_error_mgr base;
  // Valid only while the function that called setjmp is still running.
  std::jmp_buf jump;
  XANImageCodecStatus* status;
  bool truncated;
  bool endOfFile;  // the data ran out, rather than a segment being cut short
  char warning[JMSG_LENGTH_MAX];
};

// Must not return, as libjpeg does not expect to go on after a fatal error.
void OnFatal(j_common_ptr cinfo) {
  ErrorManager* e = reinterpret_cast<ErrorManager*>(cinfo->err);
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  if (cinfo->err->msg_code == JERR_INPUT_EMPTY || e->endOfFile) {
    e->status->Explain("the file ends early");
  }
  e->status->Fail("JPEG: %s", text);
  std::longjmp(e->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  ErrorManager* e = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level >= 0) return;  // trace messages
  const int code = cinfo->err->msg_code;
  if (code == JWRN_JPEG_EOF) e->endOfFile = true;
  // Only the first of these warnings keeps its text. Other warnings are merely counted, and the
  // picture is still shown.
  if ((code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) && !e->truncated) {
    e->truncated = true;
    (*cinfo->err->format_message)(cinfo, e->warning);
  }
  cinfo->err->num_warnings++;
}

// Replaces libjpeg's default, which prints to stderr.
void OnOutput(j_common_ptr) {}

void Install(ErrorManager& e, XANImageCodecStatus& status) {
  // Fills in the whole table with defaults, so it has to come before the replacements below.
  jpeg_std_error(&e.base);
  e.base.error_exit = OnFatal;
  e.base.emit_message = OnMessage;
  e.base.output_message = OnOutput;
  e.status = &status;
  e.truncated = false;
  e.endOfFile = false;
  e.warning[0] = '\0';
}

// Multiplies two values on a 0 to 255 scale, rounding to nearest: 200 and 128 give (25600 + 127) /
// 255 = 100, and 255 leaves the other value unchanged.
inline unsigned char Mul255(unsigned a, unsigned b) {
  return static_cast<unsigned char>((a * b + 127) / 255);
}

// Turns one row of grey or CMYK into opaque RGBA. The inks are first brought to "255 means no
// ink", then each colour is dimmed by black: four zeros in a plain file, or four 255s in an Adobe
// one, become white.
void ToRgba(const JSAMPLE* s, J_COLOR_SPACE space, bool adobe, JDIMENSION width, unsigned char* o) {
  for (JDIMENSION x = 0; x < width; ++x, o += 4) {
    if (space == JCS_GRAYSCALE) {
      o[0] = o[1] = o[2] = s[x];
    } else {  // CMYK; Adobe files store it inverted
      const JSAMPLE* p = s + 4 * x;
      const unsigned c = adobe ? p[0] : 255 - p[0], m = adobe ? p[1] : 255 - p[1];
      const unsigned y = adobe ? p[2] : 255 - p[2], k = adobe ? p[3] : 255 - p[3];
      o[0] = Mul255(c, k);
      o[1] = Mul255(m, k);
      o[2] = Mul255(y, k);
    }
    o[3] = 255;
  }
}

XANPixelImage* Decode(jpeg_decompress_struct& cinfo, ErrorManager& errors,
                      const unsigned char* data, std::size_t size, XANImageCodecStatus& status) {
  // Both pointers change after setjmp, and without volatile their values would be indeterminate
  // after a longjmp.
  XANPixelImage* volatile image = nullptr;
  JSAMPLE* volatile row = nullptr;
  if (setjmp(errors.jump)) {
    if (image) image->Release();
    std::free(row);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  // Has to precede jpeg_read_header, which otherwise skips these segments. The limit of 0xFFFF
  // keeps a segment whole.
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);  // Exif: the camera's orientation
  jpeg_read_header(&cinfo, TRUE);
  int orientation = 1;
  // APP1 segments also carry other data, for which FromSegment gives 1, so the search goes on to
  // the next one.
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m && orientation == 1; m = m->next) {
    if (m->marker == JPEG_APP0 + 1)
      orientation = XANExifOrientation::FromSegment(m->data, m->data_length);
  }
  const unsigned long long bytes =
      static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height * 4;
  // Tested on the header's figures, before the decompressor starts and the picture is allocated.
  if (bytes > XANPixelImage::GetMemoryBudget()) {
    status.TooBig(cinfo.image_width, cinfo.image_height);
    return nullptr;
  }
  // libjpeg turns YCCK into CMYK but neither into RGB, so ToRgba does the last step.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  if (cmyk)
    cinfo.out_color_space = JCS_CMYK;
  else if (cinfo.num_components == 1)
    cinfo.out_color_space = JCS_GRAYSCALE;
  else
    cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  const JDIMENSION width = cinfo.output_width, height = cinfo.output_height;
  image = XANPixelImage::Create(static_cast<int>(width), static_cast<int>(height),
                                XANPixelImage::kRGBA);
  if (!image) {
    status.FailPlain("there is not enough memory for the picture",
                     "cannot allocate a %u x %u picture", width, height);
    return nullptr;
  }
  // Colour pictures decode straight into the picture's rows. Only grey and CMYK need a row in
  // between.
  if (cinfo.out_color_space != JCS_EXT_RGBA) {
    row = static_cast<JSAMPLE*>(
        std::malloc(static_cast<std::size_t>(width) * cinfo.output_components));
    if (!row) {
      status.Fail("out of memory");
      image->Release();
      return nullptr;
    }
  }
  unsigned char* pixels = image->GetPixelsToModify();
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  while (cinfo.output_scanline < height) {
    // In a picture of 100 rows, scanline 0 goes to row 99. The target is worked out before the
    // read, which advances output_scanline.
    unsigned char* target =
        pixels + (height - 1 - cinfo.output_scanline) * stride;  // rows run down
    JSAMPROW into = row ? row : target;
    if (jpeg_read_scanlines(&cinfo, &into, 1) != 1) break;
    if (row) ToRgba(row, cinfo.out_color_space, cinfo.saw_Adobe_marker != 0, width, target);
  }
  // Reads on to the end marker and may still warn of missing data, so errors.truncated is tested
  // only afterwards. It is also the last call that can jump back, so freeing the row below cannot
  // happen twice.
  jpeg_finish_decompress(&cinfo);
  std::free(row);
  if (errors.truncated) {
    status.FailPlain(errors.endOfFile ? "the file ends early" : "the JPEG data is damaged",
                     "JPEG data truncated or corrupt (%s)", errors.warning);
    image->Release();
    return nullptr;
  }
  // Photos open upright: the pixels are turned as the camera recorded.
  if (orientation != 1) {
    // The result carries its own reference, so the stored picture is released whether or not the
    // turn succeeded.
    XANPixelImage* upright = XANExifOrientation::Upright(image, orientation);
    image->Release();
    image = nullptr;
    if (!upright) {
      status.FailPlain("there is not enough memory for the picture",
                       "cannot allocate the upright %u x %u picture", height, width);
    }
    return upright;
  }
  return image;
}

struct Destination {
  // First member for the same reason as in ErrorManager: cinfo->dest is cast back to Destination.
  jpeg_destination_mgr base;
  XANAtomicFileWriter* out;
  JOCTET buffer[16384];
};

void InitDestination(j_compress_ptr cinfo) {
  Destination* d = reinterpret_cast<Destination*>(cinfo->dest);
  d->base.next_output_byte = d->buffer;
  d->base.free_in_buffer = sizeof d->buffer;
}

boolean EmptyBuffer(j_compress_ptr cinfo) {
  Destination* d = reinterpret_cast<Destination*>(cinfo->dest);
  // libjpeg wants the entire buffer written here, whatever free_in_buffer says. ERREXIT does not
  // return but ends in OnFatal and its longjmp.
  if (!d->out->Write(d->buffer, sizeof d->buffer)) ERREXIT(cinfo, JERR_FILE_WRITE);
  d->base.next_output_byte = d->buffer;
  d->base.free_in_buffer = sizeof d->buffer;
  return TRUE;
}

// Writes what is left after the last full buffer: with 16000 bytes free, 384 remain. It is called
// from jpeg_finish_compress, so an encoding that failed earlier does not reach it.
void TermDestination(j_compress_ptr cinfo) {
  Destination* d = reinterpret_cast<Destination*>(cinfo->dest);
  const std::size_t n = sizeof d->buffer - d->base.free_in_buffer;
  if (n && !d->out->Write(d->buffer, n)) ERREXIT(cinfo, JERR_FILE_WRITE);
}

int Encode(jpeg_compress_struct& cinfo, ErrorManager& errors, Destination& dest,
           const XANPixelImage* rgba, int quality, bool grey) {
  // A jump lands here, and the writer's state tells a failed write (-3) from any other libjpeg
  // error (-5).
  if (setjmp(errors.jump)) return dest.out->Failed() ? -3 : -5;
  jpeg_create_compress(&cinfo);
  dest.base.init_destination = InitDestination;
  dest.base.empty_output_buffer = EmptyBuffer;
  dest.base.term_destination = TermDestination;
  cinfo.dest = &dest.base;
  cinfo.image_width = static_cast<JDIMENSION>(rgba->GetWidth());
  cinfo.image_height = static_cast<JDIMENSION>(rgba->GetHeight());
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_RGBA;  // the alpha byte is skipped
  // Chooses its defaults from in_color_space, so that must be set before, and the grey and quality
  // settings after, or they would be overwritten.
  jpeg_set_defaults(&cinfo);
  if (grey) jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const unsigned char* pixels = rgba->GetPixelsToRead();
  const std::size_t stride = static_cast<std::size_t>(rgba->GetWidth()) * 4;
  while (cinfo.next_scanline < cinfo.image_height) {
    // The cast only satisfies libjpeg's signature; the compressor does not change its input rows.
    JSAMPROW r =
        const_cast<JSAMPROW>(pixels + (cinfo.image_height - 1 - cinfo.next_scanline) * stride);
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  return 0;
}

}  // namespace

bool XANJpegCodec::HasSignature(const unsigned char* data, std::size_t size) {
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

XANPixelImage* XANJpegCodec::Read(const unsigned char* data, std::size_t size,
                                  XANImageCodecStatus& status) {
  jpeg_decompress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  ErrorManager errors;
  Install(errors, status);
  // The error manager has to be in place before the struct is created, since creation itself can
  // report a fatal error.
  cinfo.err = &errors.base;
  XANPixelImage* image = Decode(cinfo, errors, data, size, status);
  jpeg_destroy_decompress(&cinfo);
  return image;
}

int XANJpegCodec::Write(const XANPixelImage* rgba, XANAtomicFileWriter& out, int quality, bool grey,
                        XANImageCodecStatus& status) {
  jpeg_compress_struct cinfo;
  std::memset(&cinfo, 0, sizeof cinfo);
  ErrorManager errors;
  Install(errors, status);
  cinfo.err = &errors.base;
  // Kept on the heap because of its 16 KiB buffer. If this fails, libjpeg has not been started and
  // there is nothing to destroy.
  Destination* dest = static_cast<Destination*>(std::malloc(sizeof(Destination)));
  if (!dest) {
    status.Fail("out of memory");
    return -5;
  }
  dest->out = &out;
  const int result = Encode(cinfo, errors, *dest, rgba, quality, grey);
  jpeg_destroy_compress(&cinfo);
  std::free(dest);
  return result;
}
