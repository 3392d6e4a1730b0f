#pragma once
// Common ground of the panel tests: a visible host window as the edit frame's stand-in, and
// framebuffer pixels as the colours the panels draw with (the shared readers of
// tests/support/TestPictures.h, without the alpha).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "platform/viewer/XANViewer.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ToolkitFixture.h"

// In their own namespace: other test helpers of the binary use the same short names.
namespace panels_test {

using Rgb = std::array<int, 3>;

// The colour of pixel (x, y) (row 0 at the bottom); -1s outside the framebuffer.
inline Rgb PixelAt(const XANPixelImage* fb, int x, int y) {
  const xantest::Channels c = xantest::ChannelsAt(fb, x, y);
  return {c[0], c[1], c[2]};
}

using xantest::FramebufferOf;

// A colour-map entry of a viewer as the bytes it draws with.
inline Rgb ColorMapEntry(const XANViewer* viewer, int index) {
  float r = 0, g = 0, b = 0, a = 0;
  if (!viewer || !viewer->GetMainViewer()) {
    return {-1, -1, -1};
  }
  viewer->GetMainViewer()->GetColorMap(index, r, g, b, a);
  auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  return {byte(r), byte(g), byte(b)};
}

// A host window "Host" under the application root, the panels' father in these tests.
class PanelsFixture : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    host_ = MakeWindow("Host", 0x2000000);
    ASSERT_NE(host_, nullptr);
  }
  // Runs f as one event (construction of the panels, as the edit frame does it).
  void InEvent(const std::function<void()>& f) { App().RunEvent(f); }
  // Counts the notifications of `kind` that reach the host from `sender`.
  void CountAtHost(XANCommand* sender, const char* kind, int* counter) {
    host_->AddCallback(
        sender, kind, [counter](XANCommand*, XANNotification*, XANClientData) { ++*counter; },
        nullptr);
  }
  XANDlgDialog* Host() const { return host_; }

 private:
  XANDlgDialog* host_ = nullptr;
};

}  // namespace panels_test
