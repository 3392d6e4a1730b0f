// The colour adjust dialog as its user and the edit frame see it: sliders, previews, Apply,
// OK, Cancel and the close box, and what happens to the picture.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/XANMMediaImageDlgColorAdjust.h"
#include "dialogs/XANMMediaImageDlgFrmColorAdjust.h"
#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANMMediaImageDlgFrmPreview.h"
#include "platform/image/XANMMediaImageProcessor.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgLabel.h"
#include "platform/toolkit/XANDlgSlider.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ToolkitFixture.h"

namespace {

using xantest::ImageRef;

// These paths are window identifiers joined from the top window down. They begin with the name
// SetUp gives the host window, so renaming it there breaks each lookup by these constants.
constexpr const char* kDialog = "Host/Color adjust";
constexpr const char* kBrightness = "Host/Color adjust/ColorAdjust/BrightnessSlider";
constexpr const char* kContrast = "Host/Color adjust/ColorAdjust/ContrastSlider";
constexpr const char* kGamma = "Host/Color adjust/ColorAdjust/GammaSlider";

// A picture whose bytes all differ from their neighbours, alpha included.
XANPixelImage* Gradient(int format = XANPixelImage::kRGBA) {
  // The caller owns the returned reference and must release it, or gets null when the picture
  // cannot be made. Neighbouring bytes differ by 7 modulo 256: the first pixel is 3, 10, 17, 24,
  // byte 36 is 255 and byte 37 wraps to 6.
  XANPixelImage* image = XANPixelImage::Create(16, 8, format);
  if (!image) {
    return nullptr;
  }
  unsigned char* p = image->GetPixelsToModify();
  const std::size_t n = image->GetByteCount();
  for (std::size_t i = 0; i < n; ++i) {
    p[i] = static_cast<unsigned char>(i * 7 + 3);
  }
  return image;
}

// Returns a copy, so the result still holds the old pixels after the picture is changed or
// released. The image must not be null.
std::vector<unsigned char> Bytes(const XANPixelImage* image) {
  const unsigned char* p = image->GetPixelsToRead();
  return std::vector<unsigned char>(p, p + image->GetByteCount());
}

// Builds the expected result by one pass of the processor over the opening pixels, so a dialog
// that adjusts an already adjusted picture gives other bytes. The opening bytes must come from a
// default Gradient(), because the copy fills a picture of exactly that size and format.
std::vector<unsigned char> Adjusted(const std::vector<unsigned char>& opening, float b, float c,
                                    float g) {
  XANPixelImage* image = Gradient();
  std::memcpy(image->GetPixelsToModify(), opening.data(), opening.size());
  XANMMediaImageProcessor::AdjustColor(image, b, c, g, 31, nullptr, 1);
  std::vector<unsigned char> out = Bytes(image);
  image->Release();
  return out;
}

// Each test gets a host window that records what reaches it, and a picture on which the fixture
// holds one reference. The dialog belongs to the toolkit: once OK, Cancel or the close box has
// ended it, the dialog member still holds the old address and must not be dereferenced until Open
// sets it again.
class ColorAdjustTest : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    host = MakeWindow("Host");
    ASSERT_NE(host, nullptr);
    for (const char* kind : {"MMIUpdate", "WindClose", "DiaOK", "DiaCANCEL"}) {
      // The callbacks sit on the host, so heard lists what the owner receives and not what the
      // dialog handles itself. The loop variable is captured by value because the callback runs
      // long after the loop has ended; the literal it points to lives on.
      host->AddCallback(
          nullptr, kind,
          [this, kind](XANCommand*, XANNotification*, XANClientData) { heard.push_back(kind); },
          nullptr);
    }
    picture = Gradient();
    ASSERT_NE(picture, nullptr);
    opening = Bytes(picture);
  }
  void TearDown() override {
    // TearDown also runs when an assertion stopped SetUp early, and then there may be no picture
    // yet.
    if (picture) {
      picture->Release();
    }
    ToolkitFixture::TearDown();
  }
  XANMMediaImageDlgColorAdjust* Open(XANPixelImage* image, bool withApply = true) {
    XANEventScope scope;
    // The nothrow form turns a failed allocation into null instead of an exception, which the
    // allocation sweep at the end depends on. Callers have to check the result.
    dialog = new (std::nothrow) XANMMediaImageDlgColorAdjust(host, image, withApply);
    if (dialog) {
      dialog->SetVisibility(XANDialog::kShown);
    }
    return dialog;
  }
  int Count(const char* kind) const {
    int n = 0;
    for (const std::string& k : heard) {
      n += k == kind;
    }
    return n;
  }
  XANDlgSlider* Slider(const char* path) { return Driver().FindAs<XANDlgSlider>(path); }
  // Takes "Original" or "Modified" and gives the picture that panel shows at this moment, or null
  // without such a panel. The reference is borrowed: callers do not release it, and they fetch it
  // again after a slider move.
  const XANPixelImage* Panel(const char* id) {
    auto* panel = Driver().FindAs<XANMMediaImageDlgFrmPreview>(
        (std::string(kDialog) + "/Frame/" + id).c_str());
    return panel ? panel->GetFramebuffer() : nullptr;
  }

  XANDlgDialog* host = nullptr;
  XANPixelImage* picture = nullptr;
  XANMMediaImageDlgColorAdjust* dialog = nullptr;
  std::vector<unsigned char> opening;
  // Grows in the order of arrival and is not emptied by Open, so a test that runs several rounds
  // clears it itself before counting.
  std::vector<std::string> heard;
};

