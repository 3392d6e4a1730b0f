#include "platform/image/XANColorEditor.h"

#include <algorithm>
#include <cmath>

#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgSlider.h"

XAN_IMPLEMENT_CLASS(XANColorEditor, XANDlgFrame, "FolioBench")

namespace {

constexpr int kSwatchSide = 48;
const char* const kSliderNames[3] = {"Red", "Green", "Blue"};

}  // namespace

XANColorEditor::XANColorEditor(XANDialog* father, const XANString& identifier,
                               unsigned long long style)
    : XANDlgFrame(father, identifier, style) {
  for (int i = 0; i < 3; ++i) {
    XANDlgSlider* slider = new (std::nothrow) XANDlgSlider(this, kSliderNames[i], 0);
    sliders_[i] = slider;
    if (!slider) {
      continue;
    }
    slider->SetRange(0.0f, 255.0f, 255);
    slider->SetDecimalPoint(0);
    slider->SetCurrentValue(0.0f, 1);
    // Both the drag and the release carry the position: the swatch follows the drag.
    AddAnalyseNotificationCB(slider, slider->GetSliderDragNotification(), &XANColorEditor::OnSlider,
                             XANClientDataFromInt(i));
    AddAnalyseNotificationCB(slider, slider->GetSliderModifyNotification(),
                             &XANColorEditor::OnSlider, XANClientDataFromInt(i));
    SetHorizontalAttachment(i, XANAttachment::kStretch, {slider});
    SetVerticalAttachment(0, XANAttachment::kStretch, {slider});
  }
  swatch_ = XANPixelImage::Create(kSwatchSide, kSwatchSide, XANPixelImage::kRGBA);
  Paint();
}

XANColorEditor::~XANColorEditor() {
  if (swatch_) {
    swatch_->Release();
  }
  swatch_ = nullptr;
  for (XANDlgSlider*& slider : sliders_) {
    slider = nullptr;  // the tree destroys them
  }
}

void XANColorEditor::SetSelectedColor(int red, int green, int blue) {
  const int values[3] = {red, green, blue};
  for (int i = 0; i < 3; ++i) {
    rgb_[i] = std::clamp(values[i], 0, 255);
    if (sliders_[i]) {
      sliders_[i]->SetCurrentValue(static_cast<float>(rgb_[i]), 1);
    }
  }
  Paint();
  Changed(XANChange::Value);
}

void XANColorEditor::GetIntPreviewColor(int& red, int& green, int& blue, int& hue, int& saturation,
                                        int& value) const {
  red = rgb_[0];
  green = rgb_[1];
  blue = rgb_[2];
  const int maximum = std::max({red, green, blue});
  const int minimum = std::min({red, green, blue});
  const int delta = maximum - minimum;
  value = maximum;
  saturation = maximum == 0 ? 0 : static_cast<int>(std::lround(255.0 * delta / maximum));
  if (delta == 0) {
    hue = 0;  // a grey has no hue
    return;
  }
  double h;
  if (maximum == red) {
    h = 60.0 * (green - blue) / delta;
  } else if (maximum == green) {
    h = 60.0 * (blue - red) / delta + 120.0;
  } else {
    h = 60.0 * (red - green) / delta + 240.0;
  }
  int rounded = static_cast<int>(std::lround(h)) % 360;
  if (rounded < 0) {
    rounded += 360;
  }
  hue = rounded;
}

void XANColorEditor::OnSlider(XANCommand* sender, XANNotification*, XANClientData clientData) {
  const long i = XANClientDataToInt(clientData);
  if (i < 0 || i > 2 || !sliders_[i] || sender != sliders_[i]) {
    return;
  }
  rgb_[i] = std::clamp(static_cast<int>(std::lround(sliders_[i]->GetCurrentValue())), 0, 255);
  Paint();
  Changed(XANChange::Value);
}

void XANColorEditor::Paint() {
  if (!swatch_) {
    return;
  }
  unsigned char* p = swatch_->GetPixelsToModify();
  if (!p) {
    return;
  }
  const std::size_t count = static_cast<std::size_t>(swatch_->GetWidth()) * swatch_->GetHeight();
  for (std::size_t k = 0; k < count; ++k, p += 4) {
    p[0] = static_cast<unsigned char>(rgb_[0]);
    p[1] = static_cast<unsigned char>(rgb_[1]);
    p[2] = static_cast<unsigned char>(rgb_[2]);
    p[3] = 255;
  }
  Changed(XANChange::Framebuffer);
}
