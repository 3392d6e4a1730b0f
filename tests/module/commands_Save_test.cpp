// Save as the user does it: the command bar's Save button, the file dialog, the overwrite
// question, and the files that land on the disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANMMediaImageDlgInfo.h"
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
    editor_ = Host().Launch(*picture_);
    ASSERT_NE(editor_, nullptr);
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
    ImageRef back(XANPixelImage::CreateFromFile(path.c_str(), 1, 0));
    ASSERT_NE(back, nullptr) << path;
    EXPECT_TRUE(SamePixels(back, Host().WorkingPicture()));
  }

  XANPixelImage* picture_ = nullptr;
  XANMMediaImageDlgEdit* editor_ = nullptr;
  XANTempDir folder_;
};

TEST_F(SaveTest, DialogFirstProposesTheEditorsNameWithTheBitmapFilter) {
  Edit();
  ASSERT_TRUE(Host().Driver().Click(kSave));
  XANDlgFile* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog, Host().Frame()->GetSaveDialog());
  EXPECT_EQ(dialog->GetVisibility(), XANDialog::kShown);
  EXPECT_TRUE(dialog->IsSaveDialog());
  EXPECT_EQ(dialog->GetFileName(), "Editor");
  EXPECT_EQ(dialog->GetDirectory(), "");
  EXPECT_EQ(dialog->GetTitle(), "Save As");
  const std::vector<std::pair<std::string, std::string>> filters = {
      {"PNG picture (*.png)", "*.png"},
      {"BMP picture (*.bmp)", "*.bmp"},
      {"JPEG picture (*.jpg *.jpeg)", "*.jpg *.jpeg"},
      {"ICO picture (*.ico)", "*.ico"},
      {"All pictures", "*.png *.bmp *.jpg *.jpeg *.ico"}};
  ASSERT_EQ(dialog->GetFilterCount(), static_cast<int>(filters.size()));
  for (int i = 0; i < dialog->GetFilterCount(); ++i) {
    EXPECT_EQ(dialog->GetFilterDescription(i).Std(), filters[i].first);
    EXPECT_EQ(dialog->GetFilterPattern(i).Std(), filters[i].second);
  }
  // A name without a type is saved as BMP: that filter is shown.
  EXPECT_EQ(dialog->GetSelectedFilter(), 1);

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

// A host that opened a file has Save propose its folder, name and type, and Properties show
// it; a path too long for the editor leaves the identifier.
TEST_F(SaveTest, ProposesTheFileTheHostOpened) {
  const struct {
    const char* name;
    int filter;
  } cases[] = {{"holiday.png", 0}, {"scan.BMP", 1}, {"photo.jpeg", 2}, {"camera.jpg", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_.Path() + "/" + c.name;
    ASSERT_TRUE(editor_->SetFilePath(XANUnicodeString(path)));
    ASSERT_TRUE(Host().Driver().Click(kSave));
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Dialog()->GetDirectory(), folder_.Path());
    EXPECT_EQ(Dialog()->GetFileName(), c.name);
    EXPECT_EQ(Dialog()->GetSelectedFilter(), c.filter);
    EXPECT_FALSE(Dialog()->WasFilterChosen());
    ASSERT_TRUE(Host().Driver().PressCancel(kDialog));
    ASSERT_TRUE(Host().Driver().Click("Editor/Frame/CommandBar/Property"));
    ASSERT_NE(Host().Frame()->GetInfoDialog(), nullptr);
    EXPECT_EQ(Host().Frame()->GetInfoDialog()->GetPathText().Std(), path);
    // One Properties window at a time: it is closed before the next file.
    ASSERT_TRUE(Host().Driver().PressOK("Editor/Frame/InfoDlg"));
  }
  const std::string kept = Host().Frame()->GetPathBuffer();
  // Built by appending: GCC 12 at -O3 takes a literal + string here for an overlapping copy.
  std::string tooLong(1, '/');
  tooLong.append(300, 'a').append(".png");
  EXPECT_FALSE(editor_->SetFilePath(XANUnicodeString(tooLong)));
  EXPECT_FALSE(editor_->SetFilePath(XANUnicodeString("")));
  EXPECT_EQ(Host().Frame()->GetPathBuffer(), kept);
}

