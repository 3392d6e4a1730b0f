/*
 * Asks for a new size, a proportion rule and a resampling method. The size given at construction
 * is kept unchanged as the reference ratio, and an edit of one spinner recomputes the other from
 * it while proportions are kept. Values read from a spinner, or computed for one, pass through
 * Side, so what GetSize reports stays in range. Cancel and the close box request destruction here;
 * OK has no handler in this class, so its listener reads the getters and ends the dialog.
 */
#include "dialogs/XANMMediaImageDlgResize.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/toolkit/XANDlgFrame.h"
#include "platform/toolkit/XANDlgLabel.h"
#include "platform/toolkit/XANDlgRadioButton.h"
#include "platform/toolkit/XANDlgSpinner.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgResize, XANBaseUnknown, "FolioBench")

namespace {

constexpr unsigned long long kDialogStyle = 0x2000600;  // OK and Cancel
constexpr unsigned long kSelected = XANDlgRadioButton::kSelected;

// A spinner's value as a side: rounded and held within 1 .. kMaxSide (also a value that is
// not a number).
int Side(double value) {
  // The negated test also catches NaN, for which a plain comparison would be false. Between the
  // limits the value is rounded to the nearest whole number, halves upward: 12.4 gives 12 and 12.5
  // gives 13.
  if (!(value >= 1.0)) return 1;
  if (value >= XANMMediaImageDlgResize::kMaxSide) return XANMMediaImageDlgResize::kMaxSide;
  return static_cast<int>(std::lround(value));
}

}  // namespace

XANMMediaImageDlgResize::XANMMediaImageDlgResize(XANDialog* parent, int width, int height)
    : XANDlgDialog(parent, "ResizeDlg", kDialogStyle),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)) {
  SetTitle("Resize");
  // Only the displayed value is limited to kMaxSide. A picture of 4000 by 1000 shows 2000 and
  // 1000, while width_ stays 4000 and the ratio used later remains 4 to 1.
  widthSpinner_ = BuildSpinner("Width", "Width : ", widthLabel_, "WidthEdit", Side(width_));
  heightSpinner_ = BuildSpinner("Height", "Height : ", heightLabel_, "HeightEdit", Side(height_));
  if (widthSpinner_) {
    AddAnalyseNotificationCB(widthSpinner_, widthSpinner_->GetSpinnerModifyNotification(),
                             &XANMMediaImageDlgResize::OnWidth, nullptr);
  }
  if (heightSpinner_) {
    AddAnalyseNotificationCB(heightSpinner_, heightSpinner_->GetSpinnerModifyNotification(),
                             &XANMMediaImageDlgResize::OnHeight, nullptr);
  }
  // The radio buttons are children of their frame rather than of the dialog, so the two choices
  // sit in separate frames.
  proportions_ = new (std::nothrow) XANDlgFrame(this, "Proportions", kBorder);
  keep_ = BuildRadio(proportions_, "Keep", "Keep proportions", true);
  free_ = BuildRadio(proportions_, "Free", "Free", false);
  if (proportions_) proportions_->SetHorizontalAttachment(0, XANAttachment::kSit, {keep_, free_});
  method_ = new (std::nothrow) XANDlgFrame(this, "Method", kBorder);
  nearest_ = BuildRadio(method_, "Nearest", "Nearest neighbour (pixel art)", true);
  average_ = BuildRadio(method_, "Average", "Area averaging (photos)", false);
  if (method_) method_->SetVerticalAttachment(0, XANAttachment::kSit, {nearest_, average_});

  SetHorizontalAttachment(0, XANAttachment::kStretch, {widthLabel_, widthSpinner_});
  SetHorizontalAttachment(2, XANAttachment::kStretch, {heightLabel_, heightSpinner_});
  SetHorizontalAttachment(4, XANAttachment::kSit, {proportions_});
  SetHorizontalAttachment(6, XANAttachment::kSit, {method_});
  SetVerticalAttachment(0, XANAttachment::kSit, {widthLabel_, heightLabel_, proportions_, method_});
  SetVerticalAttachment(2, XANAttachment::kSit, {widthSpinner_, heightSpinner_});

  AddAnalyseNotificationCB(this, GetDiaCANCELNotification(), &XANMMediaImageDlgResize::OnEnd,
                           nullptr);
  AddAnalyseNotificationCB(this, GetWindCloseNotification(), &XANMMediaImageDlgResize::OnEnd,
                           nullptr);
}

