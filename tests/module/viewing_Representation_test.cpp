// The RGBA representation and its primitive: what they draw, and that they never take or
// drop a picture that is not theirs.

#include <gtest/gtest.h>

#include "platform/base/XANFaultInjector.h"
#include "platform/base/XANMetaClass.h"
#include "platform/viewer/XANRender.h"
#include "platform/viewer/XANRepPath.h"
#include "platform/viewer/XANViz2DViewer.h"
#include "tests/module/viewing_TestSupport.h"
#include "viewing/XANMMediaImageRGBAGP.h"
#include "viewing/XANMMediaImageRGBARep.h"

using namespace viewingtest;

namespace {

// Checks the representation on a tiny surface, pixel by pixel, against this background colour, and
// calls it directly with a renderer where the number of image calls matters. The representation
// passes its picture to a primitive and takes no reference, so the tests keep a picture alive for
// as long as it is shown and release it themselves. The fixture owns the surface and the
// representation added to it.
constexpr unsigned int kBlack = Rgba(0, 0, 0);

// A 6 × 4 drawing surface with one unit a pixel and a black background, showing one rep.
class ViewingRepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    XANFaultInjector::Reset();
    surface = new XANViz2DViewer("Surface", 6, 4);
    surface->SetLocalTransformation(0);
    surface->SetBackgroundColor(0, 0, 0, 1);
  }
  void TearDown() override {
    // The representation goes before the surface it was added to. A test that destroys it earlier
    // has to set rep to null, or it would be destroyed twice here.
    if (rep) rep->Destroy();
    delete surface;
    XANFaultInjector::Reset();
  }
  void Add(XANMMediaImageRGBARep* r) {
    rep = r;
    surface->AddRep(rep);
  }
  // Draws afresh on each call, so a change made by Refresh shows in the result. The framebuffer
  // stays the surface's own and is not released by the caller.
  const XANPixelImage* Drawn() {
    surface->Draw();
    return surface->GetFramebuffer();
  }
  // True when nothing but the background is drawn.
  bool Blank() {
    const XANPixelImage* fb = Drawn();
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x)
        if (Pixel(fb, x, y) != kBlack) return false;
    return true;
  }

  XANViz2DViewer* surface = nullptr;
  XANMMediaImageRGBARep* rep = nullptr;
};

TEST_F(ViewingRepTest, DrawsThePictureUnchangedFromTheOriginAndNothingWithoutOne) {
  Add(new (std::nothrow) XANMMediaImageRGBARep());
  ASSERT_NE(rep->GetPrimitive(), nullptr);
  EXPECT_EQ(rep->GetPixelImage(), nullptr);
  EXPECT_TRUE(Blank());

  XANPixelImage* picture = Coded(3, 2);
  rep->Refresh(picture);
  EXPECT_EQ(rep->GetPixelImage(), picture);
  const XANPixelImage* fb = Drawn();
  // The surface is larger than the 3 × 2 picture on purpose: (2, 1) has to show the picture's own
  // code, while (3, 1) and (2, 2) lie just outside and have to stay black.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(Pixel(fb, x, y), x < 3 && y < 2 ? CodeOf(x, y) : kBlack) << x << "," << y;

  // Refresh (null) draws nothing again; the picture is neither released nor changed.
  rep->Refresh(nullptr);
  EXPECT_EQ(rep->GetPixelImage(), nullptr);
  EXPECT_TRUE(Blank());
  // The count is still 1 after the picture was shown and taken away: Refresh neither adds a
  // reference nor gives one up.
  EXPECT_EQ(picture->GetRefCount(), 1u);
  EXPECT_EQ(Pixel(picture, 2, 1), CodeOf(2, 1));
  picture->Release();
}

TEST_F(ViewingRepTest, ReplacingOrDestroyingLeavesThePicturesToTheirOwner) {
  XANPixelImage* a = Coded(2, 2);
  XANPixelImage* b = Filled(2, 2, Rgba(9, 8, 7));
  Add(new (std::nothrow) XANMMediaImageRGBARep(a));
  EXPECT_EQ(rep->GetPixelImage(), a);
  rep->Refresh(b);
  EXPECT_EQ(rep->GetPixelImage(), b);
  EXPECT_EQ(Pixel(Drawn(), 1, 1), Rgba(9, 8, 7));
  EXPECT_EQ(a->GetRefCount(), 1u);
  EXPECT_EQ(Pixel(a, 1, 1), CodeOf(1, 1));

  // Destroyed while both pictures are still alive, so that their counts and pixels can be read
  // afterwards.
  rep->Destroy();
  rep = nullptr;
  EXPECT_EQ(b->GetRefCount(), 1u);
  EXPECT_EQ(Pixel(b, 0, 0), Rgba(9, 8, 7));
  // Destroying the representation also takes it off the surface, which would otherwise go on to
  // draw a deleted object.
  EXPECT_EQ(surface->GetRepCount(), 0);
  a->Release();
  b->Release();
}

