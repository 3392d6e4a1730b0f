// Every input a fuzz target ever failed on (fuzz/regressions/<target>/) is fed again to the
// target's own code. The target bodies abort on a broken invariant, and the sanitizer build
// reports memory errors and leaks, so a finding that comes back fails here.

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

std::vector<std::string> RegressionInputs(const char* target) {
  std::vector<std::string> files;
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::path(XAN_SOURCE_DIR) / "fuzz" / "regressions" / target;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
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
  void Replay(const char* target, int (*body)(const std::uint8_t*, std::size_t)) {
    for (const std::string& file : RegressionInputs(target)) {
      SCOPED_TRACE(file);
      const std::string bytes = ReadAll(file);
      const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
      body(data, bytes.size());
      xanfuzz::EditAndDraw(data, bytes.size());
      EXPECT_EQ(0, Root()->GetChildCount()) << "the editor left a window behind";
    }
  }

 private:
  std::size_t budget_ = 0;
};

TEST_F(FuzzRegressions, ReadersAndEditorSurviveEveryKeptInput) {
  Replay("bmp_reader", &xanfuzz::ReadBmp);
  Replay("png_reader", &xanfuzz::ReadPng);
  Replay("jpeg_reader", &xanfuzz::ReadJpeg);
  Replay("ico_reader", &xanfuzz::ReadIco);
  Replay("editor_draw", &xanfuzz::EditAndDraw);
}

}  // namespace