TEST_F(ColorAdjustTest, EveryNewDialogStartsNeutral) {
  // The second round is the real check: it opens after the first dialog was closed by OK with all
  // three sliders moved, so values kept between dialogs would show up here.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NE(Open(picture), nullptr);
    struct Case {
      const char* path;
      float minimum, maximum;
      int steps;
      float value;
    };
    // Each slider moves in steps of 0.01, matching its two decimals: 2.0 / 200 for brightness and
    // contrast, 3.0 / 300 for gamma. Neutral is 0 for the first two but 1 for gamma.
    const Case cases[] = {{kBrightness, -1.0f, 1.0f, 200, 0.0f},
                          {kContrast, -1.0f, 1.0f, 200, 0.0f},
                          {kGamma, 0.0f, 3.0f, 300, 1.0f}};
    for (const Case& c : cases) {
      XANDlgSlider* slider = Slider(c.path);
      ASSERT_NE(slider, nullptr) << c.path;
      float lo, hi;
      int steps;
      slider->GetRange(lo, hi, steps);
      EXPECT_EQ(lo, c.minimum);
      EXPECT_EQ(hi, c.maximum);
      EXPECT_EQ(steps, c.steps);
      EXPECT_EQ(slider->GetDecimalPoint(), 2);
      EXPECT_EQ(slider->GetCurrentValue(), c.value);
    }
    XANMMediaImageDlgFrmColorAdjust* frame = dialog->GetAdjustFrame();
    ASSERT_NE(frame, nullptr);
    // The frame keeps its own copy of the three values beside the sliders, so both have to start
    // neutral.
    EXPECT_EQ(frame->BrightnessValue, 0.0f);
    EXPECT_EQ(frame->ContrastValue, 0.0f);
    EXPECT_EQ(frame->GammaValue, 1.0f);
    // Move everything, keep it with OK: the next dialog still starts from neutral.
    ASSERT_TRUE(Driver().SetSliderValue(kBrightness, 0.5));
    ASSERT_TRUE(Driver().SetSliderValue(kContrast, -0.4));
    ASSERT_TRUE(Driver().SetSliderValue(kGamma, 2.2));
    ASSERT_TRUE(Driver().PressOK(kDialog));
    ASSERT_EQ(Driver().Find(kDialog), nullptr);
  }
}

TEST_F(ColorAdjustTest, ShowsItsTextsAndButtons) {
  ASSERT_NE(Open(picture), nullptr);
  EXPECT_EQ(dialog->GetTitle().Std(), "Brightness / Contrast / Gamma");
  for (const char* id : {"Brightness", "Contrast", "Gamma"}) {
    XANDialog* label = Driver().Find((std::string(kDialog) + "/ColorAdjust/" + id).c_str());
    // A cast of null gives null, so this stops the test for a missing label as well as for a
    // window of another class, before label is used below.
    ASSERT_NE(dynamic_cast<XANDlgLabel*>(label), nullptr) << id;
    EXPECT_EQ(label->GetTitle().Std(), id);
  }
  EXPECT_TRUE(dialog->HasOKButton());
  EXPECT_TRUE(dialog->HasCancelButton());
  EXPECT_TRUE(dialog->HasApplyButton());
  ASSERT_TRUE(Driver().PressCancel(kDialog));
  ASSERT_NE(Open(picture, false), nullptr);
  EXPECT_FALSE(dialog->HasApplyButton());
  // Without Apply the picture cannot change before OK, so Cancel has nothing to undo and no copy
  // of the opening pixels is kept.
  EXPECT_EQ(dialog->GetSnapshot(), nullptr);
}

