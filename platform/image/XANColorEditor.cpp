/*
 * Edits one RGBA colour through four sliders and a hex field, and shows it on a swatch image.
 * rgba_ holds the colour, and the hex text and swatch are redrawn from it. OnSlider changes one
 * channel, while OnHex passes an accepted entry to SetSelectedColor; both paths clear the entry
 * mark, rewrite the hex text, repaint and then announce the value change. A child or image that
 * could not be allocated stays null, so later code tests the pointers first.
 */
#include "platform/image/XANColorEditor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgEditor.h"
#include "platform/toolkit/XANDlgLabel.h"
#include "platform/toolkit/XANDlgSlider.h"

XAN_IMPLEMENT_CLASS(XANColorEditor, XANDlgFrame, "FolioBench")

namespace {

constexpr int kSwatchSide = 48;
const char* const kSliderNames[4] = {"Red", "Green", "Blue", "Alpha"};
constexpr const char* kHexHint = "Not a colour: type #RRGGBB or #RRGGBBAA";
// The checkerboard behind a colour that is not opaque: squares of this side, light and dark.
constexpr int kCheckerSquare = 8;
constexpr int kCheckerLight = 255;
constexpr int kCheckerDark = 204;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

XANColorEditor::XANColorEditor(XANDialog* father, const XANString& identifier,
                               unsigned long long style)
    : XANDlgFrame(father, identifier, style) {
  for (int i = 0; i < 4; ++i) {
    XANDlgSlider* slider = new (std::nothrow) XANDlgSlider(this, kSliderNames[i], 0);
    sliders_[i] = slider;
    if (!slider) {
      continue;
    }
    slider->SetRange(0.0f, 255.0f, 255);
    slider->SetDecimalPoint(0);
    slider->SetCurrentValue(static_cast<float>(rgba_[i]), 1);
    // Both the drag and the release carry the position: the swatch follows the drag.
    AddAnalyseNotificationCB(slider, slider->GetSliderDragNotification(), &XANColorEditor::OnSlider,
                             XANClientDataFromInt(i));
    AddAnalyseNotificationCB(slider, slider->GetSliderModifyNotification(),
                             &XANColorEditor::OnSlider, XANClientDataFromInt(i));
    SetHorizontalAttachment(i, XANAttachment::kStretch, {slider});
    SetVerticalAttachment(0, XANAttachment::kStretch, {slider});
  }
  hex_ = new (std::nothrow) XANDlgEditor(this, "Hex", 0);
  if (hex_) {
    hex_->SetVisibleTextWidth(9);
    AddAnalyseNotificationCB(hex_, hex_->GetEditModifyNotification(), &XANColorEditor::OnHex,
                             XANClientDataFromInt(0));
    SetHorizontalAttachment(4, 1, {hex_});
    SetVerticalAttachment(0, 1, {hex_});
  }
  mark_ = new (std::nothrow) XANDlgLabel(this, "HexMark", 0);
  if (mark_) {
    mark_->SetTitle(XANUnicodeString(kHexHint));
    mark_->SetVisibility(4);
    SetHorizontalAttachment(5, 1, {mark_});
    SetVerticalAttachment(0, 1, {mark_});
  }
  // The editor holds a reference to this image and gives it up in the destructor, unlike the child
  // widgets, which the dialog tree destroys.
  swatch_ = XANPixelImage::Create(kSwatchSide, kSwatchSide, XANPixelImage::kRGBA);
  ShowHex();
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
  hex_ = nullptr;
  mark_ = nullptr;
}

void XANColorEditor::SetSelectedColor(int red, int green, int blue) {
  SetSelectedColor(red, green, blue, 255);
}

void XANColorEditor::SetSelectedColor(int red, int green, int blue, int alpha) {
  const int values[4] = {red, green, blue, alpha};
  for (int i = 0; i < 4; ++i) {
    // An input of 300 becomes 255 and -5 becomes 0, which keeps each channel within ShowHex's two
    // digits and Paint's byte arithmetic.
    rgba_[i] = std::clamp(values[i], 0, 255);
    if (sliders_[i]) {
      sliders_[i]->SetCurrentValue(static_cast<float>(rgba_[i]), 1);
    }
  }
  ShowEntryError(false);
  ShowHex();
  Paint();
  Changed(XANChange::Value);
}

// Derives hue in degrees, 0 to 359, and saturation and value, 0 to 255, from the stored colour.
// For 255, 127, 0 the spread is 255, so saturation is 255 and hue is 60 * 127 / 255 = 29.9,
// rounded to 30.
void XANColorEditor::GetIntPreviewColor(int& red, int& green, int& blue, int& hue, int& saturation,
                                        int& value) const {
  red = rgba_[0];
  green = rgba_[1];
  blue = rgba_[2];
  const int maximum = std::max({red, green, blue});
  const int minimum = std::min({red, green, blue});
  const int delta = maximum - minimum;
  value = maximum;
  // Black has a maximum of 0 and would divide by zero, so its saturation is set to 0.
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
  // Red's formula goes negative when blue exceeds green: 255, 0, 127 gives -29.9, which rounds to
  // -30 and becomes 330.
  if (rounded < 0) {
    rounded += 360;
  }
  hue = rounded;
}

// Accepts six or eight hex digits, with or without '#' and surrounding blanks. "#FF8000" gives
// 255, 128, 0 and alpha 255. The outputs are written only after the last digit has passed, so on
// false the caller's values stand.
bool XANColorEditor::ParseHex(const char* text, int& red, int& green, int& blue, int& alpha) {
  if (!text) return false;
  std::string s(text);
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  s = s.substr(first, s.find_last_not_of(" \t") - first + 1);
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 && s.size() != 8) return false;
  int v[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < s.size(); i += 2) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    v[i / 2] = hi * 16 + lo;
  }
  red = v[0];
  green = v[1];
  blue = v[2];
  alpha = v[3];
  return true;
}

