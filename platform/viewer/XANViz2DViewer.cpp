/*
 * Paints a 2D scene into an owned pixel buffer and maps points between buffer pixels and model
 * space. Changes to the background, colour map, window or lists only store state, and pixels
 * change when DrawRegion runs, which Draw calls with the full size. Drawing and picking both take
 * their mapping from GetViewpoint, so a pick lands on what a draw with the same settings shows.
 * The link to a representation is kept on both sides, in the viewer's two lists and in the
 * representation's viewers_, and neither list owns what it points to.
 */
#include "platform/viewer/XANViz2DViewer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/XANSystem.h"
#include "platform/image/XANPixelImage.h"
#include "platform/viewer/XAN2DRep.h"

XAN_IMPLEMENT_CLASS(XANViz2DViewer, XANBaseUnknown, "FolioBench")

namespace {

constexpr double kPickTolerancePixels = 1.5;

// Non-finite input becomes 0, so positive infinity gives 0 and not 1.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Clamps before scaling, because a graduated background can exceed 1: 0.9 × 1.25 = 1.125 becomes
// 255. Rounds to nearest, so 0.5 gives 128.
unsigned char Byte(float v) {
  return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool Contains(const std::vector<XAN2DRep*>& list, const XAN2DRep* rep) {
  return std::find(list.begin(), list.end(), rep) != list.end();
}

void Erase(std::vector<XAN2DRep*>& list, const XAN2DRep* rep) {
  list.erase(std::remove(list.begin(), list.end(), rep), list.end());
}

}  // namespace

XANViz2DViewer::XANViz2DViewer(const XANString&, int width, int height, unsigned long)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  // With the window as wide and high as the buffer, GetViewpoint yields a scale of 1. Resize
  // recognises this state by the same values.
  frame_[1] = width_;
  frame_[3] = height_;
  framebuffer_ = XANPixelImage::Create(width_, height_, XANPixelImage::kRGBA);
  for (auto& entry : colorMap_) {
    entry[0] = entry[1] = entry[2] = 0.0f;
    entry[3] = 1.0f;
  }
  int basic[16 * 3] = {};
  const int n = std::min(XANGetBasicColors(basic, 16), 16);
  // The int arguments select the byte overload; the float literals below select the 0 to 1
  // overload. Writing 1 for 1.0f in all three channels would store 1/255.
  for (int i = 0; i < n; ++i) SetColorMap(i, basic[3 * i], basic[3 * i + 1], basic[3 * i + 2]);
  SetColorMap(253, 1.0f, 0.3f, 0.0f);
  SetColorMap(254, 0.75f, 0.75f, 0.75f);
  SetColorMap(255, 1.0f, 1.0f, 1.0f);
}

XANViz2DViewer::~XANViz2DViewer() {
  for (auto* list : {&reps_, &furtive_}) {
    for (XAN2DRep* rep : *list) {
      // Without this, surviving representations would keep a pointer to a destroyed viewer.
      rep->viewers_.erase(std::remove(rep->viewers_.begin(), rep->viewers_.end(), this),
                          rep->viewers_.end());
    }
    list->clear();
  }
  if (framebuffer_) framebuffer_->Release();
  framebuffer_ = nullptr;
}

void XANViz2DViewer::AddRep(XAN2DRep* rep) {
  // Checking both lists keeps a representation in at most one of them, and once. Adding it again
  // neither moves it to the top nor switches its list.
  if (!rep || Contains(reps_, rep) || Contains(furtive_, rep)) return;
  reps_.push_back(rep);
  rep->viewers_.push_back(this);
}

void XANViz2DViewer::AddRepFurtive(XAN2DRep* rep) {
  if (!rep || Contains(reps_, rep) || Contains(furtive_, rep)) return;
  furtive_.push_back(rep);
  rep->viewers_.push_back(this);
}

void XANViz2DViewer::RemoveRep(XAN2DRep* rep) {
  if (!rep || (!Contains(reps_, rep) && !Contains(furtive_, rep))) return;
  Erase(reps_, rep);
  Erase(furtive_, rep);
  rep->viewers_.erase(std::remove(rep->viewers_.begin(), rep->viewers_.end(), this),
                      rep->viewers_.end());
}

// Unlike RemoveRep, this leaves rep->viewers_ untouched and only compares the pointer, never
// following it.
void XANViz2DViewer::Forget(XAN2DRep* rep) {
  Erase(reps_, rep);
  Erase(furtive_, rep);
}

int XANViz2DViewer::GetRepCount() const { return static_cast<int>(reps_.size() + furtive_.size()); }

