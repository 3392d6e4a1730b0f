/*
 * Turns picture files or byte buffers into pictures and writes pictures back to files, leaving the
 * format work to one codec per type. Reading chooses the codec from the leading bytes, not from
 * the file name; writing goes by the type the caller passes. A read checks the opened file, then
 * either streams a PNG from the descriptor or loads the whole file and decodes it from memory. A
 * write converts to RGBA if needed, encodes into an atomic writer, then commits or aborts.
 * Failures are gathered in a status object and passed to one reporting function, which keeps the
 * last reason and detail in static buffers.
 */
#include "platform/image/XANMMediaImageFileManager.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/image/XANPixelImage.h"
#include "platform/image/codec/XANAtomicFileWriter.h"
#include "platform/image/codec/XANBmpCodec.h"
#include "platform/image/codec/XANIcoCodec.h"
#include "platform/image/codec/XANImageCodecStatus.h"
#include "platform/image/codec/XANJpegCodec.h"
#include "platform/image/codec/XANPngCodec.h"

namespace {

// Shared by the two places that turn down unknown content, so the user gets the same words from
// both.
constexpr const char* kNotAPicture = "not a BMP, PNG, JPEG or ICO picture";

// A file is read whole into memory (a PNG a buffer at a time as it decodes); beyond the
// picture budget plus room for headers and metadata no picture file we accept can be.
constexpr std::size_t kFileSlack = std::size_t{16} << 20;

// Whether an open file starts with the PNG signature (its offset does not move).
bool IsPngFile(int fd) {
  // Fewer than 8 bytes or a read error counts as "not PNG"; the caller then takes the ordinary
  // read path, which does its own error reporting. pread leaves the offset at 0, which that path
  // relies on to load the file from its first byte.
  unsigned char head[8];
  ssize_t n;
  do {
    n = pread(fd, head, sizeof head, 0);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof head) && XANPngCodec::HasSignature(head, sizeof head);
}

bool gReportOnStderr = true;
char gLastReason[256];
char gLastDetail[256];

// Keeps both texts before looking at the stderr switch, so they can be asked for even when
// printing is off. Each is cut to 255 characters plus the terminator. Only the plain reason is
// printed; the detail is reachable through GetLastDetail alone.
void Report(const char* name, const XANImageCodecStatus& status) {
  std::snprintf(gLastReason, sizeof gLastReason, "%s", status.Reason());
  std::snprintf(gLastDetail, sizeof gLastDetail, "%s", status.Detail());
  if (!gReportOnStderr) return;
  std::fprintf(stderr, "%s: %s\n", name && *name ? name : "(unnamed)", status.Reason());
}

// What a user is told of a failure whose reader gave only its own words.
const char* PlainOfType(int type) {
  switch (type) {
    case XANMMediaImageFileManager::kBMP:
      return "the BMP data is damaged";
    case XANMMediaImageFileManager::kPNG:
      return "the PNG data is damaged";
    case XANMMediaImageFileManager::kJPEG:
      return "the JPEG data is damaged";
    case XANMMediaImageFileManager::kICO:
      return "the ICO data is damaged";
    default:
      return kNotAPicture;
  }
}

// A picture of that type the codec did not give: why, in the user's words, once.
void ReportUnread(const char* name, int type, XANImageCodecStatus& status) {
  // A reason the codec has already set is kept; the general one is used only when it returned no
  // picture and no failure.
  if (!status.Failed()) status.Fail("cannot be read");
  status.Explain(PlainOfType(type));
  Report(name, status);
}

// Options: words separated by spaces or commas; "quality=N" (1..100, default 90) and "grey".
struct JpegOptions {
  int quality = 90;
  bool grey = false;
  // Words are case-sensitive, unknown ones are skipped, and a later valid "quality=" replaces an
  // earlier one. "quality=75,grey" gives 75 and grey; an empty or null string leaves the defaults.
  explicit JpegOptions(const char* options) {
    for (const char* p = options; p && *p;) {
      while (*p == ' ' || *p == ',') ++p;
      const char* end = p;
      while (*end && *end != ' ' && *end != ',') ++end;
      const std::size_t n = static_cast<std::size_t>(end - p);
      // More than 8 characters means that at least one follows the "=".
      if (n > 8 && std::strncmp(p, "quality=", 8) == 0) {
        char* stop = nullptr;
        const long v = std::strtol(p + 8, &stop, 10);
        // The number must fill the word up to its separator: in "quality=85x" strtol stops at the
        // x, so the quality stays 90. "quality=0" and "quality=101" are ignored too, not clamped.
        if (stop == end && v >= 1 && v <= 100) quality = static_cast<int>(v);
      } else if (n == 4 && std::strncmp(p, "grey", 4) == 0) {
        grey = true;
      }
      p = end;
    }
  }
};

}  // namespace

