// The editor dialog and the edit frame's core, as the host and the user see them: how an edit
// ends, the window title, opening a file, a picture too big to edit, and long texts.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"
#include "tests/support/EditorHost.h"

namespace {

// Sets or clears an environment variable while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// Holds a picture reference for the test's duration.
struct Picture {
  explicit Picture(XANPixelImage* p) : image(p) {}
  ~Picture() {
    if (image) image->Release();
  }
  XANPixelImage* image;
};

// Every question asked since the test began.
const std::vector<XANQuestion>& Questions() { return XANApplication::Instance().GetQuestions(); }

// True when text is a sequence of whole UTF-8 characters (a cut never leaves half of one).
bool WholeUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if ((lead & 0xC0) == 0x80 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

class EditorDialogTest : public EditorHostTest {};

// --- Ends ---------------------------------------------------------------------------------

struct EndCase {
  const char* name;
  bool (XANInputDriver::*act)(const char*);
  const char* kind;
};

TEST_F(EditorDialogTest, EachEndReachesTheHostOnceThenTheEditorGoes) {
  const EndCase cases[] = {{"OK", &XANInputDriver::PressOK, "DiaOK"},
                           {"Cancel", &XANInputDriver::PressCancel, "DiaCANCEL"},
                           {"close box", &XANInputDriver::CloseWindow, "WindClose"}};
  Picture picture(MakeFilledPicture(5, 4, XANPixelImage::kRGBA, Rgba(1, 2, 3)));
  ASSERT_NE(picture.image, nullptr);
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditorHost host;
    XANMMediaImageDlgEdit* editor = host.Launch(*picture.image);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(host.WorkingPicture(), nullptr);

    ASSERT_TRUE((host.Driver().*c.act)("Editor"));
    ASSERT_EQ(host.Ends().size(), 1u);
    EXPECT_EQ(host.Ends()[0].kind, c.kind);
    EXPECT_EQ(host.Ends()[0].sender, editor);
    // The host handles it while the editor and its picture still exist.
    EXPECT_TRUE(host.Ends()[0].editorAlive);
    EXPECT_TRUE(host.Ends()[0].hadImage);
    // After that event the editor is gone, and with it the current editor.
    EXPECT_FALSE(XANCommand::IsAlive(editor));
    EXPECT_EQ(host.WorkingPicture(), nullptr);
    RefreshEditor();
    // Gone means gone: a second try finds nothing to press.
    EXPECT_FALSE((host.Driver().*c.act)("Editor"));
    EXPECT_EQ(host.Ends().size(), 1u);
  }
}

TEST_F(EditorDialogTest, TheLastLaunchedEditorIsCurrentUntilItGoes) {
  Picture small(MakeFilledPicture(3, 2, XANPixelImage::kRGBA, Rgba(9, 9, 9)));
  Picture large(MakeFilledPicture(7, 5, XANPixelImage::kRGBA, Rgba(8, 8, 8)));
  XANMMediaImageDlgEdit* first = Host().Launch(*small.image);
  XANMMediaImageDlgEdit* second = Host().Launch(*large.image);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(Host().WorkingPicture(), nullptr);
  EXPECT_EQ(Host().WorkingPicture(), second->GetImage());

  // Both are called "Editor": end the second through its own dialog.
  XANApplication::Instance().RunEvent([&] { second->PressOK(); });
  EXPECT_FALSE(XANCommand::IsAlive(second));
  EXPECT_TRUE(XANCommand::IsAlive(first));
  EXPECT_EQ(Host().WorkingPicture(), nullptr);
  RefreshEditor();
  ASSERT_NE(first->GetImage(), nullptr);
  EXPECT_EQ(first->GetImage()->GetWidth(), 3);
}

TEST_F(EditorDialogTest, AnEditorThatCannotBeAllocatedIsNotCurrent) {
  Picture picture(MakeFilledPicture(3, 3, XANPixelImage::kRGBA, Rgba(1, 1, 1)));
  ASSERT_NE(Host().Launch(*picture.image), nullptr);
  XANFaultInjector::FailNextAllocationOf("XANMMediaImageDlgEdit");
  EXPECT_EQ(Host().Launch(*picture.image), nullptr);
  EXPECT_EQ(Host().WorkingPicture(), nullptr);
  RefreshEditor();
}

TEST_F(EditorDialogTest, WithoutEditFrameTheEditorHasNoPictureButStillEnds) {
  Picture picture(MakeFilledPicture(3, 3, XANPixelImage::kRGBA, Rgba(1, 1, 1)));
  XANFaultInjector::FailNextAllocationOf("XANMMediaImageDlgFrmEdit");
  XANMMediaImageDlgEdit* editor = Host().Launch(*picture.image);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetEditFrame(), nullptr);
  EXPECT_EQ(Host().WorkingPicture(), nullptr);
  EXPECT_TRUE(Questions().empty());  // not a big picture: no warning
  ASSERT_TRUE(Host().Driver().PressCancel("Editor"));
  EXPECT_EQ(Host().CancelCount(), 1);
  EXPECT_FALSE(XANCommand::IsAlive(editor));
}