XAN2DRep* XANViz2DViewer::GetRep(int index) const {
  if (index < 0) return nullptr;
  const std::size_t k = static_cast<std::size_t>(index);
  if (k < reps_.size()) return reps_[k];
  // The subtraction cannot wrap, since smaller k returned above. With 3 plain and 2 furtive
  // entries, index 4 is furtive_[1] and index 5 gives null.
  if (k - reps_.size() < furtive_.size()) return furtive_[k - reps_.size()];
  return nullptr;
}

bool XANViz2DViewer::HasRep(const XAN2DRep* rep) const {
  return rep && (Contains(reps_, rep) || Contains(furtive_, rep));
}

void XANViz2DViewer::Draw() { DrawRegion(0, 0, width_, height_); }

void XANViz2DViewer::DrawRegion(long long x0, long long y0, long long x1, long long y1) {
  if (!framebuffer_) return;
  x0 = std::max(x0, 0LL);
  y0 = std::max(y0, 0LL);
  x1 = std::min<long long>(x1, width_);
  y1 = std::min<long long>(y1, height_);
  if (x0 >= x1 || y0 >= y1) return;
  // Regions that are empty after clipping do not count as draws.
  ++drawCount_;
  unsigned char* pixels = framebuffer_->GetPixelsToModify();
  if (!pixels) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
  const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * 4;
  const unsigned char* previous = nullptr;
  for (long long y = y0; y < y1; ++y) {
    // Graduated: 0.75 × the colour on the bottom row up to 1.25 × on the top row.
    const float factor =
        graduated_ ? 0.75f + 0.5f * (height_ > 1 ? static_cast<float>(y) / (height_ - 1) : 0.5f)
                   : 1.0f;
    // The factor comes from y in the whole buffer, not in the region, so a partial redraw matches
    // the rows around it. Alpha is not graduated.
    const unsigned char c[4] = {Byte(background_[0] * factor), Byte(background_[1] * factor),
                                Byte(background_[2] * factor), Byte(background_[3])};
    unsigned char* row = pixels + static_cast<std::size_t>(y) * rowBytes + x0 * 4;
    if (previous && std::equal(c, c + 4, previous)) {  // the same colour as the row below
      std::memcpy(row, previous, bytes);
    } else {
      // One pixel, then the filled part doubled.
      std::memcpy(row, c, 4);
      // For 5 pixels (20 bytes) the copies are 4, 8 and then 4 bytes. A copy is never longer than
      // the part already filled, so source and target do not overlap, as memcpy requires.
      for (std::size_t done = 4; done < bytes; done *= 2)
        std::memcpy(row + done, row, std::min(done, bytes - done));
    }
    previous = row;
  }
  // The viewport is the full buffer even for a small region; only the clip narrows the output, so
  // shapes keep their position.
  XANRender renderer(framebuffer_, GetViewpoint(), XANViewport(width_, height_), colorMap_);
  renderer.SetClip(x0, y0, x1, y1);
  renderer.SetCheckerboard(checker_);
  renderer.SetPixelGrid(grid_);
  // A snapshot, re-checked before each draw: a representation that drawing removes or
  // destroys is not touched afterwards.
  for (int pass = 0; pass < 2; ++pass) {
    // Each list is copied when its own pass starts. A furtive representation added during the
    // plain pass is still drawn, while one added to the list being walked waits for the next draw.
    const std::vector<XAN2DRep*> order = pass == 0 ? reps_ : furtive_;
    for (XAN2DRep* rep : order) {
      if (!Contains(pass == 0 ? reps_ : furtive_, rep)) continue;
      renderer.SetAttributes(XANGraphicAttributeSet());
      rep->DrawShading(renderer, 0);
    }
  }
}

bool XANViz2DViewer::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return true;
  // Not cleared: the next Draw paints every pixel.
  XANPixelImage* resized = XANPixelImage::CreateUncleared(width, height, XANPixelImage::kRGBA);
  // Returning before any member changes keeps the old buffer, size and window consistent with each
  // other.
  if (!resized) return false;
  // An unframed window follows the size: one unit stays one pixel.
  if (frame_[0] == 0 && frame_[2] == 0 && frame_[1] == width_ && frame_[3] == height_) {
    // Going from 100x50 to 200x80 turns the window (0, 100, 0, 50) into (0, 200, 0, 80). Any other
    // window is kept and its scale changes instead.
    frame_[1] = width;
    frame_[3] = height;
  }
  if (framebuffer_) framebuffer_->Release();
  framebuffer_ = resized;
  width_ = width;
  height_ = height;
  return true;
}

