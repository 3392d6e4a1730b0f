// The new image dialog as its user and its owner see it: presets, spinners, the size it
// reports and how it ends.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "dialogs/XANMMediaImageDlgNew.h"
#include "platform/base/XANFaultInjector.h"
#include "platform/toolkit/XANDlgCombo.h"
#include "platform/toolkit/XANDlgSpinner.h"
#include "tests/support/ToolkitFixture.h"

namespace {

// The style given to the constructor picks the variant: with this one the dialog is titled New
// Icon and has a size combo above its spinners, with kImageStyle it is titled New Image and has
// the spinners alone.
constexpr unsigned long kIconStyle = 0x800;
constexpr unsigned long kImageStyle = 0x400;

// Opens the dialog on a host window and keeps what the host heard when it closed. A test calls
// Open, drives the controls by their path under Host/New, calls Confirm and then reads the closed
// values, because the dialog itself is gone once Confirm returns.
class NewDialogTest : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    host = MakeWindow("Host");
    ASSERT_NE(host, nullptr);
    // The owner reads the size while the window-close notification reaches it, as the editor
    // does; it must hear nothing else of the dialog.
    host->AddCallback(
        nullptr, "WindClose",
        [this](XANCommand* sender, XANNotification*, XANClientData) {
          // A failing ASSERT in this lambda leaves the callback but not the test. As the count
          // rises only after the cast has succeeded, a wrong sender also shows as a missing close.
          auto* dialog = dynamic_cast<XANMMediaImageDlgNew*>(sender);
          ASSERT_NE(dialog, nullptr);
          ++closes;
          dialog->GetImageSize(closedWidth, closedHeight);
          closedFormat = dialog->GetImageFormat();
        },
        nullptr);
    host->AddCallback(
        nullptr, "DiaOK", [this](XANCommand*, XANNotification*, XANClientData) { ++oks; }, nullptr);
  }
  // Returns null when the dialog cannot be allocated, which the allocation sweep relies on. End
  // the previous dialog before opening another: the lookups go by the path Host/New, and the
  // dialog member holds just the latest one.
  XANMMediaImageDlgNew* Open(unsigned long style, int width, int height) {
    XANEventScope scope;
    dialog = new (std::nothrow) XANMMediaImageDlgNew(host, style, width, height);
    if (dialog) {
      dialog->SetVisibility(XANDialog::kShown);
    }
    return dialog;
  }
  XANDlgSpinner* Spinner(const char* id) {
    return Driver().FindAs<XANDlgSpinner>((std::string("Host/New/") + id).c_str());
  }
  std::string Shown(const char* id) {
    XANDlgSpinner* s = Spinner(id);
    // The marker text lets a missing spinner fail as a readable comparison instead of a null
    // dereference.
    return s ? s->GetDisplayText() : "<missing>";
  }
  bool Confirm() { return Driver().PressOK("Host/New"); }

  XANDlgDialog* host = nullptr;
  // Keeps its old address after the dialog has ended, so do not dereference it between Confirm and
  // the next Open.
  XANMMediaImageDlgNew* dialog = nullptr;
  // These add up over all dialogs of one test, so a loop that checks them must reset them for each
  // round.
  int closes = 0, oks = 0;
  // Start at -1, which no test expects, so a close that was never heard fails in the first round.
  // They are not reset afterwards: a later round without a close would still see the values of the
  // round before.
  int closedWidth = -1, closedHeight = -1, closedFormat = -1;
};

