/*
 * Reads a whole file into a string and lists a folder's entries, so a test can compare what is on
 * disk with what it expects.
 */
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace xan_test {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator promises no order, so sorting is what makes the list comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace xan_test
