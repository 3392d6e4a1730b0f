// Reading picture files: the reference suites, row order, and corrupt, truncated or hostile
// input (refused with one stderr line, never a crash, never a picture over the budget).

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"
#include "tests/platform/image_TestPictures.h"

namespace {

using Manager = XANMMediaImageFileManager;
using Bytes = std::vector<unsigned char>;

const std::string kData = XAN_TESTDATA_DIR;

// The regular files of a folder, sorted; empty when it is missing.
std::vector<std::string> FilesIn(const std::string& folder, const char* suffix) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string n = e->d_name;
      if (n.size() > std::strlen(suffix) &&
          n.compare(n.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
        names.push_back(n);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

#define SKIP_WITHOUT(folder)         \
  if (FilesIn((folder), "").empty()) \
  GTEST_SKIP() << (folder) << " is absent: test pictures not available"

Bytes Pixels(const XANPixelImage* image) {
  return Bytes(image->GetPixelsToRead(), image->GetPixelsToRead() + image->GetByteCount());
}

// Reads from memory and returns what went to stderr.
XANPixelImage* ReadCapturing(const Bytes& file, std::string& err, const char* name = "test") {
  testing::internal::CaptureStderr();
  XANPixelImage* image = Manager::ReadFromMemory(file.data(), file.size(), name);
  err = testing::internal::GetCapturedStderr();
  return image;
}

// --- a PNG made by hand, so that the reader's row order is checked against the format itself

std::uint32_t Crc(const unsigned char* p, std::size_t n, std::uint32_t c = 0xFFFFFFFFu) {
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c;
}

void Be32(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

void Chunk(Bytes& out, const char* type, const Bytes& body) {
  Be32(out, static_cast<std::uint32_t>(body.size()));
  Bytes typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  out.insert(out.end(), typed.begin(), typed.end());
  Be32(out, Crc(typed.data(), typed.size()) ^ 0xFFFFFFFFu);
}

// An 8-bit grey PNG whose scanlines (top row first, as stored) are `rows`.
Bytes GreyPng(std::uint32_t width, std::uint32_t height, const std::vector<Bytes>& rows) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  Be32(ihdr, width);
  Be32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  Bytes raw;
  for (const Bytes& r : rows) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), r.begin(), r.end());
  }
  Bytes z = {0x78,
             0x01,
             0x01,
             static_cast<unsigned char>(raw.size()),
             static_cast<unsigned char>(raw.size() >> 8),
             static_cast<unsigned char>(~raw.size()),
             static_cast<unsigned char>(~raw.size() >> 8)};
  z.insert(z.end(), raw.begin(), raw.end());
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, b << 16 | a);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

// A 24-bit BMP of width 1, rows as stored in the file (B, G, R each), bottom-up or top-down.
Bytes Bmp24(const std::vector<Bytes>& rows, bool topDown) {
  Bytes out(54, 0);
  const std::uint32_t h = static_cast<std::uint32_t>(rows.size());
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + 4 * h);
  put32(10, 54);
  put32(14, 40);
  put32(18, 1);
  put32(22, topDown ? 0u - h : h);
  out[26] = 1;
  out[28] = 24;
  for (const Bytes& r : rows) {
    out.insert(out.end(), r.begin(), r.end());
    out.push_back(0);  // padding to 4 bytes
  }
  return out;
}

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FileTypeTest, ExtensionsAndTypes) {
  const struct {
    const char* path;
    const char* ext;
    int type;
  } cases[] = {
      {"/a/b/pic.png", "png", 2}, {"pic.BMP", "BMP", 1}, {"x.Jpeg", "Jpeg", 3},
      {"x.jpg", "jpg", 3},        {"dir.d/name", "", 0}, {"/tmp/.profile", "", 0},
      {"arch.tar.gz", "gz", 0},   {"name.", "", 0},      {"", "", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Manager::GetFileExtension(c.path), c.ext) << c.path;
    EXPECT_EQ(Manager::GetTypeFromExtension(Manager::GetFileExtension(c.path).c_str()), c.type)
        << c.path;
  }
  EXPECT_EQ(Manager::GetFileExtension(nullptr), "");
  EXPECT_EQ(Manager::GetTypeFromExtension(nullptr), 0);
  EXPECT_EQ(Manager::GetTypeFromExtension(".png"), 2);
}