// One user session: slider moves and button presses, then what the picture holds.
struct Step {
  // The slider path and the value matter for Drag alone; the defaults let the button steps be
  // written as {Step::Ok}.
  enum Kind { Drag, Apply, Ok, Cancel, Close } kind;
  const char* slider = nullptr;
  double value = 0;
};

struct SessionCase {
  const char* name;
  std::vector<Step> steps;
  bool reverted;  // the opening pixels; else adjusted once by (b, c, g)
  float b, c, g;
  // Apply sends one update and so does each way of ending the dialog, even a Cancel with nothing
  // to undo. Apply then Cancel therefore gives 1 + 1 = 2, and drags alone give 0.
  int updates;
  bool closed;
};

TEST_F(ColorAdjustTest, ThePictureChangesOnlyByApplyAndOkAndNeverAccumulates) {
  // The final values always count from the opening pixels: after Apply at 0.5 and Apply at 0.2 the
  // picture must equal one pass at 0.2, not 0.2 on top of 0.5. In reverted rows b, c and g are not
  // read.
  const SessionCase cases[] = {
      {"drags then Cancel",
       {{Step::Drag, kBrightness, 0.5}, {Step::Drag, kGamma, 2.0}, {Step::Cancel}},
       true,
       0,
       0,
       1,
       1,
       true},
      {"drags only", {{Step::Drag, kBrightness, 0.5}}, true, 0, 0, 1, 0, false},
      {"Apply 0.5 then Apply 0.2",
       {{Step::Drag, kBrightness, 0.5},
        {Step::Apply},
        {Step::Drag, kBrightness, 0.2},
        {Step::Apply}},
       false,
       0.2f,
       0,
       1,
       2,
       false},
      {"Apply then Cancel",
       {{Step::Drag, kContrast, 0.6}, {Step::Apply}, {Step::Cancel}},
       true,
       0,
       0,
       1,
       2,
       true},
      {"Apply then close box",
       {{Step::Drag, kContrast, 0.6}, {Step::Apply}, {Step::Close}},
       true,
       0,
       0,
       1,
       2,
       true},
      {"OK without Apply",
       {{Step::Drag, kBrightness, -0.3}, {Step::Drag, kGamma, 1.5}, {Step::Ok}},
       false,
       -0.3f,
       0,
       1.5f,
       1,
       true},
      {"Apply, more drags, OK",
       {{Step::Drag, kBrightness, 0.5},
        {Step::Apply},
        {Step::Drag, kBrightness, 0.1},
        {Step::Drag, kContrast, -0.25},
        {Step::Ok}},
       false,
       0.1f,
       -0.25f,
       1,
       2,
       true},
      {"OK at neutral", {{Step::Ok}}, true, 0, 0, 1, 1, true},
  };
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the record and the pixels of the previous case have to be
    // reset before the next dialog opens and takes its snapshot.
    heard.clear();
    std::memcpy(picture->GetPixelsToModify(), opening.data(), opening.size());
    ASSERT_NE(Open(picture), nullptr);
    // Kept for the IsAlive check below; when the case has closed the dialog, this pointer is not
    // dereferenced here.
    XANMMediaImageDlgColorAdjust* opened = dialog;
    for (const Step& s : c.steps) {
      switch (s.kind) {
        case Step::Drag: {
          // Taken anew for each drag, because an earlier Apply may already have changed the
          // picture and the opening pixels would be the wrong thing to compare with.
          const std::vector<unsigned char> before = Bytes(picture);
          ASSERT_TRUE(Driver().SetSliderValue(s.slider, s.value));
          EXPECT_EQ(Bytes(picture), before);  // a drag only touches the preview
          break;
        }
        case Step::Apply:
          ASSERT_TRUE(Driver().PressApply(kDialog));
          break;
        case Step::Ok:
          ASSERT_TRUE(Driver().PressOK(kDialog));
          break;
        case Step::Cancel:
          ASSERT_TRUE(Driver().PressCancel(kDialog));
          break;
        case Step::Close:
          ASSERT_TRUE(Driver().CloseWindow(kDialog));
          break;
      }
    }
    const std::vector<unsigned char> expected =
        c.reverted ? opening : Adjusted(opening, c.b, c.c, c.g);
    if (!c.reverted) {
      // Without this, a processor that did nothing would make adjusted and reverted pixels equal,
      // and the comparison below would prove nothing.
      ASSERT_NE(expected, opening);  // the case really changes the picture
    }
    EXPECT_EQ(Bytes(picture), expected);
    EXPECT_EQ(Count("MMIUpdate"), c.updates);
    EXPECT_EQ(Count("WindClose"), c.closed ? 1 : 0);
    // OK and Cancel are the dialog's own business: the owner only hears the close.
    EXPECT_EQ(Count("DiaOK") + Count("DiaCANCEL"), 0);
    EXPECT_EQ(XANCommand::IsAlive(opened), !c.closed);
    // Cases that end with the dialog open destroy it here, so that its reference to the picture is
    // gone before the count below and its path is free for the next case.
    if (!c.closed) {
      XANEventScope scope;
      XANCommand::Destroy(opened);
    }
    // One reference is the fixture's own. A higher count means that the dialog, which holds one
    // while open, did not give it back.
    EXPECT_EQ(picture->GetRefCount(), 1u);
  }
}

