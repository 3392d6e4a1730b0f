#pragma once
// The drawing surface of a 2D viewer: an RGBA framebuffer (XANPixelImage format 3, row 0 at
// the bottom, origin bottom-left, y up), the representations it shows, a 256-entry colour
// map, a background, and the mapping of model space onto the framebuffer.
//
// Draw renders: the background (plain, or graduated from 1.25 × the colour at the top to
// 0.75 × at the bottom, clamped), then the representations in the order added, then the
// furtive ones in the order added.
//
// Mapping: with local transformation on (the default) ReframeOn (xmin, xmax, ymin, ymax) maps
// that window onto the framebuffer (each axis scaled on its own); with it off one model unit
// is one pixel with the origin at the bottom-left pixel corner, whatever ReframeOn says.
// Before the first ReframeOn the window is (0, width, 0, height): one unit one pixel. A
// window with an empty, reversed or non-finite side is ignored (the mapping stays).
//
// Every representation is drawn with fresh default attributes (colour 255, opaque), so a
// representation that does not set attributes draws opaque.
//
// Transparency backdrop (SetCheckerboard): when on, pixel pictures are drawn over a checkerboard
// of square × square framebuffer pixels in greys 204 and 153 (the square holding pixel (0, 0)
// light) instead of over what lies beneath them, so that transparent pixels can be told from
// the background; opaque pixels look the same either way. Off (0) by default.
//
// Resize changes the framebuffer's size (its pixels are undefined until the next Draw); a size
// that cannot be allocated leaves everything as it was.
//
// Picking tolerance: 1.5 pixels, in model units.
//
// Default colour map: entries 0-15 the sixteen basic colours of XANGetBasicColors, 253 a
// highlight orange (1.0, 0.3, 0.0), 254 grey 0.75, 255 white; every other entry black; all
// opaque.

#include <vector>

#include "platform/base/XANBaseUnknown.h"
#include "platform/base/XANString.h"
#include "platform/viewer/XANRender.h"

class XAN2DRep;
class XANPixelImage;

class XANViz2DViewer : public XANBaseUnknown {
  XAN_DECLARE_CLASS(XANViz2DViewer)
  XANViz2DViewer(const XANString& identifier, int width, int height, unsigned long style = 0);
  ~XANViz2DViewer() override;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // Null when the framebuffer could not be allocated (then Draw does nothing).
  const XANPixelImage* GetFramebuffer() const { return framebuffer_; }

  void AddRep(XAN2DRep* rep);         // ignored when null or already added (either list)
  void AddRepFurtive(XAN2DRep* rep);  // drawn after the others
  void RemoveRep(XAN2DRep* rep);      // from either list; nothing when absent
  int GetRepCount() const;            // both lists
  XAN2DRep* GetRep(int index) const;  // the plain ones in order, then the furtive ones
  bool HasRep(const XAN2DRep* rep) const;
  void Draw();
  // Draw, for the framebuffer pixels [x0, x1) × [y0, y1) only (clipped to the framebuffer):
  // each of them ends as a full Draw would leave it, the others stay as they are. What a
  // change costs the screen when only part of a picture changed.
  void DrawRegion(long long x0, long long y0, long long x1, long long y1);
  int GetDrawCount() const { return drawCount_; }

  void ReframeOn(double xmin, double xmax, double ymin, double ymax);
  // The window last framed (xmin, xmax, ymin, ymax).
  void GetFrame(double& xmin, double& xmax, double& ymin, double& ymax) const;
  void SetLocalTransformation(int on);
  int GetLocalTransformation() const { return localTransformation_; }
  XANViewpoint GetViewpoint() const;
  // Pixel position (continuous, bottom-left origin) to model point and back.
  void PixelToModel(double px, double py, double& x, double& y) const;

  void SetBackgroundColor(float r, float g, float b, float a = 1.0f);
  void GetBackgroundColor(float& r, float& g, float& b, float& a) const;
  void SetGraduatedBackground(int on);
  int GetGraduatedBackground() const { return graduated_; }
  // Square side in framebuffer pixels; 0 switches the checkerboard off.
  void SetCheckerboard(int square) { checker_ = square > 0 ? square : 0; }
  int GetCheckerboard() const { return checker_; }
  // A pixel grid of that period over pixel pictures (XANRender::SetPixelGrid); 0: none.
  void SetPixelGrid(int period) { grid_ = period > 0 ? period : 0; }
  int GetPixelGrid() const { return grid_; }
  // False (and nothing changed) when the new framebuffer cannot be allocated.
  bool Resize(int width, int height);

  void SetColorMap(int index, float r, float g, float b, float a = 1.0f);
  void SetColorMap(int index, int r, int g, int b);  // bytes 0..255
  void GetColorMap(int index, float& r, float& g, float& b, float& a) const;
  const float (*GetColorMapTable() const)[4] { return colorMap_; }

  // Topmost pickable representation that has a manipulator and is hit at the pixel, with the
  // index of the hit primitive; false when none.
  bool PickManipulated(double px, double py, XAN2DRep*& rep, int& index) const;

 private:
  friend class XAN2DRep;
  void Forget(XAN2DRep* rep);  // a dying rep leaves the lists
  int width_, height_;
  XANPixelImage* framebuffer_ = nullptr;
  std::vector<XAN2DRep*> reps_, furtive_;
  float colorMap_[256][4];
  float background_[4] = {0, 0, 0, 1};
  int graduated_ = 0;
  int checker_ = 0;
  int grid_ = 0;
  int localTransformation_ = 1;
  double frame_[4] = {0, 1, 0, 1};
  int drawCount_ = 0;
};
