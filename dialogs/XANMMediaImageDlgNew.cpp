/*
 * Asks for a width and a height, either from a list of square presets or from two spinners. The
 * constructor picks one of two layouts by a style bit, and SizeChoice then decides where
 * GetImageSize takes its answer: a preset index reads the side from a table, 0 reads the spinners.
 * Choosing a combo line updates SizeChoice and switches the spinners on or off to match. Closing
 * passes the window-close notification on before the delayed destruction, so the size can still be
 * read at that moment.
 */
#include "dialogs/XANMMediaImageDlgNew.h"

#include <climits>
#include <cmath>

#include "platform/toolkit/XANDlgCombo.h"
#include "platform/toolkit/XANDlgLabel.h"
#include "platform/toolkit/XANDlgSpinner.h"

XAN_IMPLEMENT_CLASS(XANMMediaImageDlgNew, XANBaseUnknown, "FolioBench")

namespace {

constexpr std::uint32_t kIconStyle = 0x800;
constexpr unsigned long long kDialogStyle = 0x40600;

// The combo's lines; the index is the SizeChoice value, 0 leaves the size to the spinners.
constexpr int kPresetCount = 9;
// Runs parallel to kPresetSides: a line and its side share an index, so an insertion or a
// reordering has to be made in both tables and in kPresetCount.
const char* const kPresetLines[kPresetCount] = {"Custom",
                                                "16 x 16 - Small",
                                                "22 x 22 - Normal ZW",
                                                "24 x 24",
                                                "32 x 32 - Standard",
                                                "48 x 48 - Large",
                                                "64 x 64 - Very Large",
                                                "128 x 128",
                                                "256 x 256"};
const int kPresetSides[kPresetCount] = {0, 16, 22, 24, 32, 48, 64, 128, 256};

// A spinner's value as a size: its whole part, kept within what an int holds and never
// negative, so an out-of-range value cannot overflow the conversion.
int SpinnerToSize(const XANDlgSpinner* spinner) {
  const double value = spinner->GetCurrentValue();
  // Written as a negated comparison because a comparison with NaN is false, which sends NaN down
  // this branch together with zero and negative numbers.
  if (!(value > 0.0)) {
    return 0;  // also a value that is not a number
  }
  // Converting a double beyond the int range is undefined in C++, so the limit is tested before
  // the cast.
  if (value >= static_cast<double>(INT_MAX)) {
    return INT_MAX;
  }
  return static_cast<int>(value);  // truncation toward zero
}

}  // namespace

XANMMediaImageDlgNew::XANMMediaImageDlgNew(XANDialog* parent, std::uint32_t style, int width,
                                           int height)
    : XANDlgDialog(parent, "New", kDialogStyle), style_(style), width_(width), height_(height) {
  if (style_ & kIconStyle) {
    BuildIconControls();
  } else {
    BuildImageControls();
  }
  // OK and the close box share one handler, so GetImageSize gives the same kind of answer after
  // either of them.
  AddAnalyseNotificationCB(this, GetDiaOKNotification(), &XANMMediaImageDlgNew::OnClose, nullptr);
  AddAnalyseNotificationCB(this, GetWindCloseNotification(), &XANMMediaImageDlgNew::OnClose,
                           nullptr);
}

XANMMediaImageDlgNew::~XANMMediaImageDlgNew() {
  // The dialog tree destroys the controls.
  sizeLabel_ = nullptr;
  sizeCombo_ = nullptr;
  widthLabel_ = nullptr;
  widthSpinner_ = nullptr;
  heightLabel_ = nullptr;
  heightSpinner_ = nullptr;
}

XANDlgSpinner* XANMMediaImageDlgNew::BuildSpinner(const char* labelId, const char* labelText,
                                                  XANDlgLabel*& label, const char* spinnerId,
                                                  double maximum, int steps, int value) {
  label = new (std::nothrow) XANDlgLabel(this, labelId, 0);
  if (label) {
    label->SetTitle(labelText);
  }
  XANDlgSpinner* spinner = new (std::nothrow) XANDlgSpinner(this, spinnerId, kBorder);
  if (spinner) {
    // The range is set before the value. For icons, 1 to 256 in 255 steps moves one pixel at a
    // time.
    spinner->SetRange(1, maximum, steps, 1);
    spinner->SetFormat("%.0f");
    spinner->SetCurrentValue(static_cast<float>(value), 1);
  }
  return spinner;
}

