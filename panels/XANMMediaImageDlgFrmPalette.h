#pragma once
// A frame of colour swatches drawn in a small 2D viewer. A click selects a swatch (and, with a
// linked frame, copies its colour into that frame's selected swatch); a double click asks the
// edit frame for a colour edit of the swatch.
//
// Colours carry alpha (0 transparent to 255 opaque, 255 unless set). A swatch below 255 shows
// its colour over a small checkerboard. Swatches past the grid of columns × rows go into
// further columns on the right, top to bottom: the palette's seventeenth is transparent.

#include <cstdint>

#include "platform/toolkit/XANDlgFrame.h"

class XAN2DViewer;
class XAN2DCustomRep;
class XANGraphicAttributeSet;
class XANManipulator;

class XANMMediaImageDlgFrmPalette : public XANDlgFrame {
  XAN_DECLARE_CLASS(XANMMediaImageDlgFrmPalette)
  // PaletteKind 1: palette layout, built at once; -1: the derived class sets its layout and
  // builds.
  XANMMediaImageDlgFrmPalette(XANDialog* parent, const XANString& identifier, int PaletteKind);
  ~XANMMediaImageDlgFrmPalette() override;

  // The selected swatch's colour; the outputs are untouched when no swatch is selected.
  void GetCurrentColor(int& red, int& green, int& blue) const;
  void GetCurrentColor(int& red, int& green, int& blue, int& alpha) const;
  // Sets the selected swatch's colour here and along the LinkedFrame chain (opaque when no
  // alpha is given).
  void SetCurrentColor(int red, int green, int blue);
  void SetCurrentColor(int red, int green, int blue, int alpha);
  void SetLinkedFrame(XANMMediaImageDlgFrmPalette* frame) { LinkedFrame = frame; }
  XANMMediaImageDlgFrmPalette* GetLinkedFrame() const { return LinkedFrame; }

  XAN2DViewer* GetViewer() const { return Viewer; }
  int GetColorCount() const { return ColorCount; }
  // A table entry (untouched outputs for an index outside 0..255).
  void GetTableColor(int index, int& red, int& green, int& blue) const;
  void GetTableColor(int index, int& red, int& green, int& blue, int& alpha) const;

 protected:
  void SetLayout(int colorCount, int columns, int rows, float swatchSize, float gap);
  void BuildViewer();
  // Lower left corner of swatch i.
  void SwatchCorner(int index, float& x0, float& y0) const;
  int TotalColumns() const;
  // The viewer's colour-map entries of swatch i: its colour over the light and the dark
  // squares of the checkerboard (the same for an opaque colour).
  void ShowSwatchColor(int index);
  void UpdateSelection();

  int ColorCount = 0;
  int Columns = 0;
  int Rows = 0;
  float SwatchSize = 0.0f;
  float Gap = 0.0f;

 public:
  int CurrentIndex = 0;
  int ColorTable[256][3] = {};
  int AlphaTable[256] = {};

 private:
  XAN2DViewer* Viewer = nullptr;
  XANGraphicAttributeSet* ScratchAttribute = nullptr;
  XAN2DCustomRep* SwatchRep = nullptr;
  XAN2DCustomRep* CheckerRep = nullptr;  // the dark squares inside each swatch
  XAN2DCustomRep* SelectionRep = nullptr;
  XAN2DCustomRep* ShadowEdgeRep = nullptr;
  XAN2DCustomRep* HighlightEdgeRep = nullptr;
  XANManipulator* Manipulator = nullptr;
  XANMMediaImageDlgFrmPalette* LinkedFrame = nullptr;

  bool PickedIndex(XANNotification* notification, int& index) const;
  void OnPickColor(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnEditColor(XANCommand* sender, XANNotification* notification, XANClientData clientData);
};
