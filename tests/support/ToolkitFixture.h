#pragma once
// Common ground for tests of the toolkit and of everything built on it: every test starts
// with a clean application (no windows, no queued answers, no armed faults) and leaves one.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/input/XANInputDriver.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDialog.h"
#include "platform/toolkit/XANDlgDialog.h"

// A temporary folder, removed with everything in it when the object goes.
class XANTempDir {
 public:
  XANTempDir();
  ~XANTempDir();
  XANTempDir(const XANTempDir&) = delete;
  XANTempDir& operator=(const XANTempDir&) = delete;
  const std::string& Path() const { return path_; }
  // Writes text to a file below the folder (sub-folders are made); returns its full path.
  std::string Write(const std::string& relativePath, const std::string& text) const;

 private:
  std::string path_;
};

// Points the resource lookups at another folder while it lives (XAN_RESOURCE_DIR wins over
// every other setting, so it is the one to change), and empties the resource cache on both
// ends.
class XANScopedResourceDir {
 public:
  explicit XANScopedResourceDir(const std::string& directory);
  ~XANScopedResourceDir();
  XANScopedResourceDir(const XANScopedResourceDir&) = delete;
  XANScopedResourceDir& operator=(const XANScopedResourceDir&) = delete;

 private:
  bool hadValue_ = false;
  std::string oldValue_;
};

// Runs `session` once to count the instrumented allocations it makes, then once more for each
// of them with that one failing (the failing number in the trace of any failure). `after` runs
// after every session, the counting one included, outside the armed fault. Returns the count.
long SweepEachAllocation(const std::function<void()>& session,
                         const std::function<void()>& after = nullptr);

class ToolkitFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  XANApplication& App() { return XANApplication::Instance(); }
  XANDialog* Root() { return App().GetRoot(); }
  XANInputDriver& Driver() { return driver_; }

  // A dialog window under the root, shown (windows start hidden), announced to observers.
  XANDlgDialog* MakeWindow(const char* identifier, unsigned long long style = 0x02000000);
  // Destroys every object under the root and runs the end-of-event step.
  static void DestroyAllWindows();

 private:
  XANInputDriver driver_;
};
