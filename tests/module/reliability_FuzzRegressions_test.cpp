// Every input a fuzz target ever failed on (fuzz/regressions/<target>/) is fed again to the
// target's own code. The target bodies abort on a broken invariant, and the sanitizer build
// reports memory errors and leaks, so a finding that comes back fails here. A folder is made
// for a target when its first finding is kept, so an empty folder, or one that names no
// target, means an input went missing: that fails too, rather than replaying nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define XAN_FUZZ_EDITOR
#include "fuzz/XANFuzzTargets.h"
#include "tests/support/ToolkitFixture.h"

namespace {

const std::filesystem::path kRegressions =
    std::filesystem::path(XAN_SOURCE_DIR) / "fuzz" / "regressions";

std::vector<std::string> RegressionInputs(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The target folders present under fuzz/regressions/, sorted.
std::vector<std::string> TargetFolders() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kRegressions, ec)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

using TargetBody = int (*)(const std::uint8_t*, std::size_t);

TargetBody BodyOf(const std::string& target) {
  if (target == "bmp_reader") return &xanfuzz::ReadBmp;
  if (target == "png_reader") return &xanfuzz::ReadPng;
  if (target == "jpeg_reader") return &xanfuzz::ReadJpeg;
  if (target == "recovery_reader") return &xanfuzz::ReadRecovery;
  if (target == "ico_reader") return &xanfuzz::ReadIco;
  if (target == "editor_draw") return &xanfuzz::EditAndDraw;
  return nullptr;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FuzzRegressions : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    budget_ = XANPixelImage::GetMemoryBudget();
    XANPixelImage::SetMemoryBudget(xanfuzz::kFuzzPictureBudget);
  }
  void TearDown() override {
    XANPixelImage::SetMemoryBudget(budget_);
    ToolkitFixture::TearDown();
  }
  // Replays the target's inputs; each of the reader targets also goes through the editor.
  // Returns how many inputs were replayed.
  std::size_t Replay(const std::string& target, TargetBody body) {
    const std::vector<std::string> files = RegressionInputs(kRegressions / target);
    for (const std::string& file : files) {
      SCOPED_TRACE(file);
      const std::string bytes = ReadAll(file);
      const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
      body(data, bytes.size());
      xanfuzz::EditAndDraw(data, bytes.size());
      EXPECT_EQ(0, Root()->GetChildCount()) << "the editor left a window behind";
    }
    return files.size();
  }

 private:
  std::size_t budget_ = 0;
};

TEST_F(FuzzRegressions, ReadersAndEditorSurviveEveryKeptInput) {
  const std::vector<std::string> targets = TargetFolders();
  ASSERT_FALSE(targets.empty()) << "no target folder in " << kRegressions;
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    const TargetBody body = BodyOf(target);
    ASSERT_NE(nullptr, body) << "fuzz/regressions/" << target << " names no fuzz target";
    EXPECT_GT(Replay(target, body), 0u) << "fuzz/regressions/" << target << " holds no input";
  }
}

}  // namespace
