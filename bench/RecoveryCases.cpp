// The recovery file's cost: a brush drag with the journal on (nothing is written until the
// step ends), and one full-picture step written to it against writing as many bytes to a
// file in the same run.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "platform/image/XANPixelImage.h"
#include "platform/services/XANRecoveryJournal.h"

namespace {

constexpr unsigned int kWhite = 0xFFFFFFFFu;

// A folder for the files of one case, removed with them.
class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/xan-bench-recovery-XXXXXX";
    if (::mkdtemp(pattern)) path_ = pattern;
  }
  ~Scratch() {
    if (path_.empty()) return;
    const std::string command = "rm -rf '" + path_ + "'";
    if (std::system(command.c_str()) != 0)
      std::fprintf(stderr, "cannot remove %s\n", path_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// BM_BrushDrag with every step of the editor kept in a recovery file.
void BM_BrushDragRecovery(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Scratch folder;
  XANRecoveryJournal journal;
  XANSetEditJournal(&journal);
  XANPixelImage* picture = MakeUniformPicture(side, kWhite);
  BenchHost host;
  XANMMediaImageDlgEdit* editor = picture ? host.Launch(*picture) : nullptr;
  if (editor) {
    journal.Attach({static_cast<XANDialog*>(editor), editor->GetEditFrame()},
                   folder.Path() + "/drag.recovery", "/bench/drag.png", nullptr);
  }
  const bool ready = editor && host.ChooseBrushAtOneToOne();
  if (!ready || !host.PressAt(100, 100)) state.SkipWithError("the editor could not be set up");
  host.Scribble(state);
  if (picture) picture->Release();
  XANSetEditJournal(nullptr);
}
BENCHMARK(BM_BrushDragRecovery)->Arg(4096)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One step that changed the whole picture (a Fill of a uniform picture) kept in the file.
void BM_RecoveryFullStep(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Scratch folder;
  XANRecoveryJournal journal;
  const int key = 0;
  journal.Attach({&key}, folder.Path() + "/fill.recovery", "/bench/fill.png", nullptr);
  XANPixelImage* picture = MakeUniformPicture(side, kWhite);
  if (!picture) {
    state.SkipWithError("no picture");
    return;
  }
  journal.PictureChanged(&key, *picture, 0, 0, side, side, true);  // the file exists
  for (auto _ : state) {
    journal.PictureChanged(&key, *picture, 0, 0, side, side, true);
  }
  if (journal.Warned()) state.SkipWithError("the recovery file could not be written");
  if (picture) picture->Release();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * side * side * 4);
}
BENCHMARK(BM_RecoveryFullStep)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

// The reference: as many bytes written to a new file and closed.
void BM_FileWrite(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * state.range(0) * 4;
  Scratch folder;
  std::vector<unsigned char> data(bytes, 0xFF);
  const std::string path = folder.Path() + "/reference";
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, data.data(), bytes) != static_cast<ssize_t>(bytes)) {
      state.SkipWithError("cannot write the reference file");
    }
    if (fd >= 0) ::close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FileWrite)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