TEST_F(NewDialogTest, IconVariantPreselectsFromThePresetSize) {
  struct Case {
    int width, height;
    int choice;
    const char* line;
    int sensitivity;
    const char* shownWidth;
    const char* shownHeight;
    int resultWidth, resultHeight;
  };
  // The 300 x 300 case shows that the choice is made from the size as given: the spinners cut it
  // to 256, yet the line stays Custom and does not become the 256 x 256 preset.
  const Case cases[] = {
      {48, 48, 5, "48 x 48 - Large", 16, "48", "48", 48, 48},
      {16, 16, 1, "16 x 16 - Small", 16, "16", "16", 16, 16},
      {22, 22, 2, "22 x 22 - Normal ZW", 16, "22", "22", 22, 22},
      {24, 24, 3, "24 x 24", 16, "24", "24", 24, 24},
      {32, 32, 4, "32 x 32 - Standard", 16, "32", "32", 32, 32},
      {64, 64, 6, "64 x 64 - Very Large", 16, "64", "64", 64, 64},
      {128, 128, 7, "128 x 128", 16, "128", "128", 128, 128},
      {256, 256, 8, "256 x 256", 16, "256", "256", 256, 256},
      {20, 30, 0, "Custom", 8, "20", "30", 20, 30},
      {16, 32, 0, "Custom", 8, "16", "32", 16, 32},        // both sides must match a preset
      {300, 300, 0, "Custom", 8, "256", "256", 256, 256},  // the icon spinners end at 256
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    closes = 0;
    ASSERT_NE(Open(kIconStyle, c.width, c.height), nullptr);
    EXPECT_EQ(dialog->GetTitle().Std(), "New Icon");
    EXPECT_EQ(dialog->SizeChoice, c.choice);
    auto* combo = Driver().FindAs<XANDlgCombo>("Host/New/Combo");
    ASSERT_NE(combo, nullptr);
    // Custom at index 0 and the eight presets after it, so a choice is also the index of its line.
    ASSERT_EQ(combo->GetLineCount(), 9);
    EXPECT_EQ(combo->GetLine(combo->GetSelect()).Std(), c.line);
    EXPECT_EQ(Spinner("WidthEdit")->GetSensitivity(), c.sensitivity);
    EXPECT_EQ(Spinner("HeightEdit")->GetSensitivity(), c.sensitivity);
    EXPECT_EQ(Shown("WidthEdit"), c.shownWidth);
    EXPECT_EQ(Shown("HeightEdit"), c.shownHeight);
    // A disabled spinner is out of the user's reach.
    EXPECT_EQ(Driver().SetSpinnerValue("Host/New/WidthEdit", 99), c.sensitivity == 8);
    // Where the spinner is enabled, the attempt above has really typed 99, so the width has to be
    // put back before OK. For 20 x 30 it goes from 20 to 99 and back to 20.
    if (c.sensitivity == 8) {
      ASSERT_TRUE(Driver().SetSpinnerValue("Host/New/WidthEdit", c.resultWidth));
    }
    ASSERT_TRUE(Confirm());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(closedWidth, c.resultWidth);
    EXPECT_EQ(closedHeight, c.resultHeight);
    EXPECT_EQ(closedFormat, 2);
  }
}

