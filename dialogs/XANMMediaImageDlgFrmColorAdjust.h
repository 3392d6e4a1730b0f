#pragma once
// The three sliders of the colour adjust dialog: brightness (-1..1), contrast (-1..1) and
// gamma (0..3), two decimals, starting at the neutral 0, 0, 1. Every drag stores the slider's
// value and sends XANGetMMIUpdateNotification to the frame's parent, so the preview follows
// the drag.

#include "platform/toolkit/XANDlgFrame.h"

class XANDlgLabel;
class XANDlgSlider;

class XANMMediaImageDlgFrmColorAdjust : public XANDlgFrame {
  XAN_DECLARE_CLASS(XANMMediaImageDlgFrmColorAdjust)
  XANMMediaImageDlgFrmColorAdjust(XANDialog* parent, const XANString& identifier,
                                  unsigned long long style);
  ~XANMMediaImageDlgFrmColorAdjust() override;

  const char* GetResourceFilename(int index) const override;

  // Last values chosen (read by the dialog), each followed by its row's controls.
  float BrightnessValue = 0.0f;

 private:
  XANDlgLabel* brightnessLabel_ = nullptr;
  XANDlgSlider* brightnessSlider_ = nullptr;

 public:
  float ContrastValue = 0.0f;

 private:
  XANDlgLabel* contrastLabel_ = nullptr;
  XANDlgSlider* contrastSlider_ = nullptr;

 public:
  float GammaValue = 1.0f;

 private:
  XANDlgLabel* gammaLabel_ = nullptr;
  XANDlgSlider* gammaSlider_ = nullptr;

  void OnBrightnessDrag(XANCommand* sender, XANNotification* notification,
                        XANClientData clientData);
  void OnContrastDrag(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void OnGammaDrag(XANCommand* sender, XANNotification* notification, XANClientData clientData);
  void StoreAndNotify(XANDlgSlider* slider, float& value);
};
