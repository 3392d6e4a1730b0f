// Save as the user does it: the command bar's Save button, the file dialog, the overwrite
// question, and the files that land on the disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgFile.h"
#include "tests/support/EditorHost.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr const char* kSave = "Editor/Frame/CommandBar/Save";
constexpr const char* kFlip = "Editor/Frame/CommandBar/Flip";
constexpr const char* kDialog = "Editor/Frame/SaveAs";
constexpr int kAffirmative = 3;

using xan_test::FolderNames;
using xan_test::ReadFile;

class SaveTest : public EditorHostTest {
 protected:
  void SetUp() override {
    EditorHostTest::SetUp();
    // Every pixel different, so that a flipped or shifted file shows.
    picture_ = XANPixelImage::Create(12, 7, XANPixelImage::kRGBA);
    ASSERT_NE(picture_, nullptr);
    unsigned char* p = picture_->GetPixelsToModify();
    for (std::size_t i = 0; i < picture_->GetByteCount(); ++i) {
      p[i] = (i % 4 == 3) ? 255 : static_cast<unsigned char>(i * 5 + 1);
    }
    ASSERT_NE(Host().Launch(*picture_), nullptr);
    ASSERT_NE(Host().Frame(), nullptr);
  }
  void TearDown() override {
    if (picture_) picture_->Release();
    EditorHostTest::TearDown();
  }

  XANDlgFile* Dialog() { return Host().Driver().FindAs<XANDlgFile>(kDialog); }
  char Mark() {
    const std::string title = Host().Title();
    return title.empty() ? '?' : title.back();
  }
  // A change, so that the mark is set before the save.
  void Edit() {
    ASSERT_TRUE(Host().Driver().Click(kFlip));
    ASSERT_EQ(Mark(), '*');
  }
  bool SaveAs(const std::string& path) {
    return Host().Driver().Click(kSave) && Host().Driver().ChooseFile(kDialog, path.c_str());
  }
  // The file read back equals the working picture.
  void ExpectWrittenPicture(const std::string& path) {
    XANPixelImage* back = XANPixelImage::CreateFromFile(path.c_str(), 1, 0);
    ASSERT_NE(back, nullptr) << path;
    EXPECT_TRUE(SamePixels(back, Host().WorkingPicture()));
    back->Release();
  }

  XANPixelImage* picture_ = nullptr;
  XANTempDir folder_;
};

TEST_F(SaveTest, DialogFirstProposesTheEditorsNameWithTheBitmapFilter) {
  Edit();
  ASSERT_TRUE(Host().Driver().Click(kSave));
  XANDlgFile* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog, Host().Frame()->GetSaveDialog());
  EXPECT_EQ(dialog->GetVisibility(), 2);
  EXPECT_TRUE(dialog->IsSaveDialog());
  EXPECT_EQ(dialog->GetFileName(), "Editor");
  EXPECT_EQ(dialog->GetDirectory(), "");
  ASSERT_EQ(dialog->GetFilterCount(), 1);
  EXPECT_EQ(dialog->GetFilterDescription(0), "Bitmap file (*.bmp)");
  EXPECT_EQ(dialog->GetFilterPattern(0), "*.bmp");

  // OK without a chosen name saves nothing (no ".bmp" in the working folder) and waits.
  ASSERT_TRUE(Host().Driver().PressOK(kDialog));
  EXPECT_FALSE(std::filesystem::exists(".bmp"));
  EXPECT_EQ(Dialog(), dialog);
  EXPECT_STREQ(Host().Frame()->GetPathBuffer(), "Editor");
  EXPECT_EQ(Mark(), '*');

  // Cancel and the close box end the dialog without writing anything.
  ASSERT_TRUE(Host().Driver().PressCancel(kDialog));
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Host().Frame()->GetSaveDialog(), nullptr);
  ASSERT_TRUE(Host().Driver().Click(kSave));
  ASSERT_TRUE(Host().Driver().CloseWindow(kDialog));
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Host().Frame()->GetSaveDialog(), nullptr);
  EXPECT_STREQ(Host().Frame()->GetPathBuffer(), "Editor");
}