void XANViz2DViewer::ReframeOn(double xmin, double xmax, double ymin, double ymax) {
  // GetViewpoint divides by these widths, so an empty window must not be stored.
  if (!std::isfinite(xmin) || !std::isfinite(xmax) || !std::isfinite(ymin) ||
      !std::isfinite(ymax) || !(xmax > xmin) || !(ymax > ymin)) {
    return;
  }
  frame_[0] = xmin;
  frame_[1] = xmax;
  frame_[2] = ymin;
  frame_[3] = ymax;
}

void XANViz2DViewer::GetFrame(double& xmin, double& xmax, double& ymin, double& ymax) const {
  xmin = frame_[0];
  xmax = frame_[1];
  ymin = frame_[2];
  ymax = frame_[3];
}

void XANViz2DViewer::SetLocalTransformation(int on) { localTransformation_ = on ? 1 : 0; }

XANViewpoint XANViz2DViewer::GetViewpoint() const {
  // The stored window is kept while the transformation is off and applies again once it is turned
  // on.
  if (!localTransformation_) return XANViewpoint(0, 0, 1, 1);
  // The scale is pixels per model unit: 200 pixels over a window from 10 to 60 gives 4.
  return XANViewpoint(frame_[0], frame_[2], width_ / (frame_[1] - frame_[0]),
                      height_ / (frame_[3] - frame_[2]));
}

void XANViz2DViewer::PixelToModel(double px, double py, double& x, double& y) const {
  const XANViewpoint vp = GetViewpoint();
  x = vp.ToModelX(px);
  y = vp.ToModelY(py);
}

void XANViz2DViewer::SetBackgroundColor(float r, float g, float b, float a) {
  background_[0] = Unit(r);
  background_[1] = Unit(g);
  background_[2] = Unit(b);
  background_[3] = Unit(a);
}

void XANViz2DViewer::GetBackgroundColor(float& r, float& g, float& b, float& a) const {
  r = background_[0];
  g = background_[1];
  b = background_[2];
  a = background_[3];
}

void XANViz2DViewer::SetGraduatedBackground(int on) { graduated_ = on ? 1 : 0; }

void XANViz2DViewer::SetColorMap(int index, float r, float g, float b, float a) {
  if (index < 0 || index > 255) return;
  colorMap_[index][0] = Unit(r);
  colorMap_[index][1] = Unit(g);
  colorMap_[index][2] = Unit(b);
  colorMap_[index][3] = Unit(a);
}

void XANViz2DViewer::SetColorMap(int index, int r, int g, int b) {
  auto unit = [](int v) { return static_cast<float>(std::clamp(v, 0, 255)) / 255.0f; };
  SetColorMap(index, unit(r), unit(g), unit(b), 1.0f);
}

void XANViz2DViewer::GetColorMap(int index, float& r, float& g, float& b, float& a) const {
  if (index < 0 || index > 255) {
    // An index out of range reads as opaque black, so the outputs are always set.
    r = g = b = 0.0f;
    a = 1.0f;
    return;
  }
  r = colorMap_[index][0];
  g = colorMap_[index][1];
  b = colorMap_[index][2];
  a = colorMap_[index][3];
}

bool XANViz2DViewer::PickManipulated(double px, double py, XAN2DRep*& rep, int& index) const {
  rep = nullptr;
  index = -1;
  double x = 0, y = 0;
  PixelToModel(px, py, x, y);
  const XANViewpoint vp = GetViewpoint();
  // The axes may scale differently, so the tolerance uses their geometric mean: scales 4 and 1
  // give 2, hence 1.5 / 2 = 0.75 units. A scale that is not positive falls back to 1.5 and avoids
  // dividing by zero.
  const double scale = std::sqrt(std::fabs(vp.GetScaleX() * vp.GetScaleY()));
  const double tolerance = scale > 0 ? kPickTolerancePixels / scale : kPickTolerancePixels;
  // Topmost first: furtive ones are drawn last, later additions over earlier ones.
  for (const auto* list : {&furtive_, &reps_}) {
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
      XAN2DRep* candidate = *it;
      // A representation skipped here does not block the ones beneath it, even where it covers
      // them.
      if (!candidate->GetManipulator() || candidate->GetPickMode() == 0) continue;
      const int hit = candidate->Pick(x, y, tolerance);
      if (hit >= 0) {
        rep = candidate;
        index = hit;
        return true;
      }
    }
  }
  return false;
}
