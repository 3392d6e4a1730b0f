#pragma once
// The two drawing colours: slot 0 the primary colour, slot 1 the secondary colour. A palette
// frame with a two-swatch layout.

#include "panels/XANMMediaImageDlgFrmPalette.h"

class XANMMediaImageDlgFrmDrawingColors : public XANMMediaImageDlgFrmPalette {
  XAN_DECLARE_CLASS(XANMMediaImageDlgFrmDrawingColors)
  XANMMediaImageDlgFrmDrawingColors(XANDialog* parent, const XANString& identifier);
  ~XANMMediaImageDlgFrmDrawingColors() override;

  // Slot 0 and slot 1, whatever slot is selected.
  void GetPrimaryColor(int& red, int& green, int& blue) const;
  void GetSecondaryColor(int& red, int& green, int& blue) const;
  void GetPrimaryColor(int& red, int& green, int& blue, int& alpha) const;
  void GetSecondaryColor(int& red, int& green, int& blue, int& alpha) const;
  // Sets slot 0 or 1, whatever slot is selected (a quick pick with Alt).
  void SetSlotColor(int slot, int red, int green, int blue, int alpha = 255);
  // The primary and secondary colours change places (key X).
  void SwapColors();
  // Black and grey again, as a new editor starts (key D).
  void RestoreDefaultColors();
};