TEST_F(SaveTest, ExtensionDecidesTheFileType) {
  struct Case {
    const char* chosen;
    const char* written;
    std::string signature;
  };
  const Case cases[] = {{"plain", "plain.bmp", "BM"},
                        {"x.png", "x.png", "\x89PNG"},
                        {"shot.BMP", "shot.BMP", "BM"},
                        {"icon.ico", "icon.ico", std::string("\0\0\1\0", 4)},
                        {"notes.txt", "notes.txt.bmp", "BM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Edit();
    const std::string written = folder_.Path() + "/" + c.written;
    ASSERT_TRUE(SaveAs(folder_.Path() + "/" + c.chosen));
    EXPECT_EQ(ReadFile(written).substr(0, c.signature.size()), c.signature);
    ExpectWrittenPicture(written);
    EXPECT_STREQ(Host().Frame()->GetPathBuffer(), written.c_str());
    EXPECT_EQ(Mark(), ' ');
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(Host().Frame()->GetSaveDialog(), nullptr);
    EXPECT_TRUE(App().GetQuestions().empty());
  }
  EXPECT_EQ(FolderNames(folder_.Path()).size(), 5u);

  // The next Save proposes the last path.
  ASSERT_TRUE(Host().Driver().Click(kSave));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->GetDirectory(), folder_.Path());
  EXPECT_EQ(Dialog()->GetFileName(), "notes.txt.bmp");
}

// The name holds printf directives: the question shows them as they are.
TEST_F(SaveTest, DeclinedOverwriteWritesNothingButKeepsTheNewPath) {
  const std::string target = folder_.Write("%s%n%d.bmp", "old contents");
  Edit();
  ASSERT_TRUE(SaveAs(target));  // no answer queued: the negative one

  ASSERT_EQ(App().GetQuestions().size(), 1u);
  const XANQuestion& question = App().GetQuestions()[0];
  EXPECT_EQ(question.text, target + "\nThis file already exist.\nReplace existing file ?");
  EXPECT_EQ(question.title, "Answer");
  EXPECT_EQ(question.style, 0x3040200u);
  EXPECT_EQ(ReadFile(target), "old contents");
  EXPECT_EQ(FolderNames(folder_.Path()).size(), 1u);
  EXPECT_EQ(Mark(), '*');
  EXPECT_STREQ(Host().Frame()->GetPathBuffer(), target.c_str());
  // The dialog stays for another choice.
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog(), Host().Frame()->GetSaveDialog());

  ASSERT_TRUE(Host().Driver().PressCancel(kDialog));
  ASSERT_TRUE(Host().Driver().Click(kSave));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->GetDirectory(), folder_.Path());
  EXPECT_EQ(Dialog()->GetFileName(), "%s%n%d.bmp");
}

TEST_F(SaveTest, AcceptedOverwriteReplacesTheFile) {
  const std::string target = folder_.Write("pic.bmp", "old contents");
  Edit();
  Host().Driver().Answer(kAffirmative);
  ASSERT_TRUE(SaveAs(target));
  EXPECT_EQ(App().GetQuestions().size(), 1u);
  ExpectWrittenPicture(target);
  EXPECT_EQ(Mark(), ' ');
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(FolderNames(folder_.Path()), std::vector<std::string>{"pic.bmp"});
}

// The old file is only replaced once the new one is complete: a write that fails on the way
// leaves it as it was. The save ends silently; the mark stays.
TEST_F(SaveTest, FailedWriteKeepsTheOldFileAndTheMark) {
  const std::string target = folder_.Write("pic.bmp", "old contents");
  Edit();
  Host().Driver().Answer(kAffirmative);
  XANFaultInjector::FailNextAllocationOf("XANFileWrite");
  ASSERT_TRUE(SaveAs(target));
  EXPECT_EQ(App().GetQuestions().size(), 1u);
  EXPECT_EQ(ReadFile(target), "old contents");
  EXPECT_EQ(FolderNames(folder_.Path()), std::vector<std::string>{"pic.bmp"});
  EXPECT_EQ(Mark(), '*');
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Host().Frame()->GetSaveDialog(), nullptr);

  // A folder that does not exist: the same silent end.
  ASSERT_TRUE(SaveAs(folder_.Path() + "/missing/pic"));
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() + "/missing"));
  EXPECT_EQ(Mark(), '*');
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(App().GetQuestions().size(), 1u);
}