// --- Title --------------------------------------------------------------------------------

TEST_F(EditorDialogTest, TitleShowsLabelSizeAndMarkAndThePathOnlyOnRequest) {
  Picture picture(MakeFilledPicture(8, 6, XANPixelImage::kRGB, Rgba(200, 200, 200)));
  {
    ScopedEnv env("PZR_ODT_IN", nullptr);
    EditorHost host;
    host.Launch(*picture.image);
    EXPECT_EQ(host.Title(), "Image Editor [8x6]  ");
  }
  {
    ScopedEnv env("PZR_ODT_IN", "1");
    EditorHost host;
    host.Launch(*picture.image);
    EXPECT_EQ(host.Title(), "Image Edit - Editor [8x6]  ");

    // The first change sets the mark; a new picture keeps it and shows its size.
    host.SetZoom(1);
    ASSERT_TRUE(host.ChooseTool("Brush"));
    ASSERT_TRUE(host.PressAt(1, 1));
    EXPECT_EQ(host.Title(), "Image Edit - Editor [8x6] *");
    ASSERT_TRUE(host.ReleaseAt(1, 1));
    Picture other(MakeFilledPicture(4, 3, XANPixelImage::kRGB, Rgba(0, 0, 255)));
    XANApplication::Instance().RunEvent([&] { host.Frame()->InstallImage(other.image); });
    EXPECT_EQ(host.Title(), "Image Edit - Editor [4x3] *");
    EXPECT_EQ(PixelAt(host.WorkingPicture(), 0, 0), Rgba(0, 0, 255));
  }
}

TEST_F(EditorDialogTest, IconStyleTitleUsesTheIconLabels) {
  Picture picture(MakeFilledPicture(16, 16, XANPixelImage::kRGBA, Rgba(1, 2, 3)));
  const struct {
    const char* env;
    const char* title;
  } cases[] = {{nullptr, "Icon Editor [16x16]  "}, {"", "Icon Edit - Logo [16x16]  "}};
  for (const auto& c : cases) {
    ScopedEnv env("PZR_ODT_IN", c.env);
    EditorHost host;
    host.Open([&](XANDialog* parent) {
      return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Logo", *picture.image, 0x800);
    });
    EXPECT_EQ(host.Title(), c.title);
  }
}