// The filter the user picks names the type of a name typed without a known one; without a
// pick (or with "All pictures") such a name gets ".bmp".
TEST_F(SaveTest, APickedFilterGivesTheTypeOfANameWithoutOne) {
  const struct {
    int filter;  // -1: none picked
    const char* chosen;
    const char* written;
    std::string signature;
  } cases[] = {{-1, "copy", "copy.bmp", "BM"},
               {0, "copy", "copy.png", "\x89PNG"},
               {2, "copy", "copy.jpg", "\xFF\xD8\xFF"},
               {1, "copy", "copy.bmp", "BM"},
               {4, "any", "any.bmp", "BM"},
               {0, "kept.bmp", "kept.bmp", "BM"},
               {2, "pic.JPG", "pic.JPG", "\xFF\xD8\xFF"}};
  ASSERT_TRUE(editor_->SetFilePath(XANUnicodeString(folder_.Path() + "/holiday.png")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen + std::string(" with filter ") + std::to_string(c.filter));
    ASSERT_TRUE(Host().Driver().Click(kSave));
    if (c.filter >= 0) {
      ASSERT_TRUE(Host().Driver().ChooseFilter(kDialog, c.filter));
    }
    ASSERT_TRUE(Host().Driver().ChooseFile(kDialog, (folder_.Path() + "/" + c.chosen).c_str()));
    const std::string written = folder_.Path() + "/" + c.written;
    EXPECT_EQ(ReadFile(written).substr(0, c.signature.size()), c.signature);
    EXPECT_STREQ(Host().Frame()->GetPathBuffer(), written.c_str());
    std::filesystem::remove(written);
  }
  EXPECT_TRUE(FolderNames(folder_.Path()).empty());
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
// leaves it as it was. The user is told why in plain words, the mark stays, and the dialog
// stays open on the same name so that another place can be chosen.
TEST_F(SaveTest, FailedWriteSaysWhyAndKeepsTheDialog) {
  const std::string target = folder_.Write("pic.bmp", "old contents");
  const struct {
    std::string path;
    std::string reason;
    bool exists;
  } cases[] = {
      {target, "the disk reported an input/output error", true},
      {folder_.Path() + "/missing/pic.bmp",
       "the folder " + folder_.Path() + "/missing does not exist", false},
      {folder_.Path() + "/" + std::string(300, 'n') + ".bmp", "the name is too long", false},
  };
  Edit();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    App().ClearQuestions();
    if (c.exists) {
      Host().Driver().Answer(kAffirmative);
      XANFaultInjector::FailNextAllocationOf("XANFileWrite");
    }
    ASSERT_TRUE(SaveAs(c.path));
    ASSERT_FALSE(App().GetQuestions().empty());
    EXPECT_EQ(App().GetQuestions().back().text, "Could not save " + c.path + ": " + c.reason);
    EXPECT_EQ(ReadFile(target), "old contents");
    EXPECT_EQ(FolderNames(folder_.Path()), std::vector<std::string>{"pic.bmp"});
    EXPECT_EQ(Mark(), '*');
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Host().Frame()->GetSaveDialog(), Dialog());
    XANFaultInjector::Reset();
  }
  // Another place, from the same dialog: saved.
  ASSERT_TRUE(Host().Driver().ChooseFile(kDialog, (folder_.Path() + "/other").c_str()));
  ExpectWrittenPicture(folder_.Path() + "/other.bmp");
  EXPECT_EQ(Mark(), ' ');
  EXPECT_EQ(Dialog(), nullptr);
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

// Save pressed twice (a double click) opens one dialog: the second press brings it to the
// front.
TEST_F(SaveTest, ASecondPressRaisesTheOpenDialog) {
  ASSERT_TRUE(Host().Driver().Click(kSave));
  XANDlgFile* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(Host().Driver().Click("Editor/Frame/CommandBar/Property"));
  EXPECT_EQ(Host().Driver().FrontWindow(), "Editor/Frame/InfoDlg");
  ASSERT_TRUE(Host().Driver().Click(kSave));
  EXPECT_EQ(Host().Frame()->GetSaveDialog(), dialog);
  EXPECT_EQ(Host().Driver().FrontWindow(), "Editor/Frame/SaveAs");
  ASSERT_TRUE(Host().Driver().Click("Editor/Frame/CommandBar/Property"));
  EXPECT_EQ(Host().Driver().FrontWindow(), "Editor/Frame/InfoDlg");
  int saveDialogs = 0, infoDialogs = 0;
  XANMMediaImageDlgFrmEdit* frame = Host().Frame();
  for (int i = 0; i < frame->GetChildCount(); ++i) {
    saveDialogs += frame->GetChild(i)->GetIdentifier() == "SaveAs";
    infoDialogs += frame->GetChild(i)->GetIdentifier() == "InfoDlg";
  }
  EXPECT_EQ(saveDialogs, 1);
  EXPECT_EQ(infoDialogs, 1);
  ASSERT_TRUE(Host().Driver().ChooseFile(kDialog, (folder_.Path() + "/first").c_str()));
  ExpectWrittenPicture(folder_.Path() + "/first.bmp");
  EXPECT_EQ(Host().Frame()->GetSaveDialog(), nullptr);
}

// A path that does not fit in 259 characters with ".bmp" added is refused instead of being
// cut to another name; the dialog stays. One that just fits is written.
TEST_F(SaveTest, PathsAtTheLimit) {
  const std::string base = folder_.Path() + "/";
  const std::string fits = base + std::string(255 - base.size(), 'f');     // 259 with ".bmp"
  const std::string tooLong = base + std::string(256 - base.size(), 't');  // 260 with ".bmp"
  Edit();
  ASSERT_TRUE(SaveAs(tooLong));
  ASSERT_EQ(App().GetQuestions().size(), 1u);
  EXPECT_EQ(App().GetQuestions()[0].text,
            "Could not save " + tooLong + ".bmp: the name is too long");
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
  ASSERT_EQ(App().GetQuestions().size(), 2u);
  const std::string text = App().GetQuestions()[1].text;
  const std::string question = "\nThis file already exist.\nReplace existing file ?";
  EXPECT_LE(text.size(), 279u);
  EXPECT_EQ(text.substr(0, 3), "...");
  ASSERT_GE(text.size(), question.size());
  EXPECT_EQ(text.substr(text.size() - question.size()), question);
  EXPECT_NE(text.find("ffff.bmp\n"), std::string::npos);
}

}  // namespace