TEST_F(ColorAdjustTest, DragsChangeOnlyTheModifiedPreview) {
  ASSERT_NE(Open(picture), nullptr);
  ASSERT_TRUE(Panel("Original") && Panel("Modified"));
  const std::vector<unsigned char> original = Bytes(Panel("Original"));
  EXPECT_EQ(Bytes(Panel("Modified")), original);  // both start with the picture
  // The modified copy is made at the first slider move; until then the Modified panel shows
  // unadjusted pixels.
  EXPECT_EQ(dialog->GetModifiedPreviewImage(), nullptr);

  ASSERT_TRUE(Driver().SetSliderValue(kBrightness, 0.5, false));  // still dragging
  const std::vector<unsigned char> afterDrag = Bytes(Panel("Modified"));
  EXPECT_NE(afterDrag, original);
  EXPECT_EQ(Bytes(Panel("Original")), original);
  EXPECT_EQ(Bytes(picture), opening);
  EXPECT_EQ(Count("MMIUpdate"), 0);

  // The preview copy is the original copy adjusted once by the current values.
  const XANPixelImage* copy = dialog->GetOriginalPreviewImage();
  const XANPixelImage* modified = dialog->GetModifiedPreviewImage();
  ASSERT_TRUE(copy && modified);
  // AdjustColor works in place, so it runs on a duplicate. Run on the dialog's original copy, it
  // would spoil the source of the next preview, which the return to neutral below depends on.
  XANPixelImage* expected = copy->Duplicate();
  XANMMediaImageProcessor::AdjustColor(expected, 0.5f, 0, 1, 31, nullptr, 1);
  EXPECT_EQ(Bytes(modified), Bytes(expected));
  expected->Release();

  ASSERT_TRUE(Driver().SetSliderValue(kBrightness, 0.0));
  EXPECT_EQ(Bytes(Panel("Modified")), original);  // back to neutral: no trace of the drag
}

TEST_F(ColorAdjustTest, RefusedPictureOpensAnEmptyDialog) {
  ImageRef greyAlpha(Gradient(XANPixelImage::kGreyAlpha));
  ASSERT_NE(greyAlpha, nullptr);
  const std::vector<unsigned char> before = Bytes(greyAlpha);
  // The cast gives both list elements the same pointer type; a bare nullptr would keep the loop's
  // list type from being deduced.
  for (XANPixelImage* image : {greyAlpha.get(), static_cast<XANPixelImage*>(nullptr)}) {
    SCOPED_TRACE(image ? "format 4" : "no picture");
    heard.clear();
    ASSERT_NE(Open(image), nullptr);
    EXPECT_EQ(dialog->GetChildCount(), 0);
    EXPECT_EQ(dialog->GetSnapshot(), nullptr);
    for (const char* kind : {"DiaOK", "DiaCANCEL", "DiaAPPLY", "WindClose"}) {
      EXPECT_EQ(dialog->CountCallbacks(dialog, kind), 0) << kind;
    }
    // Nothing handles its buttons: they travel up untouched.
    ASSERT_TRUE(Driver().PressApply(kDialog));
    ASSERT_TRUE(Driver().PressOK(kDialog));
    // The Apply press leaves no entry because the host does not listen for "DiaAPPLY". In a
    // working dialog "DiaOK" would not get this far.
    EXPECT_EQ(heard, std::vector<std::string>{"DiaOK"});
    EXPECT_TRUE(XANCommand::IsAlive(dialog));
    XANEventScope scope;
    // The OK press did not close this dialog, so it has to be destroyed by hand before the next
    // round opens another under the same path.
    XANCommand::Destroy(dialog);
  }
  EXPECT_EQ(Bytes(greyAlpha), before);
  EXPECT_EQ(greyAlpha->GetRefCount(), 1u);
}