// Row 0 of a picture is the bottom row of the image as the file shows it.
TEST(FileReadTest, PicturesOpenUpright) {
  const Bytes file = GreyPng(2, 3, {{10, 11}, {20, 21}, {30, 31}});  // top row first
  ImageRef png(Manager::ReadFromMemory(file.data(), file.size()));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->GetFormat(), XANPixelImage::kRGBA);
  EXPECT_EQ(Pixels(png.get()), (Bytes{30, 30, 30, 255, 31, 31, 31, 255, 20, 20, 20, 255,
                                      21, 21, 21, 255, 10, 10, 10, 255, 11, 11, 11, 255}));
  const Bytes up = Bmp24({{1, 2, 3}, {4, 5, 6}}, false), down = Bmp24({{1, 2, 3}, {4, 5, 6}}, true);
  ImageRef bottomUp(Manager::ReadFromMemory(up.data(), up.size()));
  ImageRef topDown(Manager::ReadFromMemory(down.data(), down.size()));
  ASSERT_TRUE(bottomUp);
  ASSERT_TRUE(topDown);
  EXPECT_EQ(Pixels(bottomUp.get()), (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));
  EXPECT_EQ(Pixels(topDown.get()), (Bytes{6, 5, 4, 255, 3, 2, 1, 255}));
}

// PngSuite: the x files are corrupt and refused, each with a line naming it; every other file
// is decoded at the size its name gives.
TEST(FileReadTest, EveryPngSuiteFileIsDecodedOrRefusedAsItsNameSays) {
  const std::string folder = kData + "/pngsuite";
  SKIP_WITHOUT(folder);
  const std::vector<std::string> names = FilesIn(folder, ".png");
  ASSERT_GE(names.size(), 150u);
  int refused = 0;
  for (const std::string& n : names) {
    const std::string path = folder + "/" + n;
    testing::internal::CaptureStderr();
    ImageRef image(XANPixelImage::CreateFromFile(path.c_str(), 1, 0));
    const std::string err = testing::internal::GetCapturedStderr();
    if (n[0] == 'x') {
      ++refused;
      EXPECT_FALSE(image) << n;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << n << ": " << err;
      EXPECT_EQ(err.rfind(path + ": ", 0), 0u) << err;
      continue;
    }
    ASSERT_TRUE(image) << n << ": " << err;
    EXPECT_EQ(err, "") << n;
    // The s files give their size in the name; the pixel-aspect files cdf, cdh and cds are
    // flat (8 × 32), high (32 × 8) and square (8 × 8); all others are 32 × 32.
    int width = n[0] == 's' ? std::stoi(n.substr(1, 2)) : 32, height = width;
    if (n.rfind("cdf", 0) == 0) width = 8;
    if (n.rfind("cdh", 0) == 0) height = 8;
    if (n.rfind("cds", 0) == 0) width = height = 8;
    EXPECT_EQ(image->GetWidth(), width) << n;
    EXPECT_EQ(image->GetHeight(), height) << n;
    EXPECT_EQ(image->GetFormat(), XANPixelImage::kRGBA) << n;
  }
  EXPECT_EQ(refused, 14);
}

// The interlaced files hold the same pictures as their non-interlaced twins, in every colour
// type and depth; a few pixels are checked against what the files are known to hold.
TEST(FileReadTest, PngColourTypesDepthsAndInterlaceAgree) {
  const std::string folder = kData + "/pngsuite";
  SKIP_WITHOUT(folder);
  int pairs = 0;
  for (const std::string& n : FilesIn(folder, ".png")) {
    if (n.rfind("basn", 0) != 0) continue;
    ImageRef plain(XANPixelImage::CreateFromFile((folder + "/" + n).c_str()));
    ImageRef laced(XANPixelImage::CreateFromFile((folder + "/basi" + n.substr(4)).c_str()));
    ASSERT_TRUE(plain) << n;
    ASSERT_TRUE(laced) << n;
    EXPECT_EQ(Pixels(plain.get()), Pixels(laced.get())) << n;
    ++pairs;
  }
  EXPECT_EQ(pairs, 15);
  // basn0g01: 1-bit grey, white at the top-left corner; tbbn3p08: palette with tRNS, whose
  // corner is transparent.
  ImageRef bw(XANPixelImage::CreateFromFile((folder + "/basn0g01.png").c_str()));
  EXPECT_EQ(PixelWord(bw.get(), 0, 31), 0xFFFFFFFFu);
  ImageRef trns(XANPixelImage::CreateFromFile((folder + "/tbbn3p08.png").c_str()));
  EXPECT_EQ(PixelWord(trns.get(), 0, 0) >> 24, 0u);
}