TEST_F(SaveTest, WindowsThatCannotBeMadeWriteNothing) {
  XANFaultInjector::FailNextAllocationOf("XANDlgFile");
  ASSERT_TRUE(Host().Driver().Click(kSave));
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Host().Frame()->GetSaveDialog(), nullptr);

  // The overwrite question cannot be asked: counts as No.
  const std::string target = folder_.Write("pic.bmp", "old contents");
  Edit();
  Host().Driver().Answer(kAffirmative);
  XANFaultInjector::FailNextAllocationOf("XANDlgNotify");
  ASSERT_TRUE(SaveAs(target));
  EXPECT_TRUE(App().GetQuestions().empty());
  EXPECT_EQ(ReadFile(target), "old contents");
  EXPECT_EQ(Mark(), '*');
  EXPECT_NE(Dialog(), nullptr);
}

// Save pressed twice opens two dialogs; each writes the file chosen in it.
TEST_F(SaveTest, EachOpenDialogSavesItsOwnChoice) {
  ASSERT_TRUE(Host().Driver().Click(kSave));
  XANDlgFile* older = Dialog();
  ASSERT_TRUE(Host().Driver().Click(kSave));
  XANDlgFile* newer = Host().Frame()->GetSaveDialog();
  ASSERT_NE(newer, older);
  ASSERT_EQ(Dialog(), older);  // the first one found
  ASSERT_TRUE(Host().Driver().ChooseFile(kDialog, (folder_.Path() + "/first").c_str()));
  ExpectWrittenPicture(folder_.Path() + "/first.bmp");
  EXPECT_EQ(Host().Frame()->GetSaveDialog(), newer);
  ASSERT_EQ(Dialog(), newer);
  ASSERT_TRUE(Host().Driver().ChooseFile(kDialog, (folder_.Path() + "/second").c_str()));
  ExpectWrittenPicture(folder_.Path() + "/second.bmp");
  EXPECT_EQ(Host().Frame()->GetSaveDialog(), nullptr);
  EXPECT_EQ(FolderNames(folder_.Path()).size(), 2u);
}

// A path that does not fit in 259 characters with ".bmp" added is refused instead of being
// cut to another name; the dialog stays. One that just fits is written.
TEST_F(SaveTest, PathsAtTheLimit) {
  const std::string base = folder_.Path() + "/";
  const std::string fits = base + std::string(255 - base.size(), 'f');     // 259 with ".bmp"
  const std::string tooLong = base + std::string(256 - base.size(), 't');  // 260 with ".bmp"
  Edit();
  ASSERT_TRUE(SaveAs(tooLong));
  EXPECT_TRUE(FolderNames(folder_.Path()).empty());
  EXPECT_STREQ(Host().Frame()->GetPathBuffer(), "Editor");
  EXPECT_EQ(Mark(), '*');
  ASSERT_NE(Dialog(), nullptr);

  ASSERT_TRUE(Host().Driver().ChooseFile(kDialog, fits.c_str()));
  ExpectWrittenPicture(fits + ".bmp");
  EXPECT_EQ(std::string(Host().Frame()->GetPathBuffer()).size(), 259u);
  EXPECT_EQ(Mark(), ' ');

  // Overwriting it: the question keeps its end and the file name, the path loses its start.
  Edit();
  ASSERT_TRUE(SaveAs(fits + ".bmp"));
  ASSERT_EQ(App().GetQuestions().size(), 1u);
  const std::string text = App().GetQuestions()[0].text;
  const std::string question = "\nThis file already exist.\nReplace existing file ?";
  EXPECT_LE(text.size(), 279u);
  EXPECT_EQ(text.substr(0, 3), "...");
  ASSERT_GE(text.size(), question.size());
  EXPECT_EQ(text.substr(text.size() - question.size()), question);
  EXPECT_NE(text.find("ffff.bmp\n"), std::string::npos);
}

}  // namespace
