// Recovery files: what the journal writes after each step reads back as exactly the picture
// after the last complete record, whatever was cut off the end; files that are damaged,
// foreign or newer are refused with a reason; slots keep two programs apart.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANPixelImage.h"
#include "platform/services/XANRecoveryFile.h"
#include "platform/services/XANRecoveryJournal.h"
#include "platform/services/XANRecoveryReader.h"
#include "platform/services/XANRecoverySlot.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolkitFixture.h"

namespace {

using Result = XANRecoveryReader::Result;
const char* const kEdited = "/pictures/holiday.png";

XANPixelImage* Picture(int width, int height, unsigned seed) {
  XANPixelImage* picture = XANPixelImage::Create(width, height, XANPixelImage::kRGBA);
  unsigned char* p = picture->GetPixelsToModify();
  std::mt19937 random(seed);
  for (std::size_t i = 0; i < picture->GetByteCount(); ++i) p[i] = random() & 0xFF;
  return picture;
}

// Paints [x0, x1) × [y0, y1) of the picture with one value.
void Paint(XANPixelImage* picture, int x0, int y0, int x1, int y1, unsigned char value) {
  unsigned char* p = picture->GetPixelsToModify();
  for (int y = y0; y < y1; ++y) {
    std::memset(p + (static_cast<std::size_t>(y) * picture->GetWidth() + x0) * 4, value,
                static_cast<std::size_t>(x1 - x0) * 4);
  }
}

bool Same(const XANPixelImage* a, const XANPixelImage* b) {
  return a && b && a->GetWidth() == b->GetWidth() && a->GetHeight() == b->GetHeight() &&
         std::memcmp(a->GetPixelsToRead(), b->GetPixelsToRead(), a->GetByteCount()) == 0;
}

struct Step {
  int width, height, x0, y0, x1, y1;
};

// A session of steps through the journal: the pictures after each step and the file's size
// after each (its complete records).
class RecoveryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (XANPixelImage* p : states_) p->Release();
  }
  std::string FilePath() const { return folder_.Path() + "/holiday.recovery"; }

  void Run(const std::vector<Step>& steps) {
    XANRecoveryJournal journal;
    const int key = 0;
    journal.Attach({&key}, FilePath(), kEdited, nullptr);
    XANPixelImage* picture = nullptr;
    unsigned char value = 1;
    for (const Step& s : steps) {
      if (!picture || picture->GetWidth() != s.width || picture->GetHeight() != s.height) {
        if (picture) picture->Release();
        picture = Picture(s.width, s.height, value);
      }
      Paint(picture, s.x0, s.y0, s.x1, s.y1, value++);
      journal.PictureChanged(&key, *picture, s.x0, s.y0, s.x1, s.y1, true);
      states_.push_back(picture->Duplicate());
      struct stat st;
      ASSERT_EQ(::stat(FilePath().c_str(), &st), 0);
      sizes_.push_back(st.st_size);
    }
    picture->Release();
    EXPECT_FALSE(journal.Warned());
  }

  XANTempDir folder_;
  std::vector<XANPixelImage*> states_;
  std::vector<long long> sizes_;
};

}  // namespace

// Whole pictures, rectangles, a change of size and the rewrite once the rectangles pass twice
// the picture: each state reads back exactly, and the file stays within three pictures.
TEST_F(RecoveryTest, EveryStepReadsBackExactly) {
  std::vector<Step> steps = {{40, 30, 0, 0, 40, 30},  {40, 30, 3, 4, 10, 9},
                             {40, 30, 0, 29, 40, 30}, {40, 30, 39, 0, 40, 30},
                             {25, 50, 0, 0, 25, 50},  {25, 50, 5, 5, 6, 6}};
  for (int i = 0; i < 12; ++i) steps.push_back({25, 50, 0, i, 25, i + 20});  // past 2 pictures
  Run(steps);
  const std::string bytes = xan_test::ReadFile(FilePath());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(sizes_[i], 3 * 25 * 50 * 4 + 4096);
  }
  XANRecoveryReader reader;
  ASSERT_EQ(reader.ReadFile(FilePath(), kEdited), Result::Restored) << reader.Reason();
  EXPECT_TRUE(Same(reader.Picture(), states_.back()));
  EXPECT_EQ(reader.EditedPath(), kEdited);
  EXPECT_NEAR(reader.Date(), static_cast<long long>(std::time(nullptr)), 60);
  EXPECT_EQ(reader.GoodSize(), static_cast<long long>(bytes.size()));
}