void XANColorEditor::OnSlider(XANCommand* sender, XANNotification*, XANClientData clientData) {
  const long i = XANClientDataToInt(clientData);
  // The client data is the channel index registered in the constructor; the sender must be that
  // channel's slider, or the event changes nothing.
  if (i < 0 || i > 3 || !sliders_[i] || sender != sliders_[i]) {
    return;
  }
  rgba_[i] = std::clamp(static_cast<int>(std::lround(sliders_[i]->GetCurrentValue())), 0, 255);
  ShowEntryError(false);
  ShowHex();
  Paint();
  Changed(XANChange::Value);
}

void XANColorEditor::OnHex(XANCommand* sender, XANNotification*, XANClientData) {
  if (!hex_ || sender != hex_) {
    return;
  }
  const std::string typed = hex_->GetText().Std();
  int r = 0, g = 0, b = 0, a = 255;
  if (!ParseHex(typed.c_str(), r, g, b, a)) {
    ShowEntryError(true);  // the colour stays; the field keeps what was typed
    return;
  }
  // This also rewrites the field in the standard form: a typed "ff8000" comes back as "#FF8000".
  SetSelectedColor(r, g, b, a);
}

void XANColorEditor::ShowEntryError(bool error) {
  entryError_ = error;
  if (mark_) {
    mark_->SetVisibility(error ? 2 : 4);
  }
}

void XANColorEditor::ShowHex() {
  if (!hex_) {
    return;
  }
  char text[16];
  // An opaque colour is shown without alpha; ParseHex fills in 255 for six digits, so both forms
  // read back as the same colour.
  if (rgba_[3] == 255) {
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgba_[0], rgba_[1], rgba_[2]);
  } else {
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", rgba_[0], rgba_[1], rgba_[2], rgba_[3]);
  }
  hex_->SetText(XANUnicodeString(text));
}

void XANColorEditor::Paint() {
  if (!swatch_) {
    return;
  }
  unsigned char* p = swatch_->GetPixelsToModify();
  if (!p) {
    return;
  }
  const int a = rgba_[3];
  for (int y = 0; y < swatch_->GetHeight(); ++y) {
    for (int x = 0; x < swatch_->GetWidth(); ++x, p += 4) {
      // Pixel (8, 0) lies in square 1 + 0, an odd sum, and is dark; (8, 8) sums to 2 and is light.
      const int ground =
          ((x / kCheckerSquare + y / kCheckerSquare) % 2) ? kCheckerDark : kCheckerLight;
      for (int c = 0; c < 3; ++c) {
        // Adding 127 before dividing rounds to nearest: channel 0 at alpha 128 over ground 204 is
        // 25908 / 255 = 101.6, stored as 102 instead of 101.
        p[c] = static_cast<unsigned char>((rgba_[c] * a + ground * (255 - a) + 127) / 255);
      }
      // The transparency is already blended into the colour bytes, so the swatch pixel itself is
      // stored opaque.
      p[3] = 255;
    }
  }
  Changed(XANChange::Framebuffer);
}
