/*
 * Draws a rectangle as two interleaved sets of line segments, one rep per colour. Show clears the
 * old outline, collects the dashes of the four sides for each phase, turns each set into a rep and
 * adds it to the viewer. Hide undoes this through the remembered viewer, which must therefore
 * still exist when Hide or the destructor runs.
 */
#include "viewing/XANMMediaImageSelectionOutline.h"

#include <new>
#include <vector>

#include "platform/viewer/XAN2DRep.h"
#include "platform/viewer/XANGraphicAttributeSet.h"
#include "platform/viewer/XANGraphicPrimitive.h"
#include "platform/viewer/XANViewer.h"

namespace {

constexpr float kDash = 4.0f;

// The dashes of one side from (ax, ay) to (bx, by), every other one starting at `phase`.
void AddDashes(std::vector<float>& out, float ax, float ay, float bx, float by, int phase) {
  const float dx = bx - ax, dy = by - ay;
  // Sides run parallel to an axis, so the length is |dx|, or |dy| when dx is zero.
  const float length = dx < 0 ? -dx : dx > 0 ? dx : (dy < 0 ? -dy : dy);
  if (length <= 0.0f) {
    // A selection one pixel wide or high gives sides of no length; a half-pixel black stub keeps
    // them from vanishing.
    if (phase == 0) out.insert(out.end(), {ax, ay, bx + 0.5f, by + 0.5f});
    return;
  }
  const float ux = dx / length, uy = dy / length;
  const int dashes = static_cast<int>(length / kDash) + 1;
  // For length 10 there are 3 dashes: phase 0 yields 0–4 and 8–10, phase 1 yields 4–8. At length 8
  // the third would start at the end, so the loop stops.
  for (int i = phase; i < dashes; i += 2) {
    const float s = static_cast<float>(i) * kDash;
    if (s >= length) break;
    const float e = s + kDash < length ? s + kDash : length;
    out.insert(out.end(), {ax + ux * s, ay + uy * s, ax + ux * e, ay + uy * e});
  }
}

XAN2DCustomRep* MakeRep(const std::vector<float>& points, int colourIndex) {
  if (points.empty()) return nullptr;
  XAN2DLineGP* lines =
      new (std::nothrow) XAN2DLineGP(points.data(), static_cast<int>(points.size() / 2), 1, 0);
  if (!lines) return nullptr;
  XANGraphicAttributeSet attributes;
  attributes.SetColorIndex(colourIndex);
  XAN2DCustomRep* rep = new (std::nothrow) XAN2DCustomRep(lines, attributes);
  if (!rep) {
    // No rep exists to take the lines over, so they are released here.
    XANGraphicPrimitive::Destroy(lines);
    return nullptr;
  }
  rep->SetPickMode(1);
  return rep;
}

}  // namespace

XANMMediaImageSelectionOutline::~XANMMediaImageSelectionOutline() { Hide(); }

void XANMMediaImageSelectionOutline::Show(XANViewer& viewer, float x0, float y0, float x1,
                                          float y1) {
  Hide();
  // Through the centres of the selection's outermost screen pixels.
  const float l = x0 + 0.5f, b = y0 + 0.5f, r = x1 - 0.5f, t = y1 - 0.5f;
  std::vector<float> black, white;
  for (int phase = 0; phase < 2; ++phase) {
    std::vector<float>& out = phase == 0 ? black : white;
    AddDashes(out, l, b, r, b, phase);
    AddDashes(out, r, b, r, t, phase);
    AddDashes(out, r, t, l, t, phase);
    AddDashes(out, l, t, l, b, phase);
  }
  viewer.SetColorMap(kBlackIndex, 0, 0, 0);
  Black = MakeRep(black, kBlackIndex);
  White = MakeRep(white, kWhiteIndex);
  // White alone is never shown; it was not yet added to a viewer, so destroying it is enough.
  if (!Black) {
    if (White) White->Destroy();
    White = nullptr;
    return;
  }
  Viewer = &viewer;
  viewer.AddRepFurtive(Black);
  // White is null when no side is longer than 4 pixels; the black dashes then stand alone.
  if (White) viewer.AddRepFurtive(White);
}

void XANMMediaImageSelectionOutline::Hide() {
  for (XAN2DCustomRep** rep : {&Black, &White}) {
    if (!*rep) continue;
    // The viewer must let go of the rep before it is destroyed.
    if (Viewer) Viewer->RemoveRep(*rep);
    (*rep)->Destroy();
    *rep = nullptr;
  }
  Viewer = nullptr;
}