// The directory part is cut off first, so a dot in a folder name does not count: "dir.d/readme"
// gives "", while "a/photo.tar.PNG" gives "PNG", with its case kept.
XANString XANMMediaImageFileManager::GetFileExtension(const char* path) {
  if (!path) return XANString("");
  const char* name = std::strrchr(path, '/');
  name = name ? name + 1 : path;
  const char* dot = std::strrchr(name, '.');
  // ".profile" is a name, not an extension; "name." has an empty one.
  if (!dot || dot == name) return XANString("");
  return XANString(dot + 1);
}

int XANMMediaImageFileManager::GetTypeFromExtension(const char* extension) {
  if (!extension) return kUnknown;
  // One leading dot is dropped, so "png" and ".PNG" give the same type.
  if (*extension == '.') ++extension;
  if (strcasecmp(extension, "bmp") == 0) return kBMP;
  if (strcasecmp(extension, "png") == 0) return kPNG;
  if (strcasecmp(extension, "jpg") == 0 || strcasecmp(extension, "jpeg") == 0) return kJPEG;
  if (strcasecmp(extension, "ico") == 0) return kICO;
  return kUnknown;
}

// Returns 0 on success, -1 for unusable arguments or an empty picture, -5 for an icon that does
// not fit or a failed conversion, and otherwise the code of the writer or encoder. Every non-zero
// return is reported first. The options matter for JPEG only.
int XANMMediaImageFileManager::Write(const XANPixelImage* image, const XANUnicodeString& path,
                                     int type, const char* options) {
  XANImageCodecStatus status;
  const char* name = path.c_str();
  if (!image || path.IsEmpty() || (type != kBMP && type != kPNG && type != kJPEG && type != kICO)) {
    if (!image)
      status.Fail("no picture to write");
    else if (path.IsEmpty())
      status.Fail("no file name");
    else
      status.FailPlain("the name does not say which type to write (.bmp, .png or .jpg)",
                       "unknown image type %d", type);
    Report(name, status);
    return -1;
  }
  if (image->GetWidth() <= 0 || image->GetHeight() <= 0) {
    status.Fail("an empty picture cannot be written");
    Report(name, status);
    return -1;
  }
  // An icon too large is refused before a temporary file is made.
  if (type == kICO && !XANIcoCodec::Fits(image->GetWidth(), image->GetHeight(), status)) {
    Report(name, status);
    return -5;
  }
  // The encoders take RGBA; other formats are converted on a copy.
  XANPixelImage* converted = nullptr;
  // Borrowed from either the caller's picture or the copy; only the copy is released at the end.
  const XANPixelImage* rgba = image;
  if (image->GetFormat() != XANPixelImage::kRGBA) {
    converted = image->Duplicate(XANPixelImage::kRGBA);
    if (!converted) {
      status.FailPlain("there is not enough memory to write it",
                       "cannot convert the picture for writing");
      Report(name, status);
      return -5;
    }
    rgba = converted;
  }
  XANAtomicFileWriter out;
  int result = out.Open(name, status);
  if (result == 0) {
    switch (type) {
      case kBMP:
        result = XANBmpCodec::Write(rgba, out, status);
        break;
      case kPNG:
        result = XANPngCodec::Write(rgba, out, status);
        break;
      case kICO:
        result = XANIcoCodec::Write(rgba, out, status);
        break;
      // Only JPEG can arrive here, since other types were turned down at the top.
      default: {
        const JpegOptions jpeg(options);
        result = XANJpegCodec::Write(rgba, out, jpeg.quality, jpeg.grey, status);
        break;
      }
    }
    // Commit is reached only after the encoder succeeded; a failed encoding is aborted instead. A
    // failed Commit becomes the result and is reported below like any other failure.
    if (result == 0)
      result = out.Commit();
    else
      out.Abort();
  }
  if (converted) converted->Release();
  if (result != 0) Report(name, status);
  return result;
}

void XANMMediaImageFileManager::SetWriteFailureAfterBytes(long long bytes) {
  XANAtomicFileWriter::SetFailAfterBytes(bytes);
}

