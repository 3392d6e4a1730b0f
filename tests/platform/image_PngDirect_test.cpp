// The direct PNG reader against libpng: every file it reads gives the picture libpng gives for
// the same bytes, and it leaves to libpng every file it does not read exactly as the format says.

#include <dirent.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/image/XANPixelImage.h"
#include "platform/image/codec/XANImageCodecStatus.h"
#include "platform/image/codec/XANPngCodec.h"
#include "platform/image/codec/XANPngDirectReader.h"
#include "tests/platform/image_TestPictures.h"

namespace {

using Bytes = std::vector<unsigned char>;

void Be32(Bytes& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

void Chunk(Bytes& out, const char* type, const Bytes& body) {
  Be32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t typed = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  Be32(out, static_cast<std::uint32_t>(
                crc32(0, out.data() + typed, static_cast<uInt>(out.size() - typed))));
}

struct Made {
  Bytes file;
  std::size_t adlerAt = 0;  // where the zlib stream's Adler-32 lies (one IDAT chunk only)
};

// An 8-bit PNG of colour type `type` whose rows are random bytes behind filter bytes 0-4 in
// turn (any such bytes are valid image data), compressed at `level` and cut into IDAT chunks of
// `idat` bytes (0: one chunk); `before` chunks go between IHDR and the data.
Made MakePng(int width, int height, int type, std::size_t idat, int level, unsigned seed,
             const std::vector<std::pair<const char*, Bytes>>& before = {}) {
  const int channels = type == 0 ? 1 : type == 2 ? 3 : type == 4 ? 2 : 4;
  std::mt19937 random(seed);
  Bytes raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(static_cast<unsigned char>((y + seed) % 5));
    for (int i = 0; i < width * channels; ++i) raw.push_back(static_cast<unsigned char>(random()));
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes z(size);
  EXPECT_EQ(compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level), Z_OK);
  z.resize(size);

  Made made;
  made.file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  Be32(ihdr, static_cast<std::uint32_t>(width));
  Be32(ihdr, static_cast<std::uint32_t>(height));
  ihdr.insert(ihdr.end(), {8, static_cast<unsigned char>(type), 0, 0, 0});
  Chunk(made.file, "IHDR", ihdr);
  for (const auto& [name, body] : before) Chunk(made.file, name, body);
  made.adlerAt = made.file.size() + 8 + z.size() - 4;
  const std::size_t step = idat ? idat : z.size();
  for (std::size_t at = 0; at < z.size(); at += step) {
    Chunk(made.file, "IDAT", Bytes(z.begin() + at, z.begin() + std::min(z.size(), at + step)));
  }
  Chunk(made.file, "IEND", {});
  return made;
}

Bytes PixelsOf(const XANPixelImage* image) {
  return Bytes(image->GetPixelsToRead(), image->GetPixelsToRead() + image->GetByteCount());
}

// What libpng alone makes of the bytes: the pixels, or empty when it refuses them.
Bytes Libpng(const Bytes& file, int* width = nullptr) {
  XANImageCodecStatus status;
  ImageRef image(XANPngCodec::ReadWithLibpng(file.data(), file.size(), status));
  if (width) *width = image ? image->GetWidth() : 0;
  return image ? PixelsOf(image.get()) : Bytes();
}

// The direct reader's pixels, or empty when it leaves the file to libpng; where it reads the
// file, libpng must read the same picture.
Bytes DirectAgreeing(const Bytes& file, const std::string& what) {
  ImageRef direct(XANPngDirectReader::Read(file.data(), file.size()));
  if (!direct) return Bytes();
  int width = 0;
  const Bytes expected = Libpng(file, &width);
  EXPECT_FALSE(expected.empty()) << what << ": libpng refuses what the direct reader read";
  EXPECT_EQ(direct->GetWidth(), width) << what;
  EXPECT_TRUE(PixelsOf(direct.get()) == expected) << what << ": the pictures differ";
  return PixelsOf(direct.get());
}

}  // namespace

// Every colour type it reads, every filter, one-pixel and wide pictures (rows unfiltered in
// several buffers, each against the last row of the one before), stored and compressed
// streams, the stream cut into IDAT chunks of one byte on (its header, its blocks and its
// Adler-32 split between chunks).
TEST(PngDirectTest, ReadsWhatLibpngReads) {
  struct Case {
    int width, height;
    std::size_t idat;
    int level;
  };
  const Case cases[] = {{1, 1, 0, 6},  {1, 1, 1, 0},   {2, 5, 7, 6},     {3, 64, 1000, 9},
                        {31, 9, 1, 6}, {33, 17, 0, 0}, {3000, 40, 0, 1}, {3000, 40, 65536, 6}};
  unsigned seed = 1;
  for (int type : {0, 2, 4, 6}) {
    for (const Case& c : cases) {
      const std::string what = "type " + std::to_string(type) + ", " + std::to_string(c.width) +
                               " x " + std::to_string(c.height) + ", IDAT " +
                               std::to_string(c.idat) + ", level " + std::to_string(c.level);
      const Made made = MakePng(c.width, c.height, type, c.idat, c.level, ++seed);
      EXPECT_FALSE(DirectAgreeing(made.file, what).empty()) << what << ": left to libpng";
    }
  }
}

