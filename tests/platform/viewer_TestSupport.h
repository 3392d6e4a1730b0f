#pragma once
// Helpers of the viewer tests: the shared colour words and pictures as text, named colours, and
// a scene that owns the representations it adds to a viewer.

#include <string>
#include <vector>

#include "platform/image/XANPixelImage.h"
#include "platform/viewer/XAN2DRep.h"
#include "platform/viewer/XANGraphicAttributeSet.h"
#include "platform/viewer/XANGraphicPrimitive.h"
#include "platform/viewer/XANViz2DViewer.h"
#include "tests/support/TestPictures.h"

namespace viewertest {

// Colour words, pixels and pictures as text are the shared ones (tests/support/TestPictures.h).
using xantest::Art;
using xantest::Picture;
using xantest::Rgba;
constexpr unsigned int kBlack = Rgba(0, 0, 0), kRed = Rgba(255, 0, 0), kGreen = Rgba(0, 255, 0),
                       kBlue = Rgba(0, 0, 255), kWhite = Rgba(255, 255, 255);
inline unsigned int Pixel(const XANPixelImage* image, int x, int y) {
  return xantest::PixelAt(image, x, y);
}

// Attribute set for colour-map index `colour` and opacity `opacity`.
inline XANGraphicAttributeSet Ink(int colour, unsigned int opacity = 0xff) {
  return XANGraphicAttributeSet(static_cast<unsigned int>(colour) << 24, opacity);
}

// Representations made for one test, destroyed at its end (after any viewer they are in,
// or before it: both orders are legal).
class Reps {
 public:
  Reps() = default;
  Reps(const Reps&) = delete;
  Reps& operator=(const Reps&) = delete;
  ~Reps() {
    for (XAN2DRep* rep : reps_) rep->Destroy();
  }
  XAN2DCustomRep* Make(XANGraphicPrimitive* primitive, const XANGraphicAttributeSet& ink) {
    XAN2DCustomRep* rep = new XAN2DCustomRep(primitive, ink);
    reps_.push_back(rep);
    return rep;
  }
  // Forget a rep the test destroyed itself.
  void Forget(XAN2DRep* rep) { std::erase(reps_, rep); }

 private:
  std::vector<XAN2DRep*> reps_;
};

}  // namespace viewertest
