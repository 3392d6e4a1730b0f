#pragma once
// Helpers of the viewer tests: framebuffer pixels as colour words and as text pictures, and a
// scene that owns the representations it adds to a viewer.

#include <map>
#include <string>
#include <vector>

#include "platform/image/XANPixelImage.h"
#include "platform/viewer/XAN2DRep.h"
#include "platform/viewer/XANGraphicAttributeSet.h"
#include "platform/viewer/XANGraphicPrimitive.h"
#include "platform/viewer/XANViz2DViewer.h"

namespace viewertest {

// Colour word as a user sees the pixel: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
constexpr unsigned int Rgba(int r, int g, int b, int a = 255) {
  return static_cast<unsigned int>(r) | static_cast<unsigned int>(g) << 8 |
         static_cast<unsigned int>(b) << 16 | static_cast<unsigned int>(a) << 24;
}
constexpr unsigned int kBlack = Rgba(0, 0, 0), kRed = Rgba(255, 0, 0), kGreen = Rgba(0, 255, 0),
                       kBlue = Rgba(0, 0, 255), kWhite = Rgba(255, 255, 255);

inline unsigned int Pixel(const XANPixelImage* image, int x, int y) {
  if (!image || x < 0 || y < 0 || x >= image->GetWidth() || y >= image->GetHeight()) return 0;
  const unsigned char* p =
      image->GetPixelsToRead() + (static_cast<std::size_t>(y) * image->GetWidth() + x) * 4;
  return Rgba(p[0], p[1], p[2], p[3]);
}

// The whole picture as text, top row first (as it looks on screen): each pixel is the legend
// character of its colour word, '?' for a colour not in the legend.
inline std::string Picture(const XANPixelImage* image, const std::map<unsigned int, char>& legend) {
  std::string out;
  for (int y = image->GetHeight() - 1; y >= 0; --y) {
    for (int x = 0; x < image->GetWidth(); ++x) {
      auto it = legend.find(Pixel(image, x, y));
      out += it == legend.end() ? '?' : it->second;
    }
    out += '\n';
  }
  return out;
}

// A picture written in a test as a raw string, one row a line, top row first: the leading
// blanks of each line and empty lines are dropped, each row ends with a newline.
inline std::string Art(const char* text) {
  std::string out, line;
  for (const char* c = text;; ++c) {
    if (*c == '\n' || *c == '\0') {
      const std::size_t start = line.find_first_not_of(' ');
      if (start != std::string::npos) (out += line.substr(start)) += '\n';
      line.clear();
      if (*c == '\0') break;
    } else {
      line += *c;
    }
  }
  return out;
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
