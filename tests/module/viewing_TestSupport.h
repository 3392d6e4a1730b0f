#pragma once
// Common ground of the image viewing tests: a visible host window with an image viewer in it
// (as the edit frame builds it), pictures whose every pixel has its own colour, and reads of
// what the user sees in the viewer and in the navigator.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "platform/image/XANPixelImage.h"
#include "platform/input/XANInputDriver.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "platform/toolkit/XANDlgEditor.h"
#include "platform/viewer/XANViewer.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ToolkitFixture.h"
#include "viewing/XANMMediaImage2DViewer.h"
#include "viewing/XANMMediaImageDlgNavigator.h"

namespace viewingtest {

// Colour words and pixel readers are the shared ones (tests/support/TestPictures.h).
using xantest::FramebufferOf;
using xantest::ImageRef;
using xantest::Rgba;

// The colour of picture pixel (x, y) in a Coded picture: unique for x, y < 2048, and never
// grey (blue stays below 40), so it is never mistaken for the viewer's grey background.
constexpr unsigned int CodeOf(int x, int y) {
  return Rgba(x & 0xff, y & 0xff, 1 + (x >> 8) + ((y >> 8) << 3));
}

// A new RGBA picture whose pixel (x, y) is CodeOf (x, y); the caller releases it.
inline XANPixelImage* Coded(int width, int height) {
  XANPixelImage* picture = XANPixelImage::Create(width, height, XANPixelImage::kRGBA);
  if (!picture) return nullptr;
  unsigned char* p = picture->GetPixelsToModify();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x, p += 4) {
      const unsigned int c = CodeOf(x, y);
      p[0] = c & 0xff;
      p[1] = (c >> 8) & 0xff;
      p[2] = (c >> 16) & 0xff;
      p[3] = 0xff;
    }
  return picture;
}

// A new picture filled with one colour (RGBA; format 2 drops the alpha).
inline XANPixelImage* Filled(int width, int height, unsigned int rgba,
                             int format = XANPixelImage::kRGBA) {
  return xantest::MakeFilledPicture(width, height, format, rgba);
}

// Pixel (x, y) of an RGBA picture (row 0 at the bottom); 0 outside.
inline unsigned int Pixel(const XANPixelImage* image, int x, int y) {
  return xantest::PixelAt(image, x, y);
}

// The overlay colour of the navigator (colour map entry 253, a highlight orange).
inline bool IsOverlay(unsigned int c) {
  const int r = c & 0xff, g = (c >> 8) & 0xff, b = (c >> 16) & 0xff;
  return r == 255 && b == 0 && g > 60 && g < 90;
}

inline std::string Text(const XANDlgEditor* editor) {
  return editor ? editor->GetText().Std() : std::string("<no editor>");
}

// A host window "Host" with, on demand, an image viewer "Viewer" as the edit frame makes it.
class ViewingFixture : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    host_ = MakeWindow("Host", 0x2000000);
    ASSERT_NE(host_, nullptr);
    driver_ = XANInputDriver(host_);
  }
  void TearDown() override {
    viewer_ = nullptr;
    ToolkitFixture::TearDown();
  }

  void InEvent(const std::function<void()>& f) { App().RunEvent(f); }

  XANMMediaImage2DViewer* MakeViewer(int width, int height, unsigned long style = 0xA) {
    InEvent([&] {
      viewer_ = new (std::nothrow)
          XANMMediaImage2DViewer(host_, "Viewer", XANDialog::kBorder, width, height, style);
    });
    return viewer_;
  }
  // Destroys the viewer between events (with an open navigator, a child of it).
  void DropViewer() {
    XANCommand::Destroy(viewer_);
    viewer_ = nullptr;
  }
  // Shows picture in the viewer (SetImage inside an event) and drops the test's reference:
  // from then on the viewer keeps it alive.
  void Show(XANPixelImage* picture, unsigned char reframe = 1) {
    InEvent([&] { viewer_->SetImage(picture, reframe); });
    if (picture) picture->Release();
  }
  void Run(const std::function<void(XANMMediaImage2DViewer&)>& f) {
    InEvent([&] { f(*viewer_); });
  }

  XANMMediaImage2DViewer* Viewer() const { return viewer_; }
  XANInputDriver& Drive() { return driver_; }
  const XANPixelImage* Screen() const { return FramebufferOf(viewer_); }
  std::string ZoomText() const {
    return Text(driver_.FindAs<XANDlgEditor>("Viewer/IconFrame/ZoomEditor"));
  }
  XANMMediaImageDlgNavigator* Nav() const { return viewer_ ? viewer_->GetNavigator() : nullptr; }
  const XANPixelImage* NavScreen() const {
    return Nav() ? FramebufferOf(Nav()->GetView()) : nullptr;
  }
  XANDlgDialog* Host() const { return host_; }

 private:
  XANDlgDialog* host_ = nullptr;
  XANMMediaImage2DViewer* viewer_ = nullptr;
  XANInputDriver driver_;
};

}  // namespace viewingtest