// Every chunk's CRC made right again after a change.
void Recrc(Bytes& file) {
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::size_t length = std::size_t{file[at]} << 24 | std::size_t{file[at + 1]} << 16 |
                               std::size_t{file[at + 2]} << 8 | file[at + 3];
    if (at + 12 + length > file.size()) break;
    const std::uint32_t crc =
        static_cast<std::uint32_t>(crc32(0, file.data() + at + 4, static_cast<uInt>(length + 4)));
    for (int i = 0; i < 4; ++i)
      file[at + 8 + length + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
}

// Files it must leave to libpng: what it does not read at all, and every departure from the
// format, whatever libpng then makes of it (a warning and the picture, or a refusal).
TEST(PngDirectTest, LeavesToLibpngWhatItDoesNotReadExactly) {
  const Made good = MakePng(9, 6, 2, 20, 6, 7);
  ASSERT_FALSE(DirectAgreeing(good.file, "good").empty());
  constexpr std::size_t kIhdr = 8 + 8, kIdat = 8 + 25;  // IHDR's data, the first IDAT chunk
  // The file with one byte changed, and with its CRCs made right again when recrc.
  auto changed = [](Bytes file, std::size_t at, unsigned char value, bool recrc) {
    file[at] = value;
    if (recrc) Recrc(file);
    return file;
  };
  const Made one = MakePng(9, 6, 2, 0, 6, 7);
  // A stored stream: the first row's filter byte follows the zlib header and the block's.
  Made stored = MakePng(4, 4, 0, 0, 0, 1);
  const std::size_t filterAt = kIdat + 8 + 2 + 5;
  stored.file[filterAt] = 5;
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = filterAt; i < stored.adlerAt; ++i) {
    a = (a + stored.file[i]) % 65521;
    b = (b + a) % 65521;
  }
  for (int i = 0; i < 4; ++i)
    stored.file[stored.adlerAt + i] = static_cast<unsigned char>((b << 16 | a) >> (24 - 8 * i));
  Recrc(stored.file);
  Bytes afterEnd = good.file;
  afterEnd.insert(afterEnd.end() - 12, good.file.begin() + kIdat, good.file.begin() + kIdat + 32);

  const struct {
    const char* what;
    Bytes file;
  } cases[] = {
      {"16 bits", changed(good.file, kIhdr + 8, 16, true)},
      {"interlaced", changed(good.file, kIhdr + 12, 1, true)},
      {"a palette", MakePng(4, 4, 2, 0, 6, 1, {{"PLTE", Bytes(12, 7)}}).file},
      {"a transparent colour", MakePng(4, 4, 2, 0, 6, 1, {{"tRNS", Bytes(6, 0)}}).file},
      {"an unknown critical chunk", MakePng(4, 4, 2, 0, 6, 1, {{"CRIT", Bytes(3, 0)}}).file},
      {"a chunk type that is not letters", MakePng(4, 4, 2, 0, 6, 1, {{"ab1d", Bytes(3, 0)}}).file},
      {"an ancillary chunk over libpng's cap",
       MakePng(4, 4, 2, 0, 6, 1, {{"zzZz", Bytes(XANPngDirectReader::kAncillaryMax + 1, 0)}}).file},
      {"a damaged IHDR CRC", changed(good.file, kIhdr + 13, good.file[kIhdr + 13] ^ 1, false)},
      {"a damaged IDAT CRC", changed(good.file, kIdat + 28, good.file[kIdat + 28] ^ 1, false)},
      {"a damaged IEND CRC", changed(good.file, good.file.size() - 1, good.file.back() ^ 1, false)},
      {"a wrong Adler-32", changed(one.file, one.adlerAt, one.file[one.adlerAt] ^ 0x40, true)},
      {"a filter the format does not have", stored.file},
      {"no IEND", Bytes(good.file.begin(), good.file.end() - 12)},
      {"image data after the end of the stream", afterEnd},
      // 0x68 0x05: a 16 KiB window, which zlib holds the stream to.
      {"a smaller window",
       changed(changed(good.file, kIdat + 9, 0x05, false), kIdat + 8, 0x68, true)},
      {"cut in the image data", Bytes(good.file.begin(), good.file.begin() + kIdat + 30)},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(DirectAgreeing(c.file, c.what).empty()) << c.what << ": read directly";
  }
  // Every byte changed and every cut of a small file: the direct reader reads only pictures
  // libpng reads the same (DirectAgreeing checks).
  const Made small = MakePng(3, 2, 6, 9, 6, 3);
  for (std::size_t at = 0; at < small.file.size(); ++at) {
    for (unsigned char flip : {0x01, 0x80}) {
      Bytes file = small.file;
      file[at] ^= flip;
      DirectAgreeing(file, "byte " + std::to_string(at) + " ^ " + std::to_string(flip));
    }
    DirectAgreeing(Bytes(small.file.begin(), small.file.begin() + at),
                   "cut at " + std::to_string(at));
  }
}

// The reference suite: the plain 8-bit files are read directly, the others left to libpng, and
// every file read directly is libpng's picture.
TEST(PngDirectTest, TheReferenceSuiteReadsAsLibpngReadsIt) {
  const std::string folder = std::string(XAN_TESTDATA_DIR) + "/pngsuite";
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".png") == 0) names.push_back(n);
    }
    closedir(dir);
  }
  if (names.empty()) GTEST_SKIP() << folder << " is absent: test pictures not available";
  std::set<std::string> direct;
  for (const std::string& n : names) {
    std::ifstream in(folder + "/" + n, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!DirectAgreeing(file, n).empty()) direct.insert(n);
  }
  for (const char* n : {"basn0g08.png", "basn2c08.png", "basn4a08.png", "basn6a08.png"}) {
    EXPECT_TRUE(direct.count(n)) << n << " was left to libpng";
  }
  for (const char* n : {"basn3p08.png", "basi2c08.png", "basn2c16.png", "basn0g04.png",
                        "tbrn2c08.png", "xcrn0g04.png", "xhdn0g08.png"}) {
    EXPECT_FALSE(direct.count(n)) << n << " was read directly";
  }
}