TEST_F(NewDialogTest, ChoosingLinesSwitchesBetweenPresetAndSpinners) {
  struct Case {
    const char* name;
    std::vector<int> lines;  // chosen in order after typing 100 into the width
    int sensitivity;
    int width, height;
  };
  const Case cases[] = {
      {"a preset wins over the typed value", {4}, 16, 32, 32},
      {"Custom again gives the spinners' values", {4, 0}, 8, 100, 30},
      {"the last preset counts", {1, 6}, 16, 64, 64},
      {"the largest icon", {8}, 16, 256, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(Open(kIconStyle, 20, 30), nullptr);
    // Has to come before the lines are chosen, since a preset disables the spinner. 20 x 30
    // matches no preset, so the dialog opens with the spinners enabled.
    ASSERT_TRUE(Driver().SetSpinnerValue("Host/New/WidthEdit", 100));
    for (int line : c.lines) {
      ASSERT_TRUE(Driver().SelectComboLine("Host/New/Combo", line));
    }
    EXPECT_EQ(Spinner("WidthEdit")->GetSensitivity(), c.sensitivity);
    EXPECT_EQ(Spinner("HeightEdit")->GetSensitivity(), c.sensitivity);
    // A preset does not touch what the spinners show.
    EXPECT_EQ(Shown("WidthEdit"), "100");
    EXPECT_EQ(Shown("HeightEdit"), "30");
    ASSERT_TRUE(Confirm());
    EXPECT_EQ(closedWidth, c.width);
    EXPECT_EQ(closedHeight, c.height);
  }
}

// The fraction is cut off, not rounded: 12.7 gives 12 and 40.99 gives 40, in both variants.
TEST_F(NewDialogTest, SpinnerValuesGiveTheirWholePart) {
  for (unsigned long style : {kIconStyle, kImageStyle}) {
    SCOPED_TRACE(style);
    ASSERT_NE(Open(style, 20, 30), nullptr);
    ASSERT_TRUE(Driver().SetSpinnerValue("Host/New/WidthEdit", 12.7));
    ASSERT_TRUE(Driver().SetSpinnerValue("Host/New/HeightEdit", 40.99));
    ASSERT_TRUE(Confirm());
    EXPECT_EQ(closedWidth, 12);
    EXPECT_EQ(closedHeight, 40);
  }
}

TEST_F(NewDialogTest, ImageVariantHasOnlySpinnersFrom1To2000) {
  ASSERT_NE(Open(kImageStyle, 640, 480), nullptr);
  EXPECT_EQ(dialog->GetTitle().Std(), "New Image");
  EXPECT_EQ(Driver().Find("Host/New/Combo"), nullptr);
  EXPECT_EQ(dialog->GetSizeCombo(), nullptr);
  EXPECT_EQ(Spinner("WidthEdit")->GetSensitivity(), XANDialog::kEnabled);
  EXPECT_EQ(Shown("WidthEdit"), "640");
  EXPECT_EQ(Shown("HeightEdit"), "480");
  struct Case {
    double typedWidth, typedHeight;
    int width, height;
  };
  // Values outside the range move to its nearest end: 2500 becomes 2000 and 0 becomes 1. The ends
  // themselves and the values between them pass unchanged.
  const Case cases[] = {{2000, 1, 2000, 1}, {2500, 0, 2000, 1}, {1999, 1000, 1999, 1000}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Driver().SetSpinnerValue("Host/New/WidthEdit", c.typedWidth));
    ASSERT_TRUE(Driver().SetSpinnerValue("Host/New/HeightEdit", c.typedHeight));
    // Zero lies outside the range of 1 to 2000, so an output that was never written would be
    // noticed.
    int w = 0, h = 0;
    dialog->GetImageSize(w, h);
    EXPECT_EQ(w, c.width) << c.typedWidth;
    EXPECT_EQ(h, c.height) << c.typedHeight;
  }
  // Also a preset size that matches an icon preset: the image variant has no presets.
  ASSERT_TRUE(Confirm());
  ASSERT_NE(Open(kImageStyle, 48, 48), nullptr);
  EXPECT_EQ(dialog->SizeChoice, 0);
  // A value beyond the icon limit of 256. Had 48 x 48 been taken as a preset, the result would be
  // 48 x 48 instead of 1500 x 48.
  ASSERT_TRUE(Driver().SetSpinnerValue("Host/New/WidthEdit", 1500));
  ASSERT_TRUE(Confirm());
  EXPECT_EQ(closedWidth, 1500);
  EXPECT_EQ(closedHeight, 48);
}

TEST_F(NewDialogTest, OkAndCloseBoxEachSendOneCloseUpAndEndTheDialogAfterTheEvent) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "OK");
    closes = oks = 0;
    ASSERT_NE(Open(kIconStyle, 20, 30), nullptr);
    ASSERT_TRUE(Driver().SelectComboLine("Host/New/Combo", 5));
    XANMMediaImageDlgNew* opened = dialog;
    bool aliveWhileHeard = false;
    XANCallbackId probe = host->AddCallback(
        opened, "WindClose",
        [&](XANCommand*, XANNotification*, XANClientData) {
          aliveWhileHeard = XANCommand::IsAlive(opened);
        },
        nullptr);
    // The probe is registered last on the host: the host's first callback keeps the count.
    ASSERT_TRUE(closeBox ? Driver().CloseWindow("Host/New") : Confirm());
    EXPECT_EQ(closes, 1);
    // Even when the dialog ends through OK, the host gets no DiaOK, just the one close.
    EXPECT_EQ(oks, 0);
    EXPECT_TRUE(aliveWhileHeard);
    EXPECT_EQ(closedWidth, 48);
    EXPECT_EQ(closedHeight, 48);
    EXPECT_FALSE(XANCommand::IsAlive(opened));
    EXPECT_EQ(Driver().Find("Host/New"), nullptr);
    // The probe holds references to this round's locals, so it must be gone before they go out of
    // scope.
    host->RemoveCallback(probe);
  }
}