// Every good file of the BMP suite reads as its reference picture.
TEST(FileReadTest, EveryGoodBmpEqualsItsReferencePicture) {
  const std::string folder = kData + "/bmpsuite";
  SKIP_WITHOUT(folder + "/g");
  const std::map<std::string, std::string> reference = {
      {"pal1.bmp", "pal1.png"},
      {"pal1wb.bmp", "pal1.png"},
      {"pal1bg.bmp", "pal1bg.png"},
      {"pal4.bmp", "pal4.png"},
      {"pal4gs.bmp", "pal4gs.png"},
      {"pal4rle.bmp", "pal4.png"},
      {"pal8.bmp", "pal8.png"},
      {"pal8-0.bmp", "pal8.png"},
      {"pal8gs.bmp", "pal8gs.png"},
      {"pal8rle.bmp", "pal8.png"},
      {"pal8w126.bmp", "pal8w126.png"},
      {"pal8w125.bmp", "pal8w125.png"},
      {"pal8w124.bmp", "pal8w124.png"},
      {"pal8topdown.bmp", "pal8.png"},
      {"pal8nonsquare.bmp", "pal8nonsquare-e.png"},
      {"pal8os2.bmp", "pal8.png"},
      {"pal8v4.bmp", "pal8.png"},
      {"pal8v5.bmp", "pal8.png"},
      {"rgb16.bmp", "rgb16.png"},
      {"rgb16bfdef.bmp", "rgb16.png"},
      {"rgb16-565.bmp", "rgb16-565.png"},
      {"rgb16-565pal.bmp", "rgb16-565.png"},
      {"rgb24.bmp", "rgb24.png"},
      {"rgb24pal.bmp", "rgb24.png"},
      {"rgb32.bmp", "rgb24.png"},
      {"rgb32bfdef.bmp", "rgb24.png"},
      {"rgb32bf.bmp", "rgb24.png"},
  };
  const std::vector<std::string> names = FilesIn(folder + "/g", ".bmp");
  ASSERT_FALSE(names.empty());
  for (const std::string& n : names) {
    const auto ref = reference.find(n);
    ASSERT_NE(ref, reference.end()) << n << " has no reference picture in this test";
    ImageRef bmp(XANPixelImage::CreateFromFile((folder + "/g/" + n).c_str()));
    ImageRef png(XANPixelImage::CreateFromFile((folder + "/html/" + ref->second).c_str()));
    ASSERT_TRUE(bmp) << n;
    ASSERT_TRUE(png) << ref->second;
    ASSERT_EQ(bmp->GetWidth(), png->GetWidth()) << n;
    ASSERT_EQ(bmp->GetHeight(), png->GetHeight()) << n;
    EXPECT_TRUE(Pixels(bmp.get()) == Pixels(png.get())) << n << " differs from " << ref->second;
  }
}