// Returns null on failure, after reporting it once. Apart from PNG, the decoding is left to
// ReadFromMemory.
XANPixelImage* XANMMediaImageFileManager::Read(const char* path) {
  XANImageCodecStatus status;
  if (!path || !*path) {
    status.Fail("no file name");
    Report(path, status);
    return nullptr;
  }
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Saved at once, because later calls may change errno.
    const int error = errno;
    status.FailPlain(XANImageCodecStatus::PlainError(error), "cannot open: %s",
                     std::strerror(error));
    Report(path, status);
    return nullptr;
  }
  struct stat st;
  unsigned char* data = nullptr;
  std::size_t size = 0;
  // The checks use the open descriptor, not the path, so they describe the very file that will be
  // read even if the name is replaced meanwhile. Each failing branch only marks the status; the
  // shared tail closes and reports.
  if (fstat(fd, &st) != 0) {
    status.Fail("cannot be examined: %s", std::strerror(errno));
  } else if (S_ISDIR(st.st_mode)) {
    status.FailPlain("it is a folder", "not a regular file");
  } else if (!S_ISREG(st.st_mode)) {
    status.FailPlain("it is not a file", "not a regular file");
  } else if (st.st_size <= 0) {
    status.FailPlain("the file is empty", "empty file");
  } else if (static_cast<unsigned long long>(st.st_size) >
             XANPixelImage::GetMemoryBudget() + kFileSlack) {
    status.FileTooBig(static_cast<unsigned long long>(st.st_size),
                      XANPixelImage::GetMemoryBudget() + kFileSlack);
  } else if (IsPngFile(fd)) {
    // Read a buffer at a time as it decodes: a whole copy of a large file costs more in new
    // pages than reading it does.
    XANPixelImage* image = XANPngCodec::ReadFile(fd, static_cast<std::size_t>(st.st_size), status);
    // This branch returns early, so it closes the descriptor and reports by itself.
    close(fd);
    if (!image) ReportUnread(path, kPNG, status);
    return image;
  } else {
    size = static_cast<std::size_t>(st.st_size);
    // The size is at least 1 here, so null can only mean that memory ran out; the loop below is
    // then skipped.
    data = static_cast<unsigned char*>(std::malloc(size));
    if (!data) status.FailPlain("there is not enough memory to read it", "out of memory");
    std::size_t done = 0;
    // read may deliver less than asked: with 10000 bytes wanted and 4096 received, the next turn
    // asks for 5904 at offset 4096. Bytes added to the file after fstat are not read.
    while (data && done < size) {
      const ssize_t n = ::read(fd, data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      // Zero before the expected size is reached means the file has become shorter; it is a
      // failure, so a partly filled buffer is never decoded.
      if (n <= 0) {
        if (n < 0) {
          const int error = errno;
          status.FailPlain(XANImageCodecStatus::PlainError(error), "read error: %s",
                           std::strerror(error));
        } else {
          status.FailPlain("the file changed while it was read", "file shrank while being read");
        }
        break;
      }
      done += static_cast<std::size_t>(n);
    }
  }
  close(fd);
  XANPixelImage* image = nullptr;
  if (!status.Failed()) {
    // ReadFromMemory reports its own failures, so a null result is not reported again here.
    image = ReadFromMemory(data, size, path);
  } else {
    Report(path, status);
  }
  std::free(data);
  return image;
}

XANPixelImage* XANMMediaImageFileManager::ReadFromMemory(const unsigned char* data,
                                                         unsigned long size, const char* name) {
  XANImageCodecStatus status;
  XANPixelImage* image = nullptr;
  // Also safe to ask for null data, which gives kUnknown. The type both picks the decoder and
  // selects the user's words if decoding fails; the name serves only for the report.
  const int type = GetTypeFromContent(data, size);
  if (!data || size == 0) {
    status.FailPlain("the file is empty", "empty file");
  } else if (type == kBMP) {
    image = XANBmpCodec::Read(data, size, status);
  } else if (type == kPNG) {
    image = XANPngCodec::Read(data, size, status);
  } else if (type == kJPEG) {
    image = XANJpegCodec::Read(data, size, status);
  } else if (type == kICO) {
    image = XANIcoCodec::Read(data, size, status);
  } else {
    status.FailPlain(kNotAPicture, "no BMP, PNG, JPEG or ICO signature");
  }
  if (!image) ReportUnread(name, type, status);
  return image;
}

// The first matching signature wins, so the order of the tests matters. A match says nothing about
// whether the rest of the data can be decoded.
int XANMMediaImageFileManager::GetTypeFromContent(const unsigned char* data, unsigned long size) {
  if (!data) return kUnknown;
  if (XANBmpCodec::HasSignature(data, size)) return kBMP;
  if (XANPngCodec::HasSignature(data, size)) return kPNG;
  if (XANJpegCodec::HasSignature(data, size)) return kJPEG;
  if (XANIcoCodec::HasSignature(data, size)) return kICO;
  return kUnknown;
}

// Looks at no more than the first 16 bytes. A file that cannot be opened or read, a folder or an
// empty file gives kUnknown silently, leaving the last reason and detail untouched.
int XANMMediaImageFileManager::GetTypeOfFile(const char* path) {
  if (!path) return kUnknown;
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kUnknown;
  unsigned char head[16];
  const ssize_t n = ::read(fd, head, sizeof head);
  close(fd);
  return n > 0 ? GetTypeFromContent(head, static_cast<unsigned long>(n)) : kUnknown;
}

// Points into a static buffer that the next reported failure overwrites, so copy the text to keep
// it. It is empty until a first failure, and a later success does not clear it.
const char* XANMMediaImageFileManager::GetLastReason() { return gLastReason; }

const char* XANMMediaImageFileManager::GetLastDetail() { return gLastDetail; }

void XANMMediaImageFileManager::SetReportOnStderr(bool report) { gReportOnStderr = report; }
