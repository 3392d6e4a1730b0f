// Limits a user or a file can push the editor to: identifiers, paths and file-dialog choices
// of 4,096 characters; pictures one pixel wide or high; a file that declares 20000 x 20000
// pixels.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "common/XANMMediaImageToolTable.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"
#include "tests/support/EditorHost.h"

namespace {

constexpr int kLong = 4096;

void Put32BE(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}
void Put32LE(std::string& s, std::uint32_t v) {
  for (int shift = 0; shift <= 24; shift += 8) s += static_cast<char>((v >> shift) & 0xFF);
}
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Headers that declare 20000 x 20000 pixels, followed by a few bytes of data.
std::string HugeBmp() {
  std::string s = "BM";
  Put32LE(s, 54 + 64);
  Put32LE(s, 0);
  Put32LE(s, 54);
  Put32LE(s, 40);
  Put32LE(s, 20000);
  Put32LE(s, 20000);
  s += std::string("\x01\x00\x18\x00", 4);  // one plane, 24 bits
  for (int i = 0; i < 6; ++i) Put32LE(s, 0);
  return s + std::string(64, '\x55');
}
std::string HugePng() {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr = "IHDR";
  Put32BE(ihdr, 20000);
  Put32BE(ihdr, 20000);
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA
  Put32BE(s, 13);
  s += ihdr;
  Put32BE(s, Crc32(ihdr));
  // A little image data, so that the reader gets past the header chunks to its size check.
  const std::string idat = "IDAT" + std::string("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);
  Put32BE(s, 9);
  s += idat;
  Put32BE(s, Crc32(idat));
  return s;
}

class LimitsTest : public EditorHostTest {};

// A 20000 x 20000 file: the reader refuses it from its header, before any pixel buffer is
// asked for (every pixel buffer would fail here, and none is attempted), and an editor opened
// on it has no edit frame to draw in.
TEST_F(LimitsTest, FileDeclaringTwentyThousandSquaredIsRefusedBeforeAllocating) {
  XANTempDir folder;
  for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"huge.bmp", HugeBmp()},
                                    std::pair<std::string, std::string>{"huge.png", HugePng()}}) {
    SCOPED_TRACE(name);
    const std::string path = folder.Write(name, bytes);
    XANFaultInjector::Reset();
    XANFaultInjector::FailAllAllocationsOf("XANPixelBuffer");
    XANPixelImage* picture = XANMMediaImageFileManager::Read(path.c_str());
    EXPECT_EQ(nullptr, picture);
    EXPECT_EQ(0, XANFaultInjector::FailureCount()) << "a pixel buffer was asked for";
    XANFaultInjector::Reset();

    xantest::CommandRef<XANMMediaImageDlgEdit> editor(Host().Open([&](XANDialog* parent) {
      return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Editor", path, XANMMIImageStyle);
    }));
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(nullptr, editor->GetEditFrame());
    EXPECT_FALSE(Host().Driver().Click("Editor/Frame/CommandBar/Save"));
  }
}

// The smallest and the thinnest pictures: every tool draws on them without leaving the
// picture, and they save and read back as they are.
TEST_F(LimitsTest, OnePixelWideOrHighPicturesEditAndSave) {
  XANTempDir folder;
  const struct { int w, h; } sizes[] = {{1, 1}, {1, 4096}, {4096, 1}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    XANPixelImage* picture =
        MakeFilledPicture(size.w, size.h, XANPixelImage::kRGBA, Rgba(10, 20, 30));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(nullptr, Host().Launch(*picture));
    picture->Release();
    for (int i = 0; i < XANMMediaImageToolTable::Count(); ++i) {
      const XANMMediaImageTool* tool = XANMMediaImageToolTable::At(i);
      if (!tool->offered) continue;
      Host().ChooseTool((std::string("EditMode/") + tool->identifier).c_str());
      Host().PressAt(0, 0);
      Host().DragTo(size.w - 1, size.h - 1);
      Host().ReleaseAt(size.w - 1, size.h - 1);
    }
    Host().Driver().Click("Editor/Frame/CommandBar/Flip");
    const XANPixelImage* working = Host().WorkingPicture();
    ASSERT_NE(nullptr, working);
    EXPECT_EQ(size.w, working->GetWidth());
    EXPECT_EQ(size.h, working->GetHeight());
    EXPECT_EQ(XANPixelImage::kRGBA, working->GetFormat());
    EXPECT_NE(nullptr, Host().ViewerFramebuffer());

    const std::string file =
        folder.Path() + "/thin" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png";
    ASSERT_TRUE(Host().Driver().Click("Editor/Frame/CommandBar/Save"));
    ASSERT_TRUE(Host().Driver().ChooseFile("Editor/Frame/SaveAs", file.c_str()));
    ImageRef back(XANPixelImage::CreateFromFile(file.c_str()));
    ASSERT_NE(nullptr, back);
    EXPECT_TRUE(SamePixels(back, working));
    EXPECT_TRUE(Host().Driver().PressOK("Editor"));
  }
}

// Texts of 4,096 characters from outside: an editor identifier (it becomes the proposed file
// name), a path to open, a file-dialog choice. Each is bounded by the fixed buffers: the title
// stays within its 260 bytes, a path that does not fit is refused rather than cut, nothing is
// written under another name.
TEST_F(LimitsTest, FourThousandCharacterTextsAreBoundedOrRefused) {
  XANTempDir folder;
  ImageRef picture(MakeFilledPicture(8, 8, XANPixelImage::kRGBA, Rgba(1, 2, 3)));
  ASSERT_NE(picture, nullptr);
  const std::string identifier(kLong, 'i');
  XANMMediaImageDlgEdit* editor = Host().Open([&](XANDialog* parent) {
    return new (std::nothrow)
        XANMMediaImageDlgEdit(parent, identifier.c_str(), *picture, XANMMIImageStyle);
  });
  ASSERT_NE(nullptr, editor);
  XANMMediaImageDlgFrmEdit* frame = editor->GetEditFrame();
  ASSERT_NE(nullptr, frame);
  EXPECT_LT(std::string(frame->GetPathBuffer()).size(),
            static_cast<std::size_t>(XANMMediaImageDlgFrmEdit::kPathCapacity));
  EXPECT_LT(editor->GetTitle().Std().size(),
            static_cast<std::size_t>(XANMMediaImageDlgFrmEdit::kTitleCapacity));

  // A 4,096-character choice in the save dialog: refused, the dialog stays, nothing is written.
  XANInputDriver driver(editor);
  ASSERT_TRUE(driver.Click("Frame/CommandBar/Flip"));
  ASSERT_TRUE(driver.Click("Frame/CommandBar/Save"));
  const std::string longName =
      folder.Path() + "/" + std::string(kLong - folder.Path().size() - 5, 'n') + ".bmp";
  ASSERT_EQ(static_cast<std::size_t>(kLong), longName.size());
  driver.ChooseFile("Frame/SaveAs", longName.c_str());
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  EXPECT_EQ('*', editor->GetTitle().Std().back());
  EXPECT_NE(nullptr, driver.Find("Frame/SaveAs")) << "the dialog went without saving";
  XANCommand::Destroy(editor);

  // A 4,096-character path to open: no such file, an editor without a frame, no crash.
  const std::string longPath = std::string("/").append(kLong - 5, 'p').append(".png");
  XANMMediaImageDlgEdit* onPath = Host().Open([&](XANDialog* parent) {
    return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Editor", longPath, XANMMIImageStyle);
  });
  ASSERT_NE(nullptr, onPath);
  EXPECT_EQ(nullptr, onPath->GetEditFrame());
}

}  // namespace