TEST_F(EditorDialogTest, LongTextsAreCutAndNeverUsedAsFormats) {
  ScopedEnv env("PZR_ODT_IN", "1");
  Picture picture(MakeFilledPicture(2, 2, XANPixelImage::kRGBA, Rgba(1, 2, 3)));

  // 1,000 bytes of one-byte and of two-byte characters.
  std::string twoByte;
  for (int i = 0; i < 500; ++i) twoByte += "\xC3\xA9";
  for (const std::string& identifier : {std::string(1000, 'a'), twoByte}) {
    EditorHost host;
    XANMMediaImageDlgEdit* editor = host.Open([&](XANDialog* parent) {
      return new (std::nothrow) XANMMediaImageDlgEdit(parent, identifier, *picture.image, 0x400);
    });
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(host.Frame(), nullptr);
    const std::string path = host.Frame()->GetPathBuffer();
    EXPECT_LE(path.size(), 259u);
    EXPECT_GE(path.size(), 258u);
    EXPECT_EQ(identifier.compare(0, path.size(), path), 0);  // a cut, whole characters
    const std::string title = editor->GetTitle().Std();
    EXPECT_LE(title.size(), 259u);
    EXPECT_EQ(title.rfind("Image Edit - " + path.substr(0, 40), 0), 0u);
    EXPECT_TRUE(WholeUtf8(title)) << title;
  }

  // Labels from a catalog: conversions in them stay text, and a long one is cut to 39 bytes.
  const std::string label = "%s%n%d 50% of a label much longer than forty bytes";
  XANTempDir resources;
  resources.Write("catalogs/XANMMediaImageDlgFrmEdit.txt", "Image_Edit = \"" + label + "\"\n");
  XANScopedResourceDir scoped(resources.Path());
  EditorHost host;
  host.Open([&](XANDialog* parent) {
    return new (std::nothrow) XANMMediaImageDlgEdit(parent, "%s%s%n", *picture.image, 0x400);
  });
  EXPECT_EQ(host.Title(), label.substr(0, 39) + " - %s%s%n [2x2]  ");
}

// --- Files --------------------------------------------------------------------------------

// Bottom row red, top row blue, so that a flipped picture shows.
XANPixelImage* MakeUpright() {
  XANPixelImage* picture = MakeFilledPicture(3, 2, XANPixelImage::kRGBA, Rgba(0, 0, 255));
  if (!picture) return nullptr;
  unsigned char* row0 = picture->GetPixelsToModify();
  for (int x = 0; x < 3; ++x) {
    row0[x * 4 + 0] = 255;
    row0[x * 4 + 2] = 0;
  }
  return picture;
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(EditorDialogTest, FileConstructorOpensPicturesUpright) {
  XANTempDir folder;
  Picture upright(MakeUpright());
  ASSERT_NE(upright.image, nullptr);
  const std::string bmp = folder.Path() + "/upright.bmp";
  const std::string png = folder.Path() + "/upright.png";
  ASSERT_EQ(XANMMediaImageFileManager::Write(upright.image, XANUnicodeString(bmp),
                                             XANMMediaImageFileManager::kBMP),
            0);
  ASSERT_EQ(XANMMediaImageFileManager::Write(upright.image, XANUnicodeString(png),
                                             XANMMediaImageFileManager::kPNG),
            0);

  // The BMP is stored bottom-up: its first pixel row on disk is the red row.
  const std::vector<unsigned char> bytes = ReadBytes(bmp);
  ASSERT_GT(bytes.size(), 14u);
  const std::size_t offset = bytes[10] | bytes[11] << 8 | bytes[12] << 16;
  ASSERT_LT(offset + 3, bytes.size());
  EXPECT_EQ(bytes[offset + 2], 255);  // BGRA: red
  EXPECT_EQ(bytes[offset + 0], 0);

  for (const std::string& path : {bmp, png}) {
    SCOPED_TRACE(path);
    XANMMediaImageDlgEdit* editor = Host().Open([&](XANDialog* parent) {
      return new (std::nothrow)
          XANMMediaImageDlgEdit(parent, "File", XANUnicodeString(path), 0x400);
    });
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetEditFrame(), nullptr);
    ASSERT_NE(editor->GetOwnedImage(), nullptr);
    const XANPixelImage* working = editor->GetImage();
    ASSERT_NE(working, nullptr);
    EXPECT_NE(working, editor->GetOwnedImage());
    EXPECT_TRUE(SamePixels(working, upright.image));
    XANApplication::Instance().RunEvent([&] { editor->PressCancel(); });
  }
  EXPECT_EQ(Host().CancelCount(), 2);
}

