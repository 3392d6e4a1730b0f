#pragma once
// The colour editor panel: four sliders "Red", "Green", "Blue" and "Alpha" (0..255, whole
// numbers; alpha 0 is transparent), a hex field "Hex" and a swatch of the colour (its
// framebuffer, 48 × 48, the colour over a checkerboard where it is not opaque). The user's
// slider moves change the preview colour; SetSelectedColor presets it.
//
// The hex field shows the colour as #RRGGBB (opaque) or #RRGGBBAA and takes either form from
// the user (the '#' may be left out, case does not matter). Anything else is refused: the
// colour stays as it was and the label "HexMark" beside the field says what is expected until
// the next good entry, slider move or preset (HasEntryError tells it meanwhile).

#include "platform/toolkit/XANDlgFrame.h"

class XANDlgEditor;
class XANDlgLabel;
class XANDlgSlider;
class XANPixelImage;

class XANColorEditor : public XANDlgFrame {
  XAN_DECLARE_CLASS(XANColorEditor)
  XANColorEditor(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANColorEditor() override;
  // Values clamped to 0..255; without alpha the colour is opaque.
  void SetSelectedColor(int red, int green, int blue);
  void SetSelectedColor(int red, int green, int blue, int alpha);
  // The preview colour: red, green, blue (0..255), then hue (0..359), saturation and value
  // (0..255).
  void GetIntPreviewColor(int& red, int& green, int& blue, int& hue, int& saturation,
                          int& value) const;
  int GetPreviewAlpha() const { return rgba_[3]; }
  // Whether the hex field holds an entry that was refused.
  bool HasEntryError() const { return entryError_; }
  const XANPixelImage* GetFramebuffer() const override { return swatch_; }
  const char* GetPresentationKind() const override { return "ColorEditor"; }

  // "#RRGGBB" or "#RRGGBBAA" ('#' optional, either case, spaces around) into 0..255 values;
  // false for anything else (the outputs then untouched).
  static bool ParseHex(const char* text, int& red, int& green, int& blue, int& alpha);

 private:
  void OnSlider(XANCommand*, XANNotification*, XANClientData);
  void OnHex(XANCommand*, XANNotification*, XANClientData);
  void ShowEntryError(bool error);
  void ShowHex();
  void Paint();
  XANDlgSlider* sliders_[4] = {nullptr, nullptr, nullptr, nullptr};
  XANDlgEditor* hex_ = nullptr;
  XANDlgLabel* mark_ = nullptr;
  int rgba_[4] = {0, 0, 0, 255};
  bool entryError_ = false;
  XANPixelImage* swatch_ = nullptr;
};