TEST_F(ColorAdjustTest, WithoutApplyCancelLeavesThePictureAndOkAdjustsItOnce) {
  ASSERT_NE(Open(picture, false), nullptr);
  ASSERT_TRUE(Driver().SetSliderValue(kBrightness, 0.4));
  ASSERT_TRUE(Driver().PressCancel(kDialog));
  EXPECT_EQ(Bytes(picture), opening);
  ASSERT_NE(Open(picture, false), nullptr);
  ASSERT_TRUE(Driver().SetSliderValue(kBrightness, 0.4));
  ASSERT_TRUE(Driver().PressOK(kDialog));
  EXPECT_EQ(Bytes(picture), Adjusted(opening, 0.4f, 0, 1));
  // The record runs across both dialogs: the cancelled one and the accepted one each send one
  // update and one close.
  EXPECT_EQ(Count("MMIUpdate"), 2);
  EXPECT_EQ(Count("WindClose"), 2);
}

TEST_F(ColorAdjustTest, OwnerLettingGoOfThePictureWhileOpenIsSafe) {
  const Step::Kind endings[] = {Step::Ok, Step::Cancel, Step::Close};
  for (Step::Kind ending : endings) {
    SCOPED_TRACE(ending);
    ImageRef working(Gradient());
    ASSERT_NE(Open(working), nullptr);
    // One reference is held by working and the other was taken by the dialog when it opened.
    EXPECT_EQ(working->GetRefCount(), 2u);
    ASSERT_TRUE(Driver().SetSliderValue(kBrightness, 0.3));
    ASSERT_TRUE(Driver().PressApply(kDialog));
    // A new icon replaces the working picture: its owner releases the old one.
    EXPECT_EQ(dialog->GetEditedImage()->GetWidth(), 16);
    ASSERT_TRUE(ending == Step::Ok       ? Driver().PressOK(kDialog)
                : ending == Step::Cancel ? Driver().PressCancel(kDialog)
                                         : Driver().CloseWindow(kDialog));
    EXPECT_EQ(Driver().Find(kDialog), nullptr);  // the last reference went with the dialog
  }
}

TEST_F(ColorAdjustTest, EveryFailedAllocationIsSkippedSafely) {
  // One whole session: open, drag, Apply, drag, Cancel. Then the same with each allocation
  // in it failing in turn.
  auto session = [this]() {
    std::memcpy(picture->GetPixelsToModify(), opening.data(), opening.size());
    // With allocations failing on purpose, a dialog that cannot be made is an accepted outcome, so
    // the session ends quietly instead of failing the test.
    if (!Open(picture)) {
      return;
    }
    // Has to be read before Cancel, which destroys the dialog. If the snapshot's own allocation
    // failed, Cancel cannot bring back the pixels after an Apply, so they are compared only when a
    // snapshot exists.
    const bool reverts = dialog->GetSnapshot() != nullptr;
    // The results of the slider moves and of Apply are ignored, since a failed allocation may have
    // left a slider out. Cancel is asserted: the dialog must close whatever is missing.
    Driver().SetSliderValue(kBrightness, 0.5);
    Driver().PressApply(kDialog);
    Driver().SetSliderValue(kGamma, 2.0);
    ASSERT_TRUE(Driver().PressCancel(kDialog));
    if (reverts) {
      EXPECT_EQ(Bytes(picture), opening);
    }
    EXPECT_EQ(Driver().Find(kDialog), nullptr);
  };
  // The second lambda checks that a session cut short by a failure kept no reference to the
  // picture. The lower bound keeps the test from passing when the sweep hardly reached an
  // allocation.
  EXPECT_GT(SweepEachAllocation(session, [&] { EXPECT_EQ(picture->GetRefCount(), 1u); }), 5);
}

}  // namespace