TEST_F(EditorDialogTest, MissingFileLeavesAnEditorWithoutFrameOrCallbacks) {
  XANTempDir folder;
  XANMMediaImageDlgEdit* editor = Host().Open([&](XANDialog* parent) {
    return new (std::nothrow) XANMMediaImageDlgEdit(
        parent, "File", XANUnicodeString(folder.Path() + "/missing.png"), 0x400);
  });
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetEditFrame(), nullptr);
  EXPECT_EQ(editor->GetOwnedImage(), nullptr);
  EXPECT_EQ(editor->GetImage(), nullptr);
  EXPECT_EQ(editor->GetChildCount(), 0);
  for (const char* kind : {"DiaOK", "DiaCANCEL", "WindClose"}) {
    EXPECT_EQ(editor->CountCallbacks(editor, kind), 0) << kind;
  }
  // Nothing of its own handles the close box: it goes straight up to the host.
  ASSERT_TRUE(Host().Driver().CloseWindow("File"));
  EXPECT_EQ(Host().CloseCount(), 1);
  EXPECT_TRUE(XANCommand::IsAlive(editor));
}

// --- A picture too big to edit ------------------------------------------------------------

TEST_F(EditorDialogTest, BigPictureWarnsThenCancels) {
  // The RGBA copy of a 100 x 100 RGB picture needs 40,000 bytes: over a 35,000 byte budget.
  Picture picture(MakeFilledPicture(100, 100, XANPixelImage::kRGB, Rgba(5, 6, 7)));
  ASSERT_NE(picture.image, nullptr);
  const std::size_t budget = XANPixelImage::GetMemoryBudget();
  XANPixelImage::SetMemoryBudget(35000);
  XANMMediaImageDlgEdit* editor = Host().Launch(*picture.image);
  XANPixelImage::SetMemoryBudget(budget);

  ASSERT_NE(editor, nullptr);  // LaunchEditor still answers the editor ...
  ASSERT_EQ(Questions().size(), 1u);
  EXPECT_EQ(Questions()[0].title, "Edit Warning");
  EXPECT_EQ(Questions()[0].style, 0x8040200u);
  EXPECT_EQ(Questions()[0].text,
            "This is a big image, consuming memory.\nThe edition is not available for this "
            "image.");
  // ... which cancelled itself: the host heard Cancel, and it went after that event.
  ASSERT_EQ(Host().Ends().size(), 1u);
  EXPECT_EQ(Host().Ends()[0].kind, "DiaCANCEL");
  EXPECT_EQ(Host().Ends()[0].sender, editor);
  EXPECT_FALSE(Host().Ends()[0].hadImage);
  EXPECT_FALSE(XANCommand::IsAlive(editor));
  EXPECT_EQ(Host().WorkingPicture(), nullptr);
}

TEST_F(EditorDialogTest, BigPictureWarningTextsComeFromTheResources) {
  XANTempDir resources;
  resources.Write("text/XANMMediaImageDlgEdit.txt",
                  "BigImageTitle.PText = \"Too big\"\nBigImageText.PText = \"No room.\"\n");
  XANScopedResourceDir scoped(resources.Path());
  Picture picture(MakeFilledPicture(100, 100, XANPixelImage::kRGB, Rgba(5, 6, 7)));
  const std::size_t budget = XANPixelImage::GetMemoryBudget();
  XANPixelImage::SetMemoryBudget(35000);
  Host().Launch(*picture.image);
  XANPixelImage::SetMemoryBudget(budget);
  ASSERT_EQ(Questions().size(), 1u);
  EXPECT_EQ(Questions()[0].title, "Too big");
  EXPECT_EQ(Questions()[0].text, "No room.");
  EXPECT_EQ(Host().CancelCount(), 1);
}

}  // namespace