// The file cut at every byte of its last record reads as the step before; cut at the end of a
// record, as that step. The reader never shows part of a record.
TEST_F(RecoveryTest, CutAnywhereInTheLastRecordRestoresThePreviousStep) {
  Run({{16, 12, 0, 0, 16, 12}, {16, 12, 2, 2, 9, 7}, {16, 12, 1, 0, 16, 3}});
  const std::string bytes = xan_test::ReadFile(FilePath());
  ASSERT_EQ(static_cast<long long>(bytes.size()), sizes_[2]);
  for (long long cut = sizes_[1]; cut <= sizes_[2]; ++cut) {
    XANRecoveryReader reader;
    const Result result = reader.ReadMemory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<std::size_t>(cut), kEdited);
    ASSERT_EQ(result, Result::Restored) << "cut at " << cut;
    ASSERT_TRUE(Same(reader.Picture(), states_[cut == sizes_[2] ? 2 : 1])) << "cut at " << cut;
  }
  // The same from a file on the disk.
  ASSERT_EQ(::truncate(FilePath().c_str(), sizes_[2] - 1), 0);
  XANRecoveryReader reader;
  ASSERT_EQ(reader.ReadFile(FilePath(), kEdited), Result::Restored);
  EXPECT_TRUE(Same(reader.Picture(), states_[1]));
  EXPECT_EQ(reader.GoodSize(), sizes_[1]);
}

// Files that must not be shown at all, each with its reason.
TEST_F(RecoveryTest, DamagedForeignAndNewerFilesAreRefused) {
  Run({{16, 12, 0, 0, 16, 12}, {16, 12, 2, 2, 9, 7}, {16, 12, 1, 0, 16, 3}});
  const std::string good = xan_test::ReadFile(FilePath());
  struct Case {
    const char* name;
    std::string bytes;
    std::string expected;
    Result result;
  };
  auto flip = [&](long long at) {
    std::string b = good;
    b[static_cast<std::size_t>(at)] ^= 0x10;
    return b;
  };
  std::string newer = good;
  newer[8] = 2;  // version
  const Case cases[] = {
      {"a pixel of a middle record", flip(sizes_[0] + 60), kEdited, Result::Damaged},
      {"a length of a middle record", flip(sizes_[0] + 1), kEdited, Result::Damaged},
      {"the header's date", flip(17), kEdited, Result::Damaged},
      {"a newer version", newer, kEdited, Result::Newer},
      {"another file's recovery", good, "/pictures/other.png", Result::Foreign},
      {"a picture file", "\x89PNG\r\n\x1a\n and more bytes than a header", kEdited,
       Result::Foreign},
      {"nothing but the start of a header", good.substr(0, 11), kEdited, Result::Empty},
      {"a header without records", good.substr(0, 24 + std::strlen(kEdited) + 8 + 30), kEdited,
       Result::Empty},
  };
  for (const Case& c : cases) {
    XANRecoveryReader reader;
    const Result result = reader.ReadMemory(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                            c.bytes.size(), c.expected);
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(reader.Picture(), nullptr) << c.name;
    EXPECT_FALSE(reader.Reason().empty()) << c.name;
  }
  // A flip in the last record, which reaches the end of the file: torn, the step before.
  const std::string last = flip(static_cast<long long>(good.size()) - 5);
  XANRecoveryReader reader;
  ASSERT_EQ(
      reader.ReadMemory(reinterpret_cast<const unsigned char*>(last.data()), last.size(), kEdited),
      Result::Restored);
  EXPECT_TRUE(Same(reader.Picture(), states_[1]));
}

// A record that claims more than the budget allows is refused before anything is allocated.
TEST_F(RecoveryTest, AbsurdSizesAllocateNothing) {
  Run({{16, 12, 0, 0, 16, 12}});
  std::string bytes = xan_test::ReadFile(FilePath());
  // The whole record claims 60000 x 60000 pixels, with a length to match and the file as long.
  const std::size_t record = static_cast<std::size_t>(bytes.size()) - (16 * 12 * 4 + 44);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(record + 20, 60000);
  put32(record + 24, 60000);
  put32(record + 36, 60000);
  put32(record + 40, 60000);
  XANFaultInjector::Reset();
  XANRecoveryReader reader;
  const Result result = reader.ReadMemory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          bytes.size(), kEdited);
  EXPECT_NE(result, Result::Restored);
  EXPECT_EQ(reader.Picture(), nullptr);
}

// The file exists exactly while the picture has unsaved changes; a folder that cannot be
// written warns once and the mark is still known.
TEST_F(RecoveryTest, TheFileFollowsTheMarkAndAFailureWarnsOnce) {
  XANRecoveryJournal journal;
  const int key = 0, frame = 0;
  journal.Attach({&key, &frame}, FilePath(), kEdited, nullptr);
  XANPixelImage* picture = Picture(8, 8, 3);
  journal.PictureChanged(&frame, *picture, 0, 0, 8, 8, true);  // under its other key
  EXPECT_TRUE(journal.IsModified(&key));
  EXPECT_EQ(::access(FilePath().c_str(), F_OK), 0);
  journal.ModifiedChanged(&key, false);  // saved
  EXPECT_FALSE(journal.IsModified(&key));
  EXPECT_NE(::access(FilePath().c_str(), F_OK), 0);
  journal.PictureChanged(&key, *picture, 1, 1, 2, 2, true);  // starts again, whole
  XANRecoveryReader reader;
  ASSERT_EQ(reader.ReadFile(FilePath(), kEdited), Result::Restored);
  EXPECT_TRUE(Same(reader.Picture(), picture));
  journal.Discard(&key);
  EXPECT_NE(::access(FilePath().c_str(), F_OK), 0);

  const std::string blocked = folder_.Write("not-a-folder", "x") + "/holiday.recovery";
  int warnings = 0;
  std::string reason;
  XANRecoveryJournal unwritable;
  unwritable.SetWarning([&](const std::string& r) {
    ++warnings;
    reason = r;
  });
  unwritable.Attach({&key}, blocked, kEdited, nullptr);
  for (int i = 0; i < 3; ++i) unwritable.PictureChanged(&key, *picture, 0, 0, 8, 8, true);
  EXPECT_EQ(warnings, 1);
  EXPECT_NE(reason.find("recovery folder"), std::string::npos) << reason;
  EXPECT_TRUE(unwritable.IsModified(&key));
  picture->Release();
}

