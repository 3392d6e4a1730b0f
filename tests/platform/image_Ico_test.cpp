// Icon files: read as an independent writer (python3-pil) writes them, at every depth the
// reader takes; damaged files refused from their headers; written files read back by that
// independent reader (every size, alpha included) and by ours; alpha kept by BMP and PNG.

#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"
#include "tests/platform/image_TestPictures.h"

namespace {

using Manager = XANMMediaImageFileManager;
using Bytes = std::vector<unsigned char>;

// With Python anywhere else, HavePil returns false and the set-up of each test here fails.
const char* const kPython = "/usr/bin/python3";

// Returns what the command prints on its standard output. The exit status is dropped, so callers
// judge by the text, and several add 2>&1 to get error messages into it. Nothing is quoted here:
// callers put paths in single quotes themselves. An empty string can also mean that the pipe did
// not open.
std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

bool HavePil() {
  // A failed import prints its traceback to /dev/null and leaves the output empty, which differs
  // from the expected line.
  return Shell(std::string(kPython) + " -c 'import PIL; print(1)' 2>/dev/null") == "1\n";
}

// The pixels as the independent reader sees them: hex of RGBA bytes, top row first. For an
// icon, `side` picks the picture of that size.
std::string PilPixels(const std::string& path, int side = 0) {
  // The script reaches the shell inside double quotes, so it may use single quotes but no double
  // quotes, dollar signs or backquotes. A side of 0 skips the icon lookup, which other kinds of
  // image do not have.
  const std::string script =
      "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
      "side = int(sys.argv[2])\n"
      "if side: im = im.ico.getimage((side, side))\n"
      "print(im.convert('RGBA').tobytes().hex())\n";
  // With 2>&1 a Python traceback becomes the returned text, so the comparison fails and shows the
  // cause.
  return Shell(std::string(kPython) + " -c \"" + script + "\" '" + path + "' " +
               std::to_string(side) + " 2>&1");
}

// Our picture in the same form.
std::string Hex(const XANPixelImage* image) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  const int w = image->GetWidth();
  const unsigned char* p = image->GetPixelsToRead();
  // Our rows are stored bottom row first, so they are walked backwards to match the top-first
  // order of PilPixels. The newline at the end matches the one Python's print adds.
  for (int y = image->GetHeight() - 1; y >= 0; --y)
    for (int i = 0; i < 4 * w; ++i) {
      const unsigned char v = p[static_cast<std::size_t>(y) * 4 * w + i];
      out += kDigits[v >> 4];
      out += kDigits[v & 15];
    }
  return out + "\n";
}

XANPixelImage* Picture(int w, int h, const std::function<unsigned(int, int)>& word) {
  XANPixelImage* image = XANPixelImage::Create(w, h, XANPixelImage::kRGBA);
  unsigned char* p = image->GetPixelsToModify();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned v = word(x, y);
      for (int c = 0; c < 4; ++c) *p++ = static_cast<unsigned char>(v >> (8 * c));
    }
  return image;
}

// The arguments are not masked, so each must be at most 255 or it would spill into the next
// channel.
unsigned Rgba(unsigned r, unsigned g, unsigned b, unsigned a) {
  return r | g << 8 | b << 16 | a << 24;
}

class IcoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(HavePil()) << "python3-pil is needed (scripts/test installs it)";
    std::string pattern = testing::TempDir() + "/ico_XXXXXX";
    // mkdtemp writes the final name over the XXXXXX in pattern, so dir_ can be set only after it.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { Shell("rm -rf '" + dir_ + "'"); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Reads bytes as a file would be read, with the stderr line.
  XANPixelImage* ReadBytes(const Bytes& bytes, std::string& err) {
    // The capture must be ended by GetCapturedStderr before another one starts, so both stay in
    // this helper. The caller owns the picture, which is null when the bytes are refused; "icon"
    // is the name that opens the messages.
    testing::internal::CaptureStderr();
    XANPixelImage* image = Manager::ReadFromMemory(bytes.data(), bytes.size(), "icon");
    err = testing::internal::GetCapturedStderr();
    return image;
  }

  std::string dir_;
};

