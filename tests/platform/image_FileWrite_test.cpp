// Writing picture files: round trips, row order in the file, JPEG tolerance, and failed writes
// that leave the old file as it was and no temporary file behind.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"
#include "tests/platform/image_TestPictures.h"

namespace {

using Manager = XANMMediaImageFileManager;
using Bytes = std::vector<unsigned char>;

Bytes Pixels(const XANPixelImage* image) {
  return Bytes(image->GetPixelsToRead(), image->GetPixelsToRead() + image->GetByteCount());
}

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder for each test, removed with what is left in it.
class FileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "/image_write_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    XANFaultInjector::Reset();
  }
  void TearDown() override {
    XANFaultInjector::Reset();
    Manager::SetWriteFailureAfterBytes(-1);
    for (const std::string& n : Entries()) {
      const std::string p = dir_ + "/" + n;
      if (rmdir(p.c_str()) != 0) unlink(p.c_str());
    }
    rmdir(dir_.c_str());
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir_.c_str())) {
      while (dirent* e = readdir(d))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
          names.push_back(e->d_name);
      closedir(d);
    }
    return names;
  }
  // Writes quietly; the stderr line of a failure is returned in `err`.
  int Write(const XANPixelImage* image, const std::string& path, int type,
            std::string* err = nullptr) {
    testing::internal::CaptureStderr();
    const int result = Manager::Write(image, path.c_str(), type);
    const std::string text = testing::internal::GetCapturedStderr();
    if (err) *err = text;
    return result;
  }
  std::string dir_;
};

// Every byte a picture can hold: distinct colours in every row, alpha 0, 255 and between,
// colour kept under alpha 0.
XANPixelImage* EveryKindOfPixel() {
  XANPixelImage* image = CountingPicture(7, 5);
  unsigned char* p = image->GetPixelsToModify();
  p[3] = 0;
  p[7] = 255;
  p[11] = 128;
  return image;
}

TEST_F(FileWriteTest, BmpAndPngRoundTripsKeepEveryByte) {
  ImageRef picture(EveryKindOfPixel());
  ImageRef opaque(CountingPicture(6, 3));
  for (int i = 3; i < 72; i += 4) opaque->GetPixelsToModify()[i] = 255;
  for (XANPixelImage* source : {picture.get(), opaque.get()}) {
    for (const char* name : {"/a.bmp", "/a.png"}) {
      const std::string path = dir_ + name;
      ASSERT_EQ(Write(source, path,
                      Manager::GetTypeFromExtension(Manager::GetFileExtension(name).c_str())),
                0);
      ImageRef back(XANPixelImage::CreateFromFile(path.c_str()));
      ASSERT_TRUE(back) << name;
      EXPECT_EQ(back->GetFormat(), XANPixelImage::kRGBA);
      EXPECT_EQ(back->GetWidth(), source->GetWidth());
      EXPECT_EQ(Pixels(back.get()), Pixels(source)) << name;
    }
  }
  EXPECT_EQ(Entries().size(), 2u) << "no temporary file is left";
}

// The BMP is 32-bit BGRA behind a V4 header with masks, bottom-up: the first stored pixel is
// row 0, column 0 of the picture.
TEST_F(FileWriteTest, BmpLayoutIsV4BottomUpWithAlphaMask) {
  ImageRef picture(EveryKindOfPixel());
  const std::string path = dir_ + "/layout.bmp";
  ASSERT_EQ(Write(picture.get(), path, Manager::kBMP), 0);
  const Bytes f = FileBytes(path);
  ASSERT_EQ(f.size(), 14u + 108u + 7 * 5 * 4);
  auto u32 = [&](std::size_t at) {
    return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<unsigned>(f[at + 3]) << 24;
  };
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(u32(10), 122u);
  EXPECT_EQ(u32(14), 108u);
  EXPECT_EQ(u32(22), 5u) << "positive height: bottom-up";
  EXPECT_EQ(f[28], 32);
  EXPECT_EQ(u32(30), 3u) << "bit fields";
  EXPECT_EQ(u32(54), 0x00FF0000u);
  EXPECT_EQ(u32(66), 0xFF000000u);
  const unsigned char* first = picture->GetPixelsToRead();
  EXPECT_EQ((Bytes{f[122], f[123], f[124], f[125]}),
            (Bytes{first[2], first[1], first[0], first[3]}));
}