TEST_F(NewDialogTest, HugeSpinnerValuesDoNotOverflow) {
  // The toolkit keeps typed values within the range...
  ASSERT_NE(Open(kImageStyle, 20, 30), nullptr);
  ASSERT_TRUE(Driver().SetSpinnerValue("Host/New/WidthEdit", 1e12));
  int w = 0, h = 0;
  dialog->GetImageSize(w, h);
  EXPECT_EQ(w, 2000);
  // ...and the conversion holds even for a spinner whose range goes beyond an int.
  XANDlgSpinner* width = dialog->GetWidthSpinner();
  XANDlgSpinner* height = dialog->GetHeightSpinner();
  ASSERT_TRUE(width && height);
  struct Case {
    double value;
    int size;
  };
  // Converting a double outside the range of int is undefined in C++, so the dialog has to limit
  // the value first. Too large gives INT_MAX and negative gives 0; 2147483647.9 sits right at the
  // edge, with INT_MAX as its whole part.
  const Case cases[] = {{1e12, INT_MAX}, {-1e12, 0}, {2147483647.9, INT_MAX}, {-0.5, 0}};
  // The wider range must be set first, or the spinner would hold the test values back before the
  // conversion saw them.
  width->SetRange(-1e13, 1e13, 100, 1);
  height->SetRange(-1e13, 1e13, 100, 1);
  for (const Case& c : cases) {
    width->SetCurrentValue(c.value, 1);
    height->SetCurrentValue(c.value, 1);
    dialog->GetImageSize(w, h);
    EXPECT_EQ(w, c.size) << c.value;
    EXPECT_EQ(h, c.size) << c.value;
  }
}

TEST_F(NewDialogTest, LaysOutLabelsLeftAndFieldsRight) {
  struct Case {
    unsigned long style;
    const char* id;
    int row, column;
    const char* text;
  };
  // Labels sit in column 0 and fields in column 2. The image variant keeps rows 2 and 4 although
  // it has nothing in row 0. Cases of one style stand together so that they share one dialog.
  const Case cases[] = {
      {kIconStyle, "Size", 0, 0, "Size : "},      {kIconStyle, "Combo", 0, 2, nullptr},
      {kIconStyle, "Width", 2, 0, "Width : "},    {kIconStyle, "WidthEdit", 2, 2, nullptr},
      {kIconStyle, "Height", 4, 0, "Height : "},  {kIconStyle, "HeightEdit", 4, 2, nullptr},
      {kImageStyle, "Width", 2, 0, "Width : "},   {kImageStyle, "WidthEdit", 2, 2, nullptr},
      {kImageStyle, "Height", 4, 0, "Height : "}, {kImageStyle, "HeightEdit", 4, 2, nullptr},
  };
  // Matches neither style, so the first case opens a dialog.
  unsigned long openStyle = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    if (c.style != openStyle) {
      if (dialog) {
        ASSERT_TRUE(Confirm());
      }
      ASSERT_NE(Open(c.style, 20, 30), nullptr);
      openStyle = c.style;
    }
    XANDialog* child = Driver().Find((std::string("Host/New/") + c.id).c_str());
    ASSERT_NE(child, nullptr);
    int line = -1, kind = 0;
    ASSERT_TRUE(dialog->GetRow(child, line, kind));
    EXPECT_EQ(line, c.row);
    ASSERT_TRUE(dialog->GetColumn(child, line, kind));
    EXPECT_EQ(line, c.column);
    if (c.text) {
      EXPECT_EQ(child->GetTitle().Std(), c.text);
    }
  }
}

TEST_F(NewDialogTest, EveryFailedAllocationIsSkippedSafely) {
  // A missing spinner falls back on the size given to the constructor; a missing combo keeps
  // the preselected line.
  for (unsigned long style : {kIconStyle, kImageStyle}) {
    SCOPED_TRACE(style);
    // Runs again for each failure, so it resets the count and accepts a dialog that could not be
    // created. 48 x 48 is both the constructor's size and the preselected preset, so the same
    // result is due whichever part is missing.
    auto session = [this, style]() {
      closes = 0;
      if (!Open(style, 48, 48)) {
        return;
      }
      ASSERT_TRUE(Confirm());
      EXPECT_EQ(closes, 1);
      EXPECT_EQ(closedWidth, 48);
      EXPECT_EQ(closedHeight, 48);
    };
    EXPECT_GT(SweepEachAllocation(session), 3);
  }
}

}  // namespace
