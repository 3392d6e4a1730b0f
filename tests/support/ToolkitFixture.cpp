/*
 * Sets up and takes down what toolkit tests share. The fixture resets windows, injected faults and
 * prepared answers both before and after a test, while the temporary folder and the resource
 * folder setting are undone by destructors at the end of a scope. SweepEachAllocation runs a
 * session repeatedly, failing a different allocation each time.
 */
#include "tests/support/ToolkitFixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/base/XANFaultInjector.h"
#include "platform/services/XANMemoryClipboard.h"
#include "platform/toolkit/XANResources.h"

XANTempDir::XANTempDir() {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / "xan-test-XXXXXX").string();
  // mkdtemp fills in the X's in place and returns null on failure; path_ then stays empty and the
  // destructor removes nothing.
  if (char* made = ::mkdtemp(pattern.data())) path_ = made;
}

XANTempDir::~XANTempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string XANTempDir::Write(const std::string& relativePath, const std::string& text) const {
  std::filesystem::path full = std::filesystem::path(path_) / relativePath;
  std::error_code ec;
  std::filesystem::create_directories(full.parent_path(), ec);
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out << text;
  return full.string();
}

XANScopedResourceDir::XANScopedResourceDir(const std::string& directory) {
  // The old text is copied before setenv can overwrite it, and hadValue_ keeps a variable that was
  // set but empty apart from one that was not set.
  if (const char* old = ::getenv("XAN_RESOURCE_DIR")) {
    hadValue_ = true;
    oldValue_ = old;
  }
  ::setenv("XAN_RESOURCE_DIR", directory.c_str(), 1);
  XANResourceTable::ClearCache();
}

XANScopedResourceDir::~XANScopedResourceDir() {
  if (hadValue_) {
    ::setenv("XAN_RESOURCE_DIR", oldValue_.c_str(), 1);
  } else {
    ::unsetenv("XAN_RESOURCE_DIR");
  }
  XANResourceTable::ClearCache();
}

void ToolkitFixture::DestroyAllWindows() {
  XANApplication& app = XANApplication::Instance();
  XANDialog* root = app.GetRoot();
  // The count is read again on each round, as the loop relies on Destroy taking the child off the
  // list.
  while (root && root->GetChildCount() > 0) {
    XANCommand::Destroy(root->GetChild(root->GetChildCount() - 1));
  }
  app.FlushDelayedDestructions();
}

void ToolkitFixture::SetUp() {
  DestroyAllWindows();
  XANFaultInjector::Reset();
  App().ClearAnswers();
  App().ClearQuestions();
  App().SetAnswerer(nullptr);
}

void ToolkitFixture::TearDown() {
  DestroyAllWindows();
  // What a test put on the clipboard is no other test's.
  XANMemoryClipboard::Instance().Clear();
  XANFaultInjector::Reset();
  App().ClearAnswers();
  App().ClearQuestions();
  App().SetAnswerer(nullptr);
}

XANDlgDialog* ToolkitFixture::MakeWindow(const char* identifier, unsigned long long style) {
  auto* window = new (std::nothrow) XANDlgDialog(Root(), identifier, style);
  if (window) window->SetVisibility(XANDialog::kShown);
  App().FlushDelayedDestructions();
  return window;
}

long SweepEachAllocation(const std::function<void()>& session, const std::function<void()>& after) {
  XANFaultInjector::Reset();
  session();
  const long count = XANFaultInjector::AllocationCount();
  XANFaultInjector::Reset();
  if (after) after();
  // With a count of 3 the session runs four times in all: once to count, then with allocation 1, 2
  // and 3 failing.
  for (long n = 1; n <= count; ++n) {
    SCOPED_TRACE("failing allocation " + std::to_string(n));
    XANFaultInjector::FailNthAllocation(n);
    session();
    // The fault is disarmed before after runs, so its checks do not fail by injection.
    XANFaultInjector::Reset();
    if (after) after();
  }
  return count;
}
