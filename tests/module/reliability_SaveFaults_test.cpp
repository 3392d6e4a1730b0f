// Save when the disk fails: a folder that cannot be written, a disk that fills up in the
// middle of the file, an I/O error, and a process killed while it writes. The user saves over
// an existing picture through the command bar and the file dialog, and every time the file on
// the disk stays byte for byte what it was, no temporary file is left beside it, and the
// editor still shows the picture as modified, says why in a message, and keeps its save dialog
// open for another place.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"
#include "tests/support/EditorHost.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr int kAffirmative = 3;
constexpr int kNobody = 65534;

using xan_test::FolderNames;
using xan_test::ReadFile;

// A picture whose every byte differs from its neighbours', so a partial file would show.
XANPixelImage* MakeNoise(int width, int height, unsigned seed) {
  XANPixelImage* picture = XANPixelImage::Create(width, height, XANPixelImage::kRGBA);
  if (!picture) return nullptr;
  unsigned char* p = picture->GetPixelsToModify();
  unsigned state = seed;
  for (std::size_t i = 0; i < picture->GetByteCount(); ++i) {
    state = state * 1103515245u + 12345u;
    p[i] = static_cast<unsigned char>(state >> 16);
  }
  return picture;
}

class SaveFaultsTest : public EditorHostTest {
 protected:
  void SetUp() override {
    EditorHostTest::SetUp();
    folder_ = scratch_.Path() + "/pictures";
    ASSERT_TRUE(std::filesystem::create_directory(folder_));
  }
  void TearDown() override {
    XANMMediaImageFileManager::SetWriteFailureAfterBytes(-1);
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    chmod(folder_.c_str(), 0755);
    EditorHostTest::TearDown();
  }

  // The picture already on the disk: a small BMP, with its bytes.
  void PutExistingFile() {
    target_ = folder_ + "/picture.bmp";
    ImageRef old(MakeNoise(16, 16, 7));
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(0, XANMMediaImageFileManager::Write(old, target_, XANMMediaImageFileManager::kBMP));
    before_ = ReadFile(target_);
    ASSERT_FALSE(before_.empty());
  }
  // The user opens a bigger picture, changes it and saves it over the file, saying yes to the
  // overwrite question.
  void OpenAndEdit() {
    ImageRef picture(MakeNoise(256, 256, 99));
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(Host().Launch(*picture), nullptr);
    ASSERT_TRUE(Host().Driver().Click("Editor/Frame/CommandBar/Flip"));
    ASSERT_EQ('*', Host().Title().back());
  }
  void SaveOverTarget() {
    XANInputDriver& driver = Host().Driver();
    ASSERT_TRUE(driver.Click("Editor/Frame/CommandBar/Save"));
    driver.Answer(kAffirmative);
    ASSERT_TRUE(driver.ChooseFile("Editor/Frame/SaveAs", target_.c_str()));
  }
  // What the user and the disk show after the failed save.
  void ExpectNothingLost(const std::string& reason) {
    EXPECT_EQ(ReadFile(target_), before_) << "the existing file changed";
    EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"picture.bmp"})
        << "a temporary file was left behind";
    EXPECT_EQ('*', Host().Title().back()) << "a failed save cleared the modified mark";
    ASSERT_FALSE(App().GetQuestions().empty());
    EXPECT_EQ(App().GetQuestions().back().text, "Could not save " + target_ + ": " + reason);
    EXPECT_NE(nullptr, Host().Driver().Find("Editor/Frame/SaveAs")) << "the dialog went";
  }

  XANTempDir scratch_;
  std::string folder_, target_, before_;
  bool mounted_ = false;
};