// Noisy pictures (every byte value, no runs) and flat ones (all runs), with and without
// alpha, in sizes that take one, several and one-row compressed blocks: each reads back byte
// for byte, opaque ones stored as RGB, and flat ones shrink to almost nothing.
TEST_F(FileWriteTest, PngOfNoisyAndFlatPicturesReadsBackExactly) {
  struct Case {
    const char* name;
    int w, h;
    bool noisy, opaque;
  };
  const Case cases[] = {
      {"noisy rgba", 300, 200, true, false},      {"noisy rgb", 300, 200, true, true},
      {"flat rgba", 300, 200, false, false},      {"flat rgb", 300, 200, false, true},
      {"noisy wide rows", 40000, 3, true, false}, {"flat wide rows", 40000, 3, false, true},
      {"one pixel", 1, 1, true, false},
  };
  for (const Case& c : cases) {
    ImageRef picture(XANPixelImage::Create(c.w, c.h, XANPixelImage::kRGBA));
    unsigned char* p = picture->GetPixelsToModify();
    unsigned int seed = 99;
    for (std::size_t i = 0; i < picture->GetByteCount(); ++i) {
      seed = seed * 1103515245u + 12345u;
      p[i] = c.noisy ? static_cast<unsigned char>(seed >> 23)
                     : static_cast<unsigned char>(40 + i % 4 * 50);
      if (i % 4 == 3 && c.opaque) p[i] = 255;
    }
    const std::string path = dir_ + "/" + c.name + ".png";
    ASSERT_EQ(Write(picture.get(), path, Manager::kPNG), 0) << c.name;
    const Bytes file = FileBytes(path);
    ASSERT_GT(file.size(), 33u) << c.name;
    EXPECT_EQ(file[25], c.opaque ? 2 : 6) << c.name << ": colour type";
    if (!c.noisy) {
      EXPECT_LT(file.size(), picture->GetByteCount() / 100 + 200) << c.name;
    }
    ImageRef back(XANPixelImage::CreateFromFile(path.c_str()));
    ASSERT_TRUE(back) << c.name;
    EXPECT_EQ(back->GetWidth(), c.w);
    EXPECT_EQ(back->GetHeight(), c.h);
    EXPECT_TRUE(Pixels(back.get()) == Pixels(picture.get())) << c.name;
  }
}

TEST_F(FileWriteTest, OtherFormatsAreWrittenAsRgba) {
  ImageRef rgb(CountingPicture(4, 2, XANPixelImage::kRGB));
  const std::string path = dir_ + "/rgb.png";
  ASSERT_EQ(Write(rgb.get(), path, Manager::kPNG), 0);
  ImageRef back(XANPixelImage::CreateFromFile(path.c_str()));
  ImageRef expected(rgb->Duplicate(XANPixelImage::kRGBA));
  ASSERT_TRUE(back);
  EXPECT_EQ(Pixels(back.get()), Pixels(expected.get()));
}

TEST_F(FileWriteTest, JpegComesBackWithinASmallTolerance) {
  // A smooth picture, red at the top and blue at the bottom so that a flip would show.
  ImageRef picture(XANPixelImage::Create(48, 32, XANPixelImage::kRGBA));
  unsigned char* p = picture->GetPixelsToModify();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x, p += 4) {
      p[0] = static_cast<unsigned char>(y * 8);
      p[1] = static_cast<unsigned char>(x * 5);
      p[2] = static_cast<unsigned char>(255 - y * 8);
      p[3] = 77;
    }
  for (const char* options : {"", "quality=95", "grey"}) {
    const std::string path = dir_ + "/smooth.jpg";
    ASSERT_EQ(Manager::Write(picture.get(), path.c_str(), Manager::kJPEG, options), 0);
    ImageRef back(XANPixelImage::CreateFromFile(path.c_str()));
    ASSERT_TRUE(back) << options;
    ASSERT_EQ(back->GetWidth(), 48);
    ASSERT_EQ(back->GetHeight(), 32);
    const bool grey = std::strcmp(options, "grey") == 0;
    int worst = 0;
    const unsigned char* a = picture->GetPixelsToRead();
    const unsigned char* b = back->GetPixelsToRead();
    for (int i = 0; i < 48 * 32; ++i) {
      const int luma = (299 * a[4 * i] + 587 * a[4 * i + 1] + 114 * a[4 * i + 2] + 500) / 1000;
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs((grey ? luma : a[4 * i + c]) - b[4 * i + c]));
      ASSERT_EQ(b[4 * i + 3], 255) << "JPEG has no alpha";
    }
    EXPECT_LE(worst, 12) << options;
  }
}