TEST_F(IcoTest, EveryDepthAnIndependentWriterMakesReadsAsItsPicture) {
  // The script must print nothing: a message on either stream fails the test here, before files
  // that may not exist are read.
  ASSERT_EQ(Shell(std::string(kPython) + " " + XAN_SOURCE_DIR +
                  "/tests/platform/ico_fixtures.py '" + dir_ + "' 2>&1"),
            "");
  // 1, 4, 8, 24 and 32 bits, with and without transparent pixels in the mask, and files of
  // several sizes (BMP and PNG pictures) that show their largest.
  for (const char* name : {"bmp1", "bmp8", "bmp24", "bmp32", "bmp1_mask", "bmp4_mask", "bmp8_mask",
                           "bmp24_mask", "sizes_bmp32", "sizes_png"}) {
    SCOPED_TRACE(name);
    ImageRef icon(Manager::Read(Path(std::string(name) + ".ico").c_str()));
    ImageRef expected(Manager::Read(Path(std::string(name) + ".png").c_str()));
    ASSERT_TRUE(icon);
    ASSERT_TRUE(expected);
    EXPECT_EQ(icon->GetWidth(), expected->GetWidth());
    EXPECT_EQ(icon->GetHeight(), expected->GetHeight());
    EXPECT_EQ(Hex(icon.get()), Hex(expected.get()));
  }
}

