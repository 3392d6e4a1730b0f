#pragma once
// The colour editor panel: three sliders "Red", "Green", "Blue" (0..255, whole numbers) and a
// swatch of the colour (its framebuffer, 48 × 48). The user's slider moves change the preview
// colour; SetSelectedColor presets it.

#include "platform/toolkit/XANDlgFrame.h"

class XANDlgSlider;
class XANPixelImage;

class XANColorEditor : public XANDlgFrame {
  XAN_DECLARE_CLASS(XANColorEditor)
  XANColorEditor(XANDialog* father, const XANString& identifier, unsigned long long style = 0);
  ~XANColorEditor() override;
  // Values clamped to 0..255.
  void SetSelectedColor(int red, int green, int blue);
  // The preview colour: red, green, blue (0..255), then hue (0..359), saturation and value
  // (0..255).
  void GetIntPreviewColor(int& red, int& green, int& blue, int& hue, int& saturation,
                          int& value) const;
  const XANPixelImage* GetFramebuffer() const override { return swatch_; }
  const char* GetPresentationKind() const override { return "ColorEditor"; }

 private:
  void OnSlider(XANCommand*, XANNotification*, XANClientData);
  void Paint();
  XANDlgSlider* sliders_[3] = {nullptr, nullptr, nullptr};
  int rgb_[3] = {0, 0, 0};
  XANPixelImage* swatch_ = nullptr;
};