// Bad and questionable files: refused with one line, or decoded to a picture of the size they
// declare; nothing else (the sanitizer build watches the memory).
TEST(FileReadTest, BadAndQuestionableBmpsAreRefusedOrReadWithoutHarm) {
  const std::string folder = kData + "/bmpsuite";
  SKIP_WITHOUT(folder + "/b");
  // Plainly invalid: impossible header values, a truncated file, RLE that runs off the picture.
  const std::vector<std::string> invalid = {
      "badbitcount.bmp", "badheadersize.bmp", "badplanes.bmp", "badwidth.bmp",  "reallybig.bmp",
      "rletopdown.bmp",  "shortfile.bmp",     "badrle.bmp",    "badrlebis.bmp", "badrleter.bmp",
      "badrle4.bmp",     "badrle4bis.bmp",    "badrle4ter.bmp"};
  int files = 0;
  for (const char* sub : {"/b/", "/q/"}) {
    for (const std::string& n : FilesIn(folder + sub, ".bmp")) {
      ++files;
      std::string err;
      ImageRef image(ReadCapturing(FileBytes(folder + sub + n), err, n.c_str()));
      if (sub[1] == 'b' && std::find(invalid.begin(), invalid.end(), n) != invalid.end()) {
        EXPECT_FALSE(image) << n << " is invalid";
      }
      if (!image) {
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << n << ": " << err;
        EXPECT_EQ(err.rfind(n + ": ", 0), 0u) << err;
      } else {
        EXPECT_GT(image->GetWidth(), 0) << n;
        EXPECT_GT(image->GetHeight(), 0) << n;
      }
    }
  }
  EXPECT_GE(files, 20);
}

TEST(FileReadTest, TruncatedAndCorruptFilesAreRefusedWithOneLine) {
  ImageRef picture(CountingPicture(40, 30));
  std::vector<Bytes> files;
  const std::string dir = testing::TempDir();
  for (const char* ext : {"bmp", "png", "jpg"}) {
    const std::string path = dir + "/image_trunc_source." + ext;
    ASSERT_EQ(Manager::Write(picture.get(), path.c_str(), Manager::GetTypeFromExtension(ext)), 0);
    files.push_back(FileBytes(path));
    std::remove(path.c_str());
  }
  for (const Bytes& whole : files) {
    for (std::size_t keep : {std::size_t{3}, std::size_t{20}, whole.size() / 2, whole.size() - 3}) {
      std::string err;
      ImageRef cut(ReadCapturing(Bytes(whole.begin(), whole.begin() + keep), err));
      EXPECT_FALSE(cut) << "kept " << keep << " of " << whole.size();
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    Bytes flipped = whole;  // garbage in the middle of the pixel data
    for (std::size_t i = flipped.size() / 3; i < flipped.size() / 3 + 40; ++i) flipped[i] ^= 0x5A;
    std::string err;
    ImageRef damaged(ReadCapturing(flipped, err));
    if (damaged) {  // a BMP has no checksum: it may read
      EXPECT_EQ(damaged->GetWidth(), 40);
    }
  }
  std::string err;
  EXPECT_EQ(ReadCapturing(Bytes{'G', 'I', 'F', '8', '9', 'a'}, err, "anim.gif"), nullptr);
  EXPECT_EQ(err, "anim.gif: not a BMP, PNG, JPEG or ICO picture\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(XANPixelImage::CreateFromFile("/nonexistent/dir/pic.png"), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "/nonexistent/dir/pic.png: there is no such file or folder\n");
  EXPECT_STREQ(Manager::GetLastDetail(), "cannot open: No such file or directory");
}

// A PNG file is read from the disk a buffer at a time: the same picture, and the same reasons
// for a cut or damaged file, as its bytes read from memory. The noise picture's file spans
// several buffers.
TEST(FileReadTest, APngFileReadsAsItsBytesInMemoryDo) {
  ImageRef noise(XANPixelImage::Create(420, 380, XANPixelImage::kRGBA));
  unsigned char* p = noise->GetPixelsToModify();
  std::uint32_t state = 1;
  for (std::size_t i = 0; i < noise->GetByteCount(); ++i) {
    state = state * 1664525u + 1013904223u;
    p[i] = static_cast<unsigned char>(state >> 24);
  }
  const std::string path = testing::TempDir() + "/image_streamed.png";
  ASSERT_EQ(Manager::Write(noise.get(), path.c_str(), Manager::kPNG), 0);
  const Bytes whole = FileBytes(path);
  ASSERT_GT(whole.size(), std::size_t{600} << 10);
  Bytes badLength = whole;  // the first IDAT's length claims more than the file holds
  badLength[33] = 0x7F;
  const struct {
    const char* what;
    Bytes bytes;
  } files[] = {
      {"whole", whole},
      {"signature only", Bytes(whole.begin(), whole.begin() + 8)},
      {"cut in the header", Bytes(whole.begin(), whole.begin() + 20)},
      {"cut after the header", Bytes(whole.begin(), whole.begin() + 33)},
      {"cut in the pixels", Bytes(whole.begin(), whole.begin() + whole.size() / 2)},
      {"cut near the end", Bytes(whole.begin(), whole.end() - 12 - whole.size() / 100)},
      {"without its end chunk", Bytes(whole.begin(), whole.end() - 12)},
      {"a damaged chunk length", badLength},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.what);
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(file.bytes.data()),
                static_cast<std::streamsize>(file.bytes.size()));
    }
    std::string err;
    ImageRef fromMemory(ReadCapturing(file.bytes, err));
    const std::string reason = Manager::GetLastReason(), detail = Manager::GetLastDetail();
    testing::internal::CaptureStderr();
    ImageRef fromFile(XANPixelImage::CreateFromFile(path.c_str()));
    const std::string fileErr = testing::internal::GetCapturedStderr();
    ASSERT_EQ(fromFile != nullptr, fromMemory != nullptr);
    if (fromFile) {
      EXPECT_EQ(Pixels(fromFile.get()), Pixels(noise.get()));
      EXPECT_EQ(fileErr, "");
    } else {
      EXPECT_EQ(Manager::GetLastReason(), reason);
      EXPECT_EQ(Manager::GetLastDetail(), detail);
      EXPECT_EQ(fileErr, path + err.substr(err.find(':')));
    }
  }
  std::remove(path.c_str());
}

