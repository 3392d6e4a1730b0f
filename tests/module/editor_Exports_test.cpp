// The module as the host uses it: loaded with dlopen, its four entry points looked up by their
// plain names, an editor driven under the host's own window; the host's picture and the
// editor's apart.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/image/XANPixelImage.h"
#include "tests/support/EditorHost.h"

namespace {

struct ModuleExports {
  XANLaunchEditorFn launch = nullptr;
  XANGetImageFn getImage = nullptr;
  XANRefreshEditorFn refresh = nullptr;
  XANMarkerFn marker = nullptr;
};

// The library stays loaded for the rest of the process, as the host keeps it: its classes are
// registered with the framework for good.
bool LoadModule(ModuleExports& exports, std::string& error) {
  void* library = dlopen(XAN_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    error = dlerror();
    return false;
  }
  exports.launch = reinterpret_cast<XANLaunchEditorFn>(dlsym(library, "LaunchEditor"));
  exports.getImage = reinterpret_cast<XANGetImageFn>(dlsym(library, "GetImage"));
  exports.refresh = reinterpret_cast<XANRefreshEditorFn>(dlsym(library, "RefreshEditor"));
  exports.marker =
      reinterpret_cast<XANMarkerFn>(dlsym(library, "ZEKLAR_WORKS_QRX2_INTERNAL_XANRasterPad"));
  return true;
}

// A format-2 (RGB) picture with a pattern, so that a wrong row order or channel shows.
XANPixelImage* MakePattern(int width, int height) {
  XANPixelImage* picture = XANPixelImage::Create(width, height, XANPixelImage::kRGB);
  if (!picture) return nullptr;
  unsigned char* p = picture->GetPixelsToModify();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = static_cast<unsigned char>(10 + x * 20);
      p[1] = static_cast<unsigned char>(15 + y * 30);
      p[2] = static_cast<unsigned char>(200 - x - y);
    }
  }
  return picture;
}

class ExportsTest : public EditorHostTest {};

TEST_F(ExportsTest, HostDrivesAnEditorThroughTheLoadedModule) {
  ModuleExports module;
  std::string error;
  ASSERT_TRUE(LoadModule(module, error)) << error;
  ASSERT_NE(module.launch, nullptr);
  ASSERT_NE(module.getImage, nullptr);
  ASSERT_NE(module.refresh, nullptr);
  ASSERT_NE(module.marker, nullptr);
  EXPECT_EQ(module.marker(), 1);

  // Before any launch: no picture, and a refresh does nothing.
  EXPECT_EQ(module.getImage(), nullptr);
  module.refresh();

  ImageRef original(MakePattern(8, 6));
  ASSERT_NE(original, nullptr);
  ImageRef before(original->Duplicate());
  ASSERT_NE(before, nullptr);

  Host().SetImageReader(module.getImage);
  ASSERT_NE(Host().Launch(module.launch, *original), nullptr);
  const XANPixelImage* working = module.getImage();
  ASSERT_NE(working, nullptr);
  EXPECT_NE(working, original);
  EXPECT_EQ(working->GetWidth(), 8);
  EXPECT_EQ(working->GetHeight(), 6);
  EXPECT_EQ(working->GetFormat(), XANPixelImage::kRGBA);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      const unsigned char* p = original->GetPixelsToRead() + (y * 8 + x) * 3;
      ASSERT_EQ(PixelAt(working, x, y), Rgba(p[0], p[1], p[2])) << x << "," << y;
    }
  }
  module.refresh();

  // A brush print lands in the returned picture, never in the caller's.
  Host().SetZoom(1);
  ASSERT_TRUE(Host().ChooseTool("Brush"));
  ASSERT_TRUE(Host().ChooseTool("Point1"));
  ASSERT_TRUE(Host().PressAt(3, 2));
  ASSERT_TRUE(Host().ReleaseAt(3, 2));
  EXPECT_EQ(PixelAt(module.getImage(), 3, 2), Rgba(0, 0, 0));
  EXPECT_TRUE(SamePixels(original, before));

  // OK reaches the host while the editor still answers; afterwards it is gone.
  ASSERT_TRUE(Host().Driver().PressOK("Editor"));
  ASSERT_EQ(Host().OkCount(), 1);
  EXPECT_TRUE(Host().Ends()[0].editorAlive);
  EXPECT_TRUE(Host().Ends()[0].hadImage);
  EXPECT_EQ(Host().Editor(), nullptr);
  EXPECT_EQ(module.getImage(), nullptr);
  module.refresh();
}

// An RGBA picture, which the editor takes without a copy until one side writes: still two
// pictures for the host and for the user.
TEST_F(ExportsTest, AnRgbaPictureAndTheEditorsStayApartWhicheverSideWrites) {
  ImageRef original(MakeFilledPicture(8, 6, XANPixelImage::kRGBA, Rgba(40, 80, 120)));
  ASSERT_NE(original, nullptr);
  ASSERT_NE(Host().Launch(*original), nullptr);
  ASSERT_NE(Host().WorkingPicture(), nullptr);
  EXPECT_NE(Host().WorkingPicture(), original);
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), original));

  // The caller writes to its picture: the editor's, and what the viewer shows, stay.
  unsigned char* p = original->GetPixelsToModify();
  ASSERT_NE(p, nullptr);
  std::memset(p, 0xFF, 8 * 6 * 4);
  EXPECT_EQ(PixelAt(Host().WorkingPicture(), 3, 2), Rgba(40, 80, 120));
  Host().SetZoom(1);  // drawn anew
  EXPECT_EQ(CountPixels(Host().ViewerFramebuffer(), Rgba(40, 80, 120)), 8 * 6);

  // The user paints: the caller's picture stays as the caller left it.
  ImageRef before(original->Duplicate());
  ASSERT_TRUE(Host().ChooseTool("Brush"));
  ASSERT_TRUE(Host().ChooseTool("Point1"));
  ASSERT_TRUE(Host().PressAt(3, 2));
  ASSERT_TRUE(Host().ReleaseAt(3, 2));
  EXPECT_EQ(PixelAt(Host().WorkingPicture(), 3, 2), Rgba(0, 0, 0));
  EXPECT_TRUE(SamePixels(original, before));
}

}  // namespace