XANMMediaImageDlgResize::~XANMMediaImageDlgResize() {
  // The dialog tree destroys the controls.
  widthLabel_ = nullptr;
  widthSpinner_ = nullptr;
  heightLabel_ = nullptr;
  heightSpinner_ = nullptr;
  proportions_ = method_ = nullptr;
  keep_ = free_ = nearest_ = average_ = nullptr;
}

XANDlgSpinner* XANMMediaImageDlgResize::BuildSpinner(const char* labelId, const char* labelText,
                                                     XANDlgLabel*& label, const char* spinnerId,
                                                     int value) {
  label = new (std::nothrow) XANDlgLabel(this, labelId, 0);
  if (label) label->SetTitle(labelText);
  XANDlgSpinner* spinner = new (std::nothrow) XANDlgSpinner(this, spinnerId, kBorder);
  if (spinner) {
    // From 1 to kMaxSide in kMaxSide - 1 steps is one pixel a step.
    spinner->SetRange(1, kMaxSide, kMaxSide - 1, 1);
    spinner->SetFormat("%.0f");
    spinner->SetCurrentValue(value, 1);
  }
  return spinner;
}

XANDlgRadioButton* XANMMediaImageDlgResize::BuildRadio(XANDlgFrame* frame, const char* identifier,
                                                       const char* title, bool selected) {
  // A frame or button that could not be allocated yields null. GetMode and KeepsProportions accept
  // that and answer with the default choice.
  if (!frame) return nullptr;
  XANDlgRadioButton* radio = new (std::nothrow) XANDlgRadioButton(frame, identifier, 0);
  if (!radio) return nullptr;
  radio->SetTitle(title);
  radio->SetState(selected ? kSelected : 0);
  return radio;
}

void XANMMediaImageDlgResize::GetSize(int& width, int& height) const {
  width = widthSpinner_ ? Side(widthSpinner_->GetCurrentValue()) : Side(width_);
  height = heightSpinner_ ? Side(heightSpinner_->GetCurrentValue()) : Side(height_);
}

int XANMMediaImageDlgResize::GetMode() const {
  // Answers 2, nearest neighbour, unless the averaging button exists and is selected.
  return average_ && average_->GetState() == kSelected ? 1 : 2;
}

bool XANMMediaImageDlgResize::KeepsProportions() const {
  // Tests the Free button rather than Keep, so a missing button counts as keeping the proportions.
  return !free_ || free_->GetState() != kSelected;
}

// With the proportions kept, a new width sets the height and a new height the width, each
// rounded and held within the range (the other side then may not follow exactly).
void XANMMediaImageDlgResize::OnWidth(XANCommand*, XANNotification*, XANClientData) {
  if (!KeepsProportions() || !widthSpinner_ || !heightSpinner_) return;
  const double w = Side(widthSpinner_->GetCurrentValue());
  // Uses the picture's opening size, not the other spinner, so rounding does not build up. With
  // 640 by 480, a width of 3 gives 2.25, hence 2, and going back to 640 gives 480 again. With 100
  // by 400, a width of 1000 would need 4000 and is held at 2000. The product is a double, so it
  // cannot overflow an int.
  heightSpinner_->SetCurrentValue(Side(w * height_ / width_), 1);
}

void XANMMediaImageDlgResize::OnHeight(XANCommand*, XANNotification*, XANClientData) {
  if (!KeepsProportions() || !widthSpinner_ || !heightSpinner_) return;
  const double h = Side(heightSpinner_->GetCurrentValue());
  widthSpinner_->SetCurrentValue(Side(h * width_ / height_), 1);
}

void XANMMediaImageDlgResize::OnEnd(XANCommand*, XANNotification*, XANClientData) {
  // Delayed because this runs inside one of the dialog's own callbacks.
  RequestDelayedDestruction();
}
