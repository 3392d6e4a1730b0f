// A crash at any moment loses at most the step in progress: an editing session in a child
// process, with its steps kept in a recovery file, is killed (SIGKILL) at random moments; in
// half of the trials the kill comes in the middle of a write, at a random byte (the child may
// write files only up to that size, and the write that reaches it kills the child). The
// recovery file then reads back exactly as the picture after the last step whose record was
// complete: the step the child last reported, or the one it was reporting, never anything in
// between.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "editor/XANMMediaImageDlgEdit.h"
#include "platform/image/XANPixelImage.h"
#include "platform/services/XANRecoveryJournal.h"
#include "platform/services/XANRecoveryReader.h"
#include "tests/support/EditorHost.h"
#include "tests/support/TestFiles.h"

namespace {

constexpr int kWidth = 256, kHeight = 192, kSteps = 16, kTrials = 100;
constexpr unsigned int kWhite = Rgba(255, 255, 255);
const char* const kEdited = "/pictures/session.png";

// One scripted step: a colour, a fill style, and a shape or fill gesture. Every step changes
// pixels and marks the picture once, at its end.
void DoStep(EditorHost& host, int step) {
  std::mt19937 random(1000 + step);
  static const char* const kTools[] = {"Line", "Rect", "Ellipse", "Fill"};
  static const char* const kStyles[] = {"Frame", "Solid", "Both"};
  const int swatch = static_cast<int>(random() % 16);
  host.Driver().ClickAt("Editor/Frame/Palette/ColorViewer", 4 + 20 * (swatch % 8) + 8.5,
                        swatch < 8 ? 12.5 : 32.5);
  host.ChooseTool(kTools[random() % 4]);
  host.ChooseTool(kStyles[random() % 3]);
  const int x0 = static_cast<int>(random() % 250), y0 = static_cast<int>(random() % 186);
  const int x1 = static_cast<int>(random() % 250), y1 = static_cast<int>(random() % 186);
  host.PressAt(x0, y0);
  host.DragTo((x0 + x1) / 2, (y0 + y1) / 2);
  host.ReleaseAt(x1, y1);
}

class RecoveryKillTest : public EditorHostTest {
 protected:
  // The pictures after each step of the script, worked out here without a journal.
  void SetUp() override {
    EditorHostTest::SetUp();
    picture_ = MakeFilledPicture(kWidth, kHeight, XANPixelImage::kRGBA, kWhite);
    ASSERT_TRUE(Host().Launch(*picture_));
    Host().SetZoom(1);
    for (int step = 0; step < kSteps; ++step) {
      DoStep(Host(), step);
      states_.push_back(Host().WorkingPicture()->Duplicate());
    }
  }
  // Most steps change what the one before left (a fill may meet its own colour).
  int ChangingSteps() const {
    int changing = 0;
    for (int step = 1; step < kSteps; ++step)
      changing += !SamePixels(states_[step], states_[step - 1]);
    return changing;
  }
  void TearDown() override {
    for (XANPixelImage* state : states_) state->Release();
    picture_->Release();
    EditorHostTest::TearDown();
  }

  // The child: the same session with a journal, telling the parent each step kept.
  [[noreturn]] void Session(const std::string& recovery, int report, long long sizeLimit) {
    if (sizeLimit > 0) {
      // The write that would pass the limit stops there and kills the child.
      ::signal(SIGXFSZ, [](int) { ::raise(SIGKILL); });
      const rlimit limit{static_cast<rlim_t>(sizeLimit), static_cast<rlim_t>(sizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    EditorHost host;
    XANRecoveryJournal journal;
    XANSetEditJournal(&journal);
    host.Launch(*picture_);
    host.SetZoom(1);
    XANDialog* editor = host.Editor();
    journal.Attach({editor, host.Frame()}, recovery, kEdited, nullptr);
    for (int step = 0; step < kSteps; ++step) {
      DoStep(host, step);
      const char done = static_cast<char>(step);
      if (::write(report, &done, 1) != 1) break;
    }
    ::_exit(0);
  }

  XANPixelImage* picture_ = nullptr;
  std::vector<XANPixelImage*> states_;
};

}  // namespace

TEST_F(RecoveryKillTest, KilledAnywhereRestoresTheLastCompletedStep) {
  XANTempDir folder;
  const std::string recovery = folder.Path() + "/session.recovery";
  ASSERT_GE(ChangingSteps(), kSteps * 3 / 4);
  const auto start = std::chrono::steady_clock::now();
  int killedInWrite = 0, torn = 0, empty = 0;
  long long sessionMicros = 0;
  std::mt19937 random(19);
  // Trial 0 runs a whole session and times it, so that the kills spread over all of it.
  for (int trial = 0; trial <= kTrials; ++trial) {
    ::unlink(recovery.c_str());
    // Even trials die in a write, at a byte within the first three pictures' worth.
    const bool inWrite = trial > 0 && trial % 2 == 0;
    const long long sizeLimit =
        inWrite ? 1 + static_cast<long long>(random() % (3ull * kWidth * kHeight * 4)) : 0;
    int pipes[2];
    ASSERT_EQ(::pipe(pipes), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipes[0]);
      Session(recovery, pipes[1], sizeLimit);
    }
    ::close(pipes[1]);
    const auto began = std::chrono::steady_clock::now();
    int status = 0;
    if (trial > 0 && !inWrite) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % (sessionMicros + 1)));
      ::kill(child, SIGKILL);
    }
    ::waitpid(child, &status, 0);
    if (trial == 0) {
      ASSERT_TRUE(WIFEXITED(status));
      sessionMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - began)
                          .count();
    }
    if (inWrite && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killedInWrite;
    // The last step the child reported done.
    int reported = -1;
    char done;
    while (::read(pipes[0], &done, 1) == 1) reported = static_cast<unsigned char>(done);
    ::close(pipes[0]);

    XANRecoveryReader reader;
    const XANRecoveryReader::Result result = reader.ReadFile(recovery, kEdited);
    if (result != XANRecoveryReader::Result::Restored) {
      // Killed before the first step was kept; nothing to lose yet.
      ASSERT_LT(reported, 0) << "trial " << trial << ": " << reader.Reason();
      ++empty;
      continue;
    }
    if (reader.GoodSize() != static_cast<long long>(xan_test::ReadFile(recovery).size())) ++torn;
    const bool matches =
        SamePixels(reader.Picture(), states_[reported < 0 ? 0 : reported]) ||
        (reported + 1 < kSteps && SamePixels(reader.Picture(), states_[reported + 1]));
    ASSERT_TRUE(matches) << "trial " << trial << ": reported step " << reported << ", "
                         << reader.Steps() << " records";
    if (trial == 0) {
      EXPECT_TRUE(SamePixels(reader.Picture(), states_.back()));
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%d trials in %.1f s: %d killed inside a write (%d leaving a torn record), %d "
      "before the first step\n",
      kTrials, seconds, killedInWrite, torn, empty);
  // Nearly every size-limited trial dies inside a write (a limit past the whole session's
  // files lets it end).
  EXPECT_GE(killedInWrite, kTrials / 4);
  EXPECT_GT(torn, 0);
}