// A file that declares a picture over the budget is refused before any pixel is allocated,
// whatever its type; the same files read again once the budget allows them.
TEST(FileReadTest, DeclaredSizesOverTheBudgetAreRefusedWithoutAllocating) {
  const std::size_t budget = XANPixelImage::GetMemoryBudget();
  ImageRef picture(CountingPicture(64, 64));
  const std::string dir = testing::TempDir();
  std::vector<Bytes> files;
  for (const char* ext : {"bmp", "png", "jpg"}) {
    const std::string path = dir + "/image_budget." + ext;
    ASSERT_EQ(Manager::Write(picture.get(), path.c_str(), Manager::GetTypeFromExtension(ext)), 0);
    files.push_back(FileBytes(path));
    std::remove(path.c_str());
  }
  // Hostile headers: 40000 × 40000 (6.4 GB) with hardly any data behind them.
  Bytes bigBmp = Bmp24({{1, 2, 3}}, false);
  for (int i = 0; i < 4; ++i) bigBmp[18 + i] = bigBmp[22 + i] = (40000 >> (8 * i)) & 0xFF;
  Bytes bigPng = GreyPng(40000, 40000, {{0}});
  XANPixelImage::SetMemoryBudget(64 * 64 * 4 - 1);
  // Figures that round to the same would read as fitting: they are given in bytes.
  const std::string small =
      "test: the picture is 64 \u00d7 64, which needs 16384 bytes; the limit is 16383 bytes "
      "(set XAN_PICTURE_BUDGET to raise it)\n";
  const std::string big =
      "test: the picture is 40000 \u00d7 40000, which needs 6 GiB; the limit is 16 KiB "
      "(set XAN_PICTURE_BUDGET to raise it)\n";
  const std::vector<std::pair<Bytes, std::string>> refused = {
      {files[0], small}, {files[1], small}, {files[2], small}, {bigBmp, big}, {bigPng, big}};
  for (const auto& [f, message] : refused) {
    XANFaultInjector::Reset();
    std::string err;
    EXPECT_EQ(ReadCapturing(f, err), nullptr);
    EXPECT_EQ(XANFaultInjector::AllocationCount(), 0) << err;
    EXPECT_EQ(err, message);
  }
  XANPixelImage::SetMemoryBudget(budget);
  for (const Bytes& f : files) {
    ImageRef again(Manager::ReadFromMemory(f.data(), f.size()));
    EXPECT_TRUE(again);
  }
  XANFaultInjector::Reset();
}

}  // namespace
