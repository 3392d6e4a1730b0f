#pragma once
// The selection's outline in the picture view: dashes of 4 screen pixels, black and white in
// turn, drawn over the picture as furtive reps, so that the outline shows one screen pixel
// wide at every zoom and over every colour and the picture's pixels never change.

class XAN2DCustomRep;
class XANViewer;

class XANMMediaImageSelectionOutline {
 public:
  XANMMediaImageSelectionOutline() = default;
  XANMMediaImageSelectionOutline(const XANMMediaImageSelectionOutline&) = delete;
  XANMMediaImageSelectionOutline& operator=(const XANMMediaImageSelectionOutline&) = delete;
  ~XANMMediaImageSelectionOutline();

  // The outline of the view rectangle [x0, x1] × [y0, y1] (screen pixels, the edges of the
  // selection) in viewer; replaces the one shown. Nothing is shown when it cannot be made.
  void Show(XANViewer& viewer, float x0, float y0, float x1, float y1);
  void Hide();
  bool IsShown() const { return Black != nullptr; }

  // Colour-map entries of the two kinds of dash.
  static constexpr int kBlackIndex = 250, kWhiteIndex = 255;

 private:
  XANViewer* Viewer = nullptr;
  XAN2DCustomRep* Black = nullptr;
  XAN2DCustomRep* White = nullptr;
};
