#pragma once
// Reading files and folders back in tests that check what a save left on disk.

#include <string>
#include <vector>

namespace xan_test {

// The whole file as bytes ("" when it cannot be read).
std::string ReadFile(const std::string& path);
// The names in a folder, sorted (nothing when it cannot be read).
std::vector<std::string> FolderNames(const std::string& folder);

}  // namespace xan_test