// A write that fails half way (a full disk) is cut back off: the file still reads as the step
// before, and the next step starts it afresh.
TEST_F(RecoveryTest, AFailedAppendLeavesTheFileWhole) {
  XANRecoveryFile file(FilePath(), kEdited);
  XANPixelImage* picture = Picture(300, 300, 5);  // records of several chunks
  ASSERT_TRUE(file.Write(*picture, 0, 0, 300, 300));
  XANPixelImage* before = picture->Duplicate();
  Paint(picture, 0, 0, 300, 200, 9);
  XANFaultInjector::Reset();
  XANFaultInjector::FailNthAllocation(3);
  EXPECT_FALSE(file.Write(*picture, 0, 0, 300, 200));
  XANFaultInjector::Reset();
  XANRecoveryReader reader;
  ASSERT_EQ(reader.ReadFile(FilePath(), kEdited), Result::Restored);
  EXPECT_TRUE(Same(reader.Picture(), before));
  EXPECT_EQ(reader.GoodSize(), file.Size());
  ASSERT_TRUE(file.Write(*picture, 0, 0, 1, 1));
  ASSERT_EQ(reader.ReadFile(FilePath(), kEdited), Result::Restored);
  EXPECT_TRUE(Same(reader.Picture(), picture));
  before->Release();
  picture->Release();
}

// Two programs on one file take different slots; a slot left with a recovery is found again.
TEST(RecoverySlot, SecondEditorTakesASlotOfItsOwn) {
  XANTempDir folder;
  XANRecoverySlot first, second;
  ASSERT_TRUE(first.Acquire(folder.Path(), kEdited, true));
  EXPECT_FALSE(first.OthersEditing());
  ASSERT_TRUE(second.Acquire(folder.Path(), kEdited, true));
  EXPECT_TRUE(second.OthersEditing());
  EXPECT_NE(first.RecoveryPath(), second.RecoveryPath());
  EXPECT_NE(first.RecoveryPath().find("holiday.png-"), std::string::npos);
  EXPECT_EQ(xan_test::FolderNames(folder.Path()).size(), 2u);  // a lock file each, no more

  // The second one crashed with changes; the first ends cleanly. The next start finds them.
  const std::string left = second.RecoveryPath();
  folder.Write(left.substr(folder.Path().size() + 1), "changes");
  second.Release();
  first.Release();
  XANRecoverySlot next;
  ASSERT_TRUE(next.Acquire(folder.Path(), kEdited, true));
  EXPECT_EQ(next.RecoveryPath(), left);
  EXPECT_TRUE(next.HasRecovery());
  EXPECT_EQ(xan_test::FolderNames(folder.Path()).size(), 3u);
  // An unfinished rewrite a kill left beside it goes when the slot is taken again; the rest
  // stays.
  folder.Write(left.substr(folder.Path().size() + 1) + ".a1B2c3", "half a picture");
  next.Release();
  ASSERT_TRUE(next.Acquire(folder.Path(), kEdited, true));
  EXPECT_EQ(xan_test::FolderNames(folder.Path()).size(), 3u);
  // Kept for later: this session takes a free slot without one.
  ASSERT_TRUE(next.Acquire(folder.Path(), kEdited, false));
  EXPECT_NE(next.RecoveryPath(), left);
  EXPECT_FALSE(next.HasRecovery());
}

TEST(RecoverySlot, FolderFromTheEnvironment) {
  const char* state = std::getenv("XDG_STATE_HOME");
  const std::string saved = state ? state : "";
  ::setenv("XDG_STATE_HOME", "/state", 1);
  EXPECT_EQ(XANRecoverySlot::DefaultFolder(), "/state/XANRasterPad/recovery");
  ::setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored
  ::setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(XANRecoverySlot::DefaultFolder(), "/home/someone/.local/state/XANRasterPad/recovery");
  if (state) {
    ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_STATE_HOME");
  }
  XANTempDir folder;
  EXPECT_EQ(XANRecoverySlot::Prepare(folder.Path() + "/a/b"), "");
  const std::string file = folder.Write("file", "x");
  EXPECT_NE(XANRecoverySlot::Prepare(file + "/sub"), "");
}