void XANMMediaImageDlgNew::BuildIconControls() {
  SetTitle("New Icon");

  // Looks for a preset matching the given size on both sides: 32 by 32 gives index 4, while 32 by
  // 24 matches none and stays at 0, custom. The loop starts at 1 because entry 0 has no size of
  // its own.
  SizeChoice = 0;
  for (int i = 1; i < kPresetCount; ++i) {
    if (width_ == kPresetSides[i] && height_ == kPresetSides[i]) {
      SizeChoice = i;
    }
  }

  sizeLabel_ = new (std::nothrow) XANDlgLabel(this, "Size", 0);
  if (sizeLabel_) {
    sizeLabel_->SetTitle("Size : ");
  }
  sizeCombo_ = new (std::nothrow) XANDlgCombo(this, "Combo", kBorder);
  if (sizeCombo_) {
    for (const char* line : kPresetLines) {
      sizeCombo_->SetLine(line, -1, 0x40);
    }
    // The starting line is selected before the callback is registered, so this selection does not
    // run OnComboSelect.
    sizeCombo_->SetSelect(SizeChoice, 1);
    AddAnalyseNotificationCB(sizeCombo_, sizeCombo_->GetComboSelectNotification(),
                             &XANMMediaImageDlgNew::OnComboSelect, nullptr);
  }

  widthSpinner_ = BuildSpinner("Width", "Width : ", widthLabel_, "WidthEdit", 256, 255, width_);
  heightSpinner_ =
      BuildSpinner("Height", "Height : ", heightLabel_, "HeightEdit", 256, 255, height_);

  // The spinners start enabled for a custom size alone, the same rule OnComboSelect applies later.
  const int sensitivity = SizeChoice == 0 ? kEnabled : kDisabled;
  if (widthSpinner_) {
    widthSpinner_->SetSensitivity(sensitivity);
  }
  if (heightSpinner_) {
    heightSpinner_->SetSensitivity(sensitivity);
  }

  // Two columns, labels left and fields right; rows Size, Width, Height.
  SetHorizontalAttachment(0, XANAttachment::kStretch, {sizeLabel_, sizeCombo_});
  SetHorizontalAttachment(2, XANAttachment::kStretch, {widthLabel_, widthSpinner_});
  SetHorizontalAttachment(4, XANAttachment::kStretch, {heightLabel_, heightSpinner_});
  SetVerticalAttachment(0, XANAttachment::kSit, {sizeLabel_, widthLabel_, heightLabel_});
  SetVerticalAttachment(2, XANAttachment::kSit, {sizeCombo_, widthSpinner_, heightSpinner_});
}

// Builds no combo, so SizeChoice keeps its initial 0 and GetImageSize takes the spinner path.
void XANMMediaImageDlgNew::BuildImageControls() {
  SetTitle("New Image");
  widthSpinner_ = BuildSpinner("Width", "Width : ", widthLabel_, "WidthEdit", 2000, 200, width_);
  heightSpinner_ =
      BuildSpinner("Height", "Height : ", heightLabel_, "HeightEdit", 2000, 200, height_);

  SetHorizontalAttachment(2, XANAttachment::kStretch, {widthLabel_, widthSpinner_});
  SetHorizontalAttachment(4, XANAttachment::kStretch, {heightLabel_, heightSpinner_});
  SetVerticalAttachment(0, XANAttachment::kSit, {widthLabel_, heightLabel_});
  SetVerticalAttachment(2, XANAttachment::kSit, {widthSpinner_, heightSpinner_});
}

void XANMMediaImageDlgNew::GetImageSize(int& width, int& height) const {
  // The bounds check also protects the table lookup, since SizeChoice is public and is otherwise
  // set from whatever the combo returns.
  if (SizeChoice >= 1 && SizeChoice < kPresetCount) {
    width = kPresetSides[SizeChoice];
    height = kPresetSides[SizeChoice];
    return;
  }
  // Each side falls back on its own: if one spinner could not be allocated, its constructor value
  // is used while the other side still comes from its spinner.
  width = widthSpinner_ ? SpinnerToSize(widthSpinner_) : width_;
  height = heightSpinner_ ? SpinnerToSize(heightSpinner_) : height_;
}

int XANMMediaImageDlgNew::GetImageFormat() const { return format_; }

void XANMMediaImageDlgNew::OnComboSelect(XANCommand*, XANNotification*, XANClientData) {
  if (sizeCombo_) {
    // Stored before the sensitivity is worked out below, which depends on the new choice.
    SizeChoice = sizeCombo_->GetSelect();
  }
  // A preset leaves the spinners showing what they showed; they only stop counting.
  const int sensitivity = SizeChoice == 0 ? kEnabled : kDisabled;
  if (widthSpinner_) {
    widthSpinner_->SetSensitivity(sensitivity);
  }
  if (heightSpinner_) {
    heightSpinner_->SetSensitivity(sensitivity);
  }
}

// OK and the close box end the dialog alike: the owner hears the window close (this dialog no
// longer handles it, so it travels up) and can still read the size during that delivery.
void XANMMediaImageDlgNew::OnClose(XANCommand*, XANNotification*, XANClientData) {
  // The dialog's own callback must go first, or the notification sent on the next line would come
  // back into this handler.
  RemoveAnalyseNotificationCB(this, GetWindCloseNotification());
  SendNotification(this, GetWindCloseNotification());
  // Destruction is delayed because the code is still running inside a callback of this very
  // object.
  RequestDelayedDestruction();
}