// A directory of `count` records, then `tail`; record i from fields (w, h, bpp, size, offset).
struct Record {
  // One byte a side cannot hold 256, which the ICO format writes as 0. The offset counts from the
  // start of the file.
  unsigned char w, h;
  unsigned bpp, size, offset;
};
Bytes Icon(unsigned count, const std::vector<Record>& records, const Bytes& tail = {}) {
  // The count is written as given, whatever the number of records, so a directory can claim more
  // than it has: Icon(65535, {}) is 6 bytes long. With matching records the tail starts at 6 + 16
  // * count.
  Bytes b = {0, 0, 1, 0, static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8)};
  auto put32 = [&b](unsigned v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  for (const Record& r : records) {
    b.insert(b.end(), {r.w, r.h, 0, 0, 1, 0, static_cast<unsigned char>(r.bpp), 0});
    put32(r.size);
    put32(r.offset);
  }
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

// An icon's BMP picture stores its mask after its colours and gives twice the real height, so (16,
// 32, 32) describes a 16 x 16 picture. Fields not set here stay zero, including the compression,
// which means plain pixels.
Bytes InfoHeader(int w, int h2, int bpp) {
  Bytes b(40, 0);
  auto put = [&b](int at, unsigned v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put(0, 40, 4);
  put(4, static_cast<unsigned>(w), 4);
  put(8, static_cast<unsigned>(h2), 4);
  put(12, 1, 2);
  put(14, static_cast<unsigned>(bpp), 2);
  return b;
}

Bytes PngHeader(unsigned w, unsigned h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (unsigned v : {w, h})
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
  b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return b;
}

TEST_F(IcoTest, DamagedFilesAreRefusedFromTheirHeaders) {
  const Bytes header32 = InfoHeader(16, 32, 32);
  Bytes full32 = header32;
  // A whole picture of 1128 bytes: the header's 40, 1024 of colour, and a mask of 64, since its
  // rows of 16 bits are padded to 4 bytes.
  full32.resize(40 + 16 * 16 * 4 + 16 * 4, 0);
  const unsigned at = 6 + 16;  // just after one record
  Bytes many = Icon(65535, {});
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // Each case is meant to get past the checks before the one it names. The picture over the
  // directory, for example, ends at 2 + 40 = 42 in a file of 62 bytes, so its place is the fault
  // and not its length. The damaged second picture follows a complete first one, which shows that
  // a good picture does not save the file.
  const std::vector<Case> cases = {
      {"no pictures", Icon(0, {}), "icon: ICO file holds no pictures\n"},
      {"65535 records in a short file", many,
       "icon: ICO directory of 65535 pictures is longer than the file (6 bytes)\n"},
      {"a picture beyond the end", Icon(1, {{16, 16, 32, 1000, at}}, header32),
       "icon: ICO picture 1 (1000 bytes at offset 22) lies beyond the end of the file\n"},
      {"an offset beyond the end", Icon(1, {{16, 16, 32, 10, 0xFFFFFFF0u}}, header32),
       "icon: ICO picture 1 (10 bytes at offset 4294967280) lies beyond the end of the file\n"},
      {"a picture over the directory", Icon(1, {{16, 16, 32, 40, 2}}, header32),
       "icon: ICO picture 1 at offset 2 overlaps the directory\n"},
      {"no bytes", Icon(1, {{16, 16, 32, 0, at}}, header32), "icon: ICO picture 1 has no data\n"},
      {"pixels cut short", Icon(1, {{16, 16, 32, 40, at}}, header32),
       "icon: ICO picture 1: 40 bytes for a 16 x 16 picture of 32 bits a pixel\n"},
      {"a second picture damaged",
       Icon(
           2,
           {{16, 16, 32, static_cast<unsigned>(full32.size()), at + 16}, {16, 16, 32, 8, 1u << 30}},
           full32),
       "icon: ICO picture 2 (8 bytes at offset 1073741824) lies beyond the end of the file\n"},
      {"too large a BMP picture", Icon(1, {{0, 0, 32, 40, at}}, InfoHeader(4096, 8192, 32)),
       "icon: ICO picture 1: bad size 4096 x 4096 (an icon is at most 256 x 256)\n"},
      {"2 bits a pixel", Icon(1, {{16, 16, 2, 40, at}}, InfoHeader(16, 32, 2)),
       "icon: ICO picture 1: unsupported 2 bits a pixel\n"},
      {"a PNG picture of 20000 x 20000",
       Icon(1, {{0, 0, 32, static_cast<unsigned>(PngHeader(20000, 20000).size()), at}},
            PngHeader(20000, 20000)),
       "icon: ICO picture 1: PNG of 20000 x 20000 pixels (an icon is at most 256 x 256)\n"},
      {"a PNG picture with no image data",
       Icon(1, {{16, 16, 32, static_cast<unsigned>(PngHeader(16, 16).size()), at}},
            PngHeader(16, 16)),
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string err;
    ImageRef image(ReadBytes(c.bytes, err));
    EXPECT_FALSE(image);
    // The user reads a plain line; the reader's own words are kept as the detail.
    EXPECT_EQ(err, "icon: the ICO data is damaged\n");
    // The detail belongs to the last call of the manager, so it is fetched before the next case is
    // read.
    const std::string detail = std::string("icon: ") + Manager::GetLastDetail() + "\n";
    if (c.message) {
      EXPECT_EQ(detail, c.message);
    } else {
      // Searching from position 0 backwards can match only at the start, so this tests the prefix
      // and leaves the rest of the wording open.
      EXPECT_EQ(detail.rfind("icon: PNG", 0), 0u) << detail;
    }
  }
}

TEST_F(IcoTest, ASquarePictureIsWrittenAtEveryStandardSizeBelowIt) {
  // Quadrants: opaque red, transparent, blue at half alpha, opaque green; every standard size
  // keeps them exactly, read by the independent reader.
  ImageRef picture(Picture(256, 256, [](int x, int y) {
    // With y up this is the top half: red at the left, transparent at the right. The borders lie
    // at half the side, a whole pixel at each size (12 of 24, for example), so no reduced pixel
    // mixes two quadrants.
    if (y >= 128) return x < 128 ? Rgba(255, 0, 0, 255) : 0u;
    return x < 128 ? Rgba(0, 0, 255, 128) : Rgba(0, 255, 0, 255);
  }));
  const std::string path = Path("icon.ico");
  ASSERT_EQ(Manager::Write(picture.get(), XANUnicodeString(path.c_str()), Manager::kICO), 0);
  const std::string sizes = Shell(std::string(kPython) +
                                  " -c \"import sys; from PIL import Image; "
                                  "print(sorted(Image.open(sys.argv[1]).info['sizes']))\" '" +
                                  path + "'");
  EXPECT_EQ(sizes, "[(16, 16), (24, 24), (32, 32), (48, 48), (64, 64), (128, 128), (256, 256)]\n");
  for (int side : {16, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(side);
    // The expected picture comes from our own reduction, so this checks what the file stores; the
    // weighting of the reduction has its own test below.
    ImageRef expected(picture->CreateZoomedImage(side, side, 2));
    EXPECT_EQ(PilPixels(path, side), Hex(expected.get()));
  }
  // Ours shows the largest, the picture itself.
  ImageRef back(Manager::Read(path.c_str()));
  ASSERT_TRUE(back);
  EXPECT_EQ(Hex(back.get()), Hex(picture.get()));
}

TEST_F(IcoTest, ReducedSizesWeightColoursByAlpha) {
  // Red columns between transparent black ones: each pixel of half the size covers one of each,
  // and is red at half alpha (a plain mean would darken it to 128, 0, 0).
  ImageRef picture(
      Picture(32, 32, [](int x, int y) { return (x % 2 || y == 31) ? 0u : Rgba(255, 0, 0, 255); }));
  const std::string path = Path("stripes.ico");
  ASSERT_EQ(Manager::Write(picture.get(), XANUnicodeString(path.c_str()), Manager::kICO), 0);
  const std::string small = PilPixels(path, 16);
  // 8 hex digits a pixel and the newline make 2049 characters. Checking this first shows a Python
  // error as it is and keeps substr within the text.
  ASSERT_EQ(small.size(), 16u * 16 * 8 + 1) << small;
  // The top row covers the transparent row 31 too: a quarter of it is red.
  EXPECT_EQ(small.substr(0, 8), "ff000040");
  // Two of the four pixels covered are red, so alpha is 2 * 255 / 4 = 127.5, rounded to 0x80; in
  // the top row it is one of four, 63.75, rounded to 0x40. A row is 16 * 8 digits, so this is the
  // start of the second.
  EXPECT_EQ(small.substr(16 * 8, 8), "ff000080");
  EXPECT_EQ(small.substr(16 * 16 * 8 - 8, 8), "ff000080");
}

TEST_F(IcoTest, OnlyTheSizeGivenForOtherPicturesAndNothingOver256) {
  ImageRef wide(Picture(40, 30, [](int x, int y) { return Rgba(x, y, 7, (x + y) % 256); }));
  const std::string path = Path("wide.ico");
  ASSERT_EQ(Manager::Write(wide.get(), XANUnicodeString(path.c_str()), Manager::kICO), 0);
  EXPECT_EQ(Shell(std::string(kPython) +
                  " -c \"import sys; from PIL import Image; "
                  "print(sorted(Image.open(sys.argv[1]).info['sizes']))\" '" +
                  path + "'"),
            "[(40, 30)]\n");
  ImageRef back(Manager::Read(path.c_str()));
  ASSERT_TRUE(back);
  EXPECT_EQ(Hex(back.get()), Hex(wide.get()));

  // Too large: refused with a line saying so, the file there before untouched.
  ImageRef big(Picture(257, 16, [](int, int) { return Rgba(1, 2, 3, 255); }));
  testing::internal::CaptureStderr();
  // One side over the limit is enough, even by one pixel: a directory record has no way to write
  // 257.
  EXPECT_EQ(Manager::Write(big.get(), XANUnicodeString(path.c_str()), Manager::kICO), -5);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("too large for an icon file"), std::string::npos) << err;
  ImageRef still(Manager::Read(path.c_str()));
  ASSERT_TRUE(still);
  EXPECT_EQ(still->GetWidth(), 40);
  // The -A option lists hidden names too, so a temporary file left behind would show up.
  EXPECT_EQ(Shell("ls -A '" + dir_ + "'"), "wide.ico\n");
  const std::string fresh = Path("fresh.ico");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Manager::Write(big.get(), XANUnicodeString(fresh.c_str()), Manager::kICO), -5);
  // The text is not needed, but the call ends the capture.
  testing::internal::GetCapturedStderr();
  EXPECT_NE(::access(fresh.c_str(), F_OK), 0);
}

TEST_F(IcoTest, AlphaSurvivesBmpPngAndIcoForBothReaders) {
  // The factors keep the channels within a byte: 36 * 7 = 252 and 18 * 13 = 234. Pixel (0, 0) has
  // blue 255 under alpha 0, so colour hidden by transparency must survive as well.
  ImageRef picture(Picture(
      37, 19, [](int x, int y) { return Rgba(x * 7, y * 13, 255 - x, (x * 29 + y) % 256); }));
  for (const auto& [name, type] :
       {std::pair{"a.bmp", Manager::kBMP}, std::pair{"a.png", Manager::kPNG},
        std::pair{"a.ico", Manager::kICO}}) {
    SCOPED_TRACE(name);
    const std::string path = Path(name);
    ASSERT_EQ(Manager::Write(picture.get(), XANUnicodeString(path.c_str()), type), 0);
    // No side is passed even for the icon: a picture that is not square is stored at its own size
    // alone.
    EXPECT_EQ(PilPixels(path), Hex(picture.get()));
    ImageRef back(Manager::Read(path.c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(Hex(back.get()), Hex(picture.get()));
  }
}

}  // namespace
