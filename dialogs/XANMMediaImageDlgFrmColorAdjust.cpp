/*
 * Builds three label-and-slider rows and turns a drag on one of them into a stored number plus a
 * message to the parent. The drag callbacks hand their slider and their public field to one shared
 * helper, which writes the field first and notifies second, so a listener that reads the values
 * while it is being notified sees the new one. The fields and the sliders start from the same
 * neutral numbers.
 */
#include "dialogs/XANMMediaImageDlgFrmColorAdjust.h"

#include "platform/toolkit/XANDlgLabel.h"
#include "platform/toolkit/XANDlgSlider.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgFrmColorAdjust, XANBaseUnknown, "FolioBench")

namespace {

// One row: the label, then its slider with two decimals and its initial value.
XANDlgSlider* BuildRow(XANDialog* frame, const char* labelId, XANDlgLabel*& label,
                       const char* sliderId, float minimum, float maximum, int steps,
                       float initial) {
  // Either allocation may give null. The label goes back through the reference parameter and the
  // slider as the result, which the constructor tests before it registers a callback.
  label = new (std::nothrow) XANDlgLabel(frame, labelId, 0);
  XANDlgSlider* slider = new (std::nothrow) XANDlgSlider(frame, sliderId, XANDialog::kBorder);
  if (slider) {
    // The range comes before the value that has to lie in it. Both ranges in use give a step of
    // 0.01, matching the two decimals: 2 / 200 for brightness and contrast, 3 / 300 for gamma.
    slider->SetRange(minimum, maximum, steps);
    slider->SetDecimalPoint(2);
    slider->SetCurrentValue(initial, 1);
  }
  return slider;
}

}  // namespace

XANMMediaImageDlgFrmColorAdjust::XANMMediaImageDlgFrmColorAdjust(XANDialog* parent,
                                                                 const XANString& identifier,
                                                                 unsigned long long style)
    : XANDlgFrame(parent, identifier, style) {
  BrightnessValue = 0.0f;
  ContrastValue = 0.0f;
  GammaValue = 1.0f;

  // The drag callback is registered after BuildRow has set the initial value, so that first
  // setting cannot reach the handler.
  brightnessSlider_ =
      BuildRow(this, "Brightness", brightnessLabel_, "BrightnessSlider", -1.0f, 1.0f, 200, 0.0f);
  if (brightnessSlider_) {
    AddAnalyseNotificationCB(brightnessSlider_, brightnessSlider_->GetSliderDragNotification(),
                             &XANMMediaImageDlgFrmColorAdjust::OnBrightnessDrag, nullptr);
  }
  contrastSlider_ =
      BuildRow(this, "Contrast", contrastLabel_, "ContrastSlider", -1.0f, 1.0f, 200, 0.0f);
  if (contrastSlider_) {
    AddAnalyseNotificationCB(contrastSlider_, contrastSlider_->GetSliderDragNotification(),
                             &XANMMediaImageDlgFrmColorAdjust::OnContrastDrag, nullptr);
  }
  gammaSlider_ = BuildRow(this, "Gamma", gammaLabel_, "GammaSlider", 0.0f, 3.0f, 300, 1.0f);
  if (gammaSlider_) {
    AddAnalyseNotificationCB(gammaSlider_, gammaSlider_->GetSliderDragNotification(),
                             &XANMMediaImageDlgFrmColorAdjust::OnGammaDrag, nullptr);
  }

  SetHorizontalAttachment(0, XANAttachment::kStretch, {brightnessLabel_, brightnessSlider_});
  SetHorizontalAttachment(1, XANAttachment::kStretch, {contrastLabel_, contrastSlider_});
  SetHorizontalAttachment(2, XANAttachment::kStretch, {gammaLabel_, gammaSlider_});
  SetVerticalAttachment(0, XANAttachment::kStretch,
                        {brightnessLabel_, contrastLabel_, gammaLabel_});
  SetVerticalAttachment(1, XANAttachment::kStretch,
                        {brightnessSlider_, contrastSlider_, gammaSlider_});
}

XANMMediaImageDlgFrmColorAdjust::~XANMMediaImageDlgFrmColorAdjust() {
  // The dialog tree destroys the controls.
  brightnessLabel_ = nullptr;
  brightnessSlider_ = nullptr;
  contrastLabel_ = nullptr;
  contrastSlider_ = nullptr;
  gammaLabel_ = nullptr;
  gammaSlider_ = nullptr;
}

const char* XANMMediaImageDlgFrmColorAdjust::GetResourceFilename(int index) const {
  // Index 0 names this class's own resource; a higher index goes to the base class with one level
  // taken off, so 1 asks the base for its 0.
  if (index < 1) {
    return "XANMMediaImageDlgFrmColorAdjust";
  }
  return XANDlgFrame::GetResourceFilename(index - 1);
}

// Drags only: the preview follows the slider while it moves.
void XANMMediaImageDlgFrmColorAdjust::StoreAndNotify(XANDlgSlider* slider, float& value) {
  if (!slider) {
    return;
  }
  // The value is a reference to the caller's public field, and it must be written before the
  // notification goes out, because the parent reads the field in response.
  value = slider->GetCurrentValue();
  SendNotification(GetFather(), XANGetMMIUpdateNotification());
}

void XANMMediaImageDlgFrmColorAdjust::OnBrightnessDrag(XANCommand*, XANNotification*,
                                                       XANClientData) {
  StoreAndNotify(brightnessSlider_, BrightnessValue);
}

void XANMMediaImageDlgFrmColorAdjust::OnContrastDrag(XANCommand*, XANNotification*, XANClientData) {
  StoreAndNotify(contrastSlider_, ContrastValue);
}

void XANMMediaImageDlgFrmColorAdjust::OnGammaDrag(XANCommand*, XANNotification*, XANClientData) {
  StoreAndNotify(gammaSlider_, GammaValue);
}