// The disk refuses in the middle of the file (or at its first chunk) in several ways.
TEST_F(SaveFaultsTest, FailingDiskKeepsTheExistingFile) {
  const struct {
    const char* what;
    std::function<void()> arm;
  } cases[] = {
      {"the disk is full", [] { XANMMediaImageFileManager::SetWriteFailureAfterBytes(1000); }},
      {"the disk is full", [] { XANMMediaImageFileManager::SetWriteFailureAfterBytes(100 << 10); }},
      {"the disk reported an input/output error",
       [] { XANFaultInjector::FailNextAllocationOf("XANFileWrite"); }},
  };
  PutExistingFile();
  OpenAndEdit();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.arm();
    SaveOverTarget();
    ExpectNothingLost(c.what);
    XANMMediaImageFileManager::SetWriteFailureAfterBytes(-1);
    XANFaultInjector::Reset();
  }
}

// A real full disk: a tmpfs too small for the new picture (where this process may mount one).
TEST_F(SaveFaultsTest, FullTmpfsKeepsTheExistingFile) {
  if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here; the injected full disk covers this";
  }
  mounted_ = true;
  PutExistingFile();
  OpenAndEdit();
  SaveOverTarget();
  ExpectNothingLost("the disk is full");
}

// A folder the user may not write into. Root writes anywhere, so then the save runs in a child
// process that gave up root first.
TEST_F(SaveFaultsTest, ReadOnlyFolderKeepsTheExistingFile) {
  PutExistingFile();
  ASSERT_EQ(0, chmod(target_.c_str(), 0644));
  ASSERT_EQ(0, chmod(folder_.c_str(), 0555));
  ASSERT_EQ(0, chmod(scratch_.Path().c_str(), 0755));
  OpenAndEdit();
  const std::string kReason = "you may not write in the folder " + folder_;
  if (geteuid() != 0) {
    SaveOverTarget();
    ExpectNothingLost(kReason);
    return;
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    SaveOverTarget();
    ExpectNothingLost(kReason);
    // Still modified: the failure was not taken for a success.
    _exit(::testing::Test::HasFailure() ? 1 : Host().Title().back() == '*' ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << "1: the save failed its steps, 2: mark cleared, 3: setuid";
  EXPECT_EQ(ReadFile(target_), before_);
  EXPECT_EQ(FolderNames(folder_), std::vector<std::string>{"picture.bmp"});
}

// A process killed in the middle of writing a big picture over the file: the file is intact.
// The killed writer leaves its hidden temporary file (".picture.bmp.XXXXXX") behind; it never
// takes the file's place, and the next save is not hindered by it.
TEST_F(SaveFaultsTest, KilledWriterKeepsTheExistingFile) {
  PutExistingFile();
  XANPixelImage* big = MakeNoise(2048, 2048, 5);  // 16 MiB: hundreds of chunks
  ASSERT_NE(big, nullptr);
  bool killedMidWrite = false;
  for (int attempt = 0; attempt < 3 && !killedMidWrite; ++attempt) {
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder_.c_str(), IN_MODIFY), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      XANMMediaImageFileManager::Write(big, target_, XANMMediaImageFileManager::kBMP);
      _exit(0);
    }
    // The first chunk has reached the temporary file: the writer is in the middle of it.
    alignas(inotify_event) char events[4096];
    const ssize_t got = read(watch, events, sizeof events);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(watch);
    ASSERT_GT(got, 0);
    killedMidWrite = WIFSIGNALED(status);
    EXPECT_EQ(ReadFile(target_), before_) << "attempt " << attempt;
  }
  big->Release();
  ASSERT_TRUE(killedMidWrite) << "the writer finished before it could be killed";
  const std::vector<std::string> names = FolderNames(folder_);
  ASSERT_GE(names.size(), 2u);
  for (const std::string& name : names) {
    EXPECT_TRUE(name == "picture.bmp" || name.rfind(".picture.bmp.", 0) == 0) << name;
  }

  // The next save goes through and replaces the file with the edited picture.
  OpenAndEdit();
  SaveOverTarget();
  EXPECT_NE('*', Host().Title().back()) << "the save after the kill failed";
  ImageRef back(XANPixelImage::CreateFromFile(target_.c_str()));
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(SamePixels(back, Host().WorkingPicture()));
}

}  // namespace