TEST_F(FileWriteTest, BadArgumentsAreRefused) {
  ImageRef picture(CountingPicture(2, 2));
  ImageRef empty(XANPixelImage::Create(0, 3, XANPixelImage::kRGBA));
  std::string err;
  EXPECT_EQ(Write(nullptr, dir_ + "/n.bmp", Manager::kBMP), -1);
  EXPECT_EQ(Write(picture.get(), "", Manager::kBMP), -1);
  EXPECT_EQ(Write(picture.get(), dir_ + "/n.gif", 0, &err), -1);
  EXPECT_EQ(err, dir_ + "/n.gif: the name does not say which type to write (.bmp, .png or .jpg)\n");
  EXPECT_EQ(Write(empty.get(), dir_ + "/n.png", Manager::kPNG), -1);
  EXPECT_TRUE(Entries().empty());
}

// A failed write leaves an existing file exactly as it was and removes its temporary file.
// As root a read-only folder does not stop a write, so the failures are made otherwise: a
// folder that does not exist, a target that is a folder, a write error from the fault
// injector, a disk that is full after some bytes, and a read-only folder when not root.
TEST_F(FileWriteTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  // 360 KB of noise, so that every type of file takes several 64 KiB chunks.
  ImageRef picture(XANPixelImage::Create(300, 300, XANPixelImage::kRGBA));
  unsigned int seed = 12345;
  for (std::size_t i = 0; i < picture->GetByteCount(); ++i) {
    seed = seed * 1103515245u + 12345u;
    picture->GetPixelsToModify()[i] = static_cast<unsigned char>(seed >> 16);
  }
  const std::string old = dir_ + "/old.png";
  WriteText(old, "the old file");
  chmod(old.c_str(), 0640);

  std::string err;
  EXPECT_EQ(Write(picture.get(), dir_ + "/missing/new.png", Manager::kPNG, &err), -2);
  EXPECT_EQ(err, dir_ + "/missing/new.png: the folder " + dir_ + "/missing does not exist\n");

  mkdir((dir_ + "/folder.bmp").c_str(), 0755);
  EXPECT_EQ(Write(picture.get(), dir_ + "/folder.bmp", Manager::kBMP, &err), -4);
  EXPECT_NE(err.find("a folder of that name is in the way"), std::string::npos) << err;

  for (int type : {Manager::kBMP, Manager::kPNG, Manager::kJPEG}) {
    XANFaultInjector::FailNextAllocationOf("XANFileWrite");
    EXPECT_EQ(Write(picture.get(), old, type, &err), -3) << type;
    EXPECT_NE(err.find("the disk reported an input/output error"), std::string::npos) << err;
    for (long long after : {0LL, 100LL, 70000LL}) {
      Manager::SetWriteFailureAfterBytes(after);
      EXPECT_EQ(Write(picture.get(), old, type, &err), -3) << type << " after " << after;
      EXPECT_NE(err.find("the disk is full"), std::string::npos) << err;
    }
    Manager::SetWriteFailureAfterBytes(-1);
  }
  const std::string oldText = "the old file";
  EXPECT_EQ(FileBytes(old), Bytes(oldText.begin(), oldText.end()));
  std::vector<std::string> left = Entries();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"folder.bmp", "old.png"}));

  if (geteuid() != 0) {
    const std::string locked = dir_ + "/locked";
    mkdir(locked.c_str(), 0755);
    WriteText(locked + "/kept.bmp", "kept");
    chmod(locked.c_str(), 0555);
    EXPECT_EQ(Write(picture.get(), locked + "/kept.bmp", Manager::kBMP), -2);
    EXPECT_NE(std::string(Manager::GetLastReason()).find("you may not write"), std::string::npos);
    EXPECT_EQ(FileBytes(locked + "/kept.bmp").size(), 4u);
    chmod(locked.c_str(), 0755);
    unlink((locked + "/kept.bmp").c_str());
  }

  // Then a write that succeeds replaces the file and keeps its permissions.
  ASSERT_EQ(Write(picture.get(), old, Manager::kPNG), 0);
  ImageRef back(XANPixelImage::CreateFromFile(old.c_str()));
  ASSERT_TRUE(back);
  EXPECT_EQ(Pixels(back.get()), Pixels(picture.get()));
  struct stat st;
  ASSERT_EQ(stat(old.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