TEST_F(ViewingRepTest, APictureInAnotherFormatIsHeldButNotDrawn) {
  XANPixelImage* rgb = Filled(3, 3, Rgba(200, 10, 10), XANPixelImage::kRGB);
  Add(new (std::nothrow) XANMMediaImageRGBARep(rgb));
  EXPECT_EQ(rep->GetPixelImage(), rgb);
  // GetPixelImage still returns the RGB picture, so a non-null result does not mean that anything
  // is drawn.
  EXPECT_TRUE(Blank());
  // The representation holds no reference, so it has to go before the last one to its picture is
  // released.
  rep->Destroy();
  rep = nullptr;
  rgb->Release();
}

TEST_F(ViewingRepTest, OneRendererCallPerDrawAndNoneForPathsOrOtherFormats) {
  XANPixelImage* target = XANPixelImage::Create(4, 4, XANPixelImage::kRGBA);
  XANPixelImage* picture = Coded(2, 2);
  XANPixelImage* grey = Filled(2, 2, Rgba(50, 50, 50), XANPixelImage::kGrey);
  Add(new (std::nothrow) XANMMediaImageRGBARep(picture));
  {
    // Renders straight into target instead of the surface. A new renderer in each block starts its
    // call count afresh.
    XANRender renderer(target, XANViewpoint(), XANViewport(4, 4), surface->GetColorMapTable());
    rep->DrawShading(renderer, 0);
    EXPECT_EQ(renderer.GetPixelImageCalls(), 1);
    EXPECT_EQ(Pixel(target, 1, 1), CodeOf(1, 1));
    XANRepPath path(rep, 0);
    rep->DrawPath(renderer, 0, path);
    // Still 1: the call counted is the one from DrawShading, and DrawPath added none.
    EXPECT_EQ(renderer.GetPixelImageCalls(), 1);
  }
  {
    rep->Refresh(grey);
    XANRender renderer(target, XANViewpoint(), XANViewport(4, 4), surface->GetColorMapTable());
    rep->DrawShading(renderer, 0);
    // The grey picture is turned down before the renderer is asked, not by the renderer.
    EXPECT_EQ(renderer.GetPixelImageCalls(), 0);
  }
  rep->Destroy();
  rep = nullptr;
  target->Release();
  picture->Release();
  grey->Release();
}

TEST_F(ViewingRepTest, WithoutItsPrimitiveTheRepresentationDoesNothing) {
  // Has to come before the representation is made, since that is when the primitive is allocated.
  XANFaultInjector::FailNextAllocationOf("XANMMediaImageRGBAGP");
  ImageRef picture(Coded(2, 2));
  Add(new (std::nothrow) XANMMediaImageRGBARep(picture));
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(rep->GetPrimitive(), nullptr);
  EXPECT_EQ(rep->GetPixelImage(), nullptr);
  rep->Refresh(picture);
  // The failure was for one allocation, so a primitive made later would have succeeded. Still null
  // here means that Refresh does not make up for the missing one.
  EXPECT_EQ(rep->GetPixelImage(), nullptr);
  EXPECT_TRUE(Blank());
  rep->Destroy();
  rep = nullptr;
  EXPECT_EQ(picture->GetRefCount(), 1u);
}

TEST(ViewingPrimitive, RegistersItsMetaClassAndCannotBeCreatedByName) {
  const XANMetaClass* meta = XANMetaClass::Find("XANMMediaImageRGBAGP");
  ASSERT_NE(meta, nullptr);
  ASSERT_NE(meta->GetBaseMetaClass(), nullptr);
  EXPECT_STREQ(meta->GetBaseMetaClass()->GetClassName(), "XANDynamicGP");
  EXPECT_STREQ(meta->GetNullName(), "XANNull");
  EXPECT_STREQ(meta->GetFramework(), "FolioBench");
  // The class is registered for lookup and type checks, but asking its meta-class for an object
  // gives null.
  EXPECT_EQ(meta->CreateItself(), nullptr);
  // The representation has no meta-class of its own.
  XANMMediaImageRGBARep rep;
  // IsA therefore reports the base class, so this type cannot be told from a plain XAN2DRep by
  // that name.
  EXPECT_STREQ(rep.IsA(), "XAN2DRep");
}

}  // namespace
