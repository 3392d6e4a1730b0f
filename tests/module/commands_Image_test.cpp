// The command bar's Clear, Flip, Properties and Brightness, and the colour edit requests of the
// palette and the drawing colours, as the user meets them in a launched editor.

#include <gtest/gtest.h>

#include <string>

#include "dialogs/XANMMediaImageDlgColorAdjust.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "panels/XANMMediaImageDlgColorEdit.h"
#include "panels/XANMMediaImageDlgFrmDrawingColors.h"
#include "panels/XANMMediaImageDlgFrmPalette.h"
#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANColorEditor.h"
#include "platform/image/XANMMediaImageDlgInfo.h"
#include "platform/image/XANMMediaImageProcessor.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgFile.h"
#include "platform/toolkit/XANDlgSlider.h"
#include "tests/support/EditorHost.h"

namespace {

constexpr const char* kBar = "Editor/Frame/CommandBar/";
constexpr const char* kAdjust = "Editor/Frame/Color adjust";
constexpr const char* kBrightness = "Editor/Frame/Color adjust/ColorAdjust/BrightnessSlider";
constexpr const char* kContrast = "Editor/Frame/Color adjust/ColorAdjust/ContrastSlider";
constexpr const char* kGamma = "Editor/Frame/Color adjust/ColorAdjust/GammaSlider";
constexpr const char* kInfo = "Editor/Frame/InfoDlg";
constexpr int kAffirmative = 3;
constexpr int kWidth = 10, kHeight = 6;

class ImageCommandTest : public EditorHostTest {
 protected:
  void SetUp() override {
    EditorHostTest::SetUp();
    // Every row different from every other, so that a flip shows.
    picture_ = XANPixelImage::Create(kWidth, kHeight, XANPixelImage::kRGBA);
    ASSERT_NE(picture_, nullptr);
    unsigned char* p = picture_->GetPixelsToModify();
    for (std::size_t i = 0; i < picture_->GetByteCount(); ++i) {
      p[i] = (i % 4 == 3) ? 255 : static_cast<unsigned char>(i * 3 + 40);
    }
    ASSERT_NE(Host().Launch(*picture_), nullptr);
    frame_ = Host().Frame();
    ASSERT_NE(frame_, nullptr);
  }
  void TearDown() override {
    if (picture_) picture_->Release();
    EditorHostTest::TearDown();
  }

  bool Press(const char* button) {
    return Host().Driver().Click((kBar + std::string(button)).c_str());
  }
  char Mark() {
    const std::string title = Host().Title();
    return title.empty() ? '?' : title.back();
  }
  // What the viewer shows of picture pixel (x, y), without alpha.
  unsigned int Shown(int x, int y) {
    double vx, vy;
    Host().ViewOf(x, y, vx, vy);
    return PixelAt(Host().ViewerFramebuffer(), static_cast<int>(vx), static_cast<int>(vy)) &
           0xFFFFFF;
  }
  // A copy of the working picture as it is now (released by the caller).
  XANPixelImage* Snapshot() { return Host().WorkingPicture()->Duplicate(); }

  XANPixelImage* picture_ = nullptr;
  XANMMediaImageDlgFrmEdit* frame_ = nullptr;
};

// --- Clear and Flip ------------------------------------------------------------------------

TEST_F(ImageCommandTest, ClearAsksAndOnlyYesErases) {
  ASSERT_TRUE(Press("Clear"));  // no answer queued: the negative one
  ASSERT_EQ(App().GetQuestions().size(), 1u);
  const XANQuestion& question = App().GetQuestions()[0];
  EXPECT_EQ(question.text, "This command will erase the current image. \n Confirm clear Image ?");
  EXPECT_EQ(question.title, "");
  EXPECT_EQ(question.style, 0x3040200u);
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), picture_));
  EXPECT_EQ(Mark(), ' ');

  Host().Driver().Answer(kAffirmative);
  ASSERT_TRUE(Press("Clear"));
  const unsigned int grey = Rgba(127, 127, 127);
  EXPECT_EQ(CountPixels(Host().WorkingPicture(), grey), kWidth * kHeight);
  EXPECT_EQ(Shown(0, 0), grey & 0xFFFFFF);
  EXPECT_EQ(Shown(kWidth - 1, kHeight - 1), grey & 0xFFFFFF);
  EXPECT_EQ(Mark(), '*');
  // The question windows went with their events.
  EXPECT_EQ(Host().Driver().Find("Editor/Frame/Message"), nullptr);
}

TEST_F(ImageCommandTest, FlipTwiceGivesThePixelsBack) {
  ASSERT_TRUE(Press("Flip"));
  EXPECT_EQ(PixelAt(Host().WorkingPicture(), 3, 0), PixelAt(picture_, 3, kHeight - 1));
  EXPECT_EQ(Shown(3, 0), PixelAt(picture_, 3, kHeight - 1) & 0xFFFFFF);
  ASSERT_TRUE(Press("Flip"));
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), picture_));
  EXPECT_EQ(Shown(3, 0), PixelAt(picture_, 3, 0) & 0xFFFFFF);
  EXPECT_EQ(Mark(), '*');
}

// Windows that cannot be made: a missing question counts as No, a missing dialog is no dialog.
TEST_F(ImageCommandTest, WindowsThatCannotBeMadeChangeNothing) {
  Host().Driver().Answer(kAffirmative);
  XANFaultInjector::FailNextAllocationOf("XANDlgNotify");
  ASSERT_TRUE(Press("Clear"));
  EXPECT_TRUE(App().GetQuestions().empty());
  EXPECT_EQ(App().PendingAnswerCount(), 1);
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), picture_));
  App().ClearAnswers();

  XANFaultInjector::FailNextAllocationOf("XANMMediaImageDlgInfo");
  ASSERT_TRUE(Press("Property"));
  EXPECT_EQ(frame_->GetInfoDialog(), nullptr);
  XANFaultInjector::FailNextAllocationOf("XANMMediaImageDlgColorAdjust");
  ASSERT_TRUE(Press("Brightness"));
  EXPECT_EQ(frame_->GetColorAdjust(), nullptr);
  EXPECT_EQ(Mark(), ' ');
}

// --- Properties ----------------------------------------------------------------------------

TEST_F(ImageCommandTest, PropertiesShowThePictureAndForgetTheWindowWhenItCloses) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "OK");
    ASSERT_TRUE(Press("Property"));
    auto* info = Host().Driver().FindAs<XANMMediaImageDlgInfo>(kInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info, frame_->GetInfoDialog());
    EXPECT_EQ(info->GetVisibility(), XANDialog::kShown);
    EXPECT_EQ(info->GetSizeText(), "10 x 6 pixels");
    EXPECT_EQ(info->GetFormatText(), "RGBA (format 3)");
    EXPECT_EQ(info->GetPathText(), "Editor");
    ASSERT_TRUE(closeBox ? Host().Driver().CloseWindow(kInfo) : Host().Driver().PressOK(kInfo));
    EXPECT_EQ(frame_->GetInfoDialog(), nullptr);
    EXPECT_EQ(Host().Driver().Find(kInfo), nullptr);
  }
  // The host never hears the panel's OK: it ends at the edit frame.
  EXPECT_EQ(Host().OkCount(), 0);
}

// A new picture installed while the window is open (a new icon) does not pull the shown
// picture from under it.
TEST_F(ImageCommandTest, PropertiesOutliveANewPicture) {
  ASSERT_TRUE(Press("Property"));
  ImageRef other(MakeFilledPicture(3, 2, XANPixelImage::kRGBA, Rgba(1, 2, 3)));
  ASSERT_NE(other, nullptr);
  App().RunEvent([&] { frame_->InstallImage(other); });
  auto* info = Host().Driver().FindAs<XANMMediaImageDlgInfo>(kInfo);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetSizeText(), "10 x 6 pixels");
  ASSERT_TRUE(Host().Driver().PressOK(kInfo));
  EXPECT_EQ(frame_->GetInfoDialog(), nullptr);
}

// --- Brightness ----------------------------------------------------------------------------

class BrightnessTest : public ImageCommandTest {
 protected:
  void Open() {
    ASSERT_TRUE(Press("Brightness"));
    ASSERT_NE(frame_->GetColorAdjust(), nullptr);
    ASSERT_EQ(frame_->GetColorAdjust(), Host().Driver().Find(kAdjust));
    EXPECT_EQ(frame_->GetColorAdjust()->GetVisibility(), XANDialog::kShown);
  }
  // The brightness the dialog now holds (the slider snaps to its steps).
  float SetBrightness(double value) {
    EXPECT_TRUE(Host().Driver().SetSliderValue(kBrightness, value));
    auto* slider = Host().Driver().FindAs<XANDlgSlider>(kBrightness);
    return slider ? slider->GetCurrentValue() : -99.0f;
  }
  // The opening picture adjusted once by brightness b.
  static bool AdjustedBy(const XANPixelImage* opening, float b, const XANPixelImage* now) {
    XANPixelImage* expected = opening->Duplicate();
    XANMMediaImageProcessor::AdjustColor(expected, b, 0.0f, 1.0f, 31, nullptr, 1);
    const bool same = SamePixels(expected, now);
    expected->Release();
    return same;
  }
  void ExpectClosed() {
    EXPECT_EQ(frame_->GetColorAdjust(), nullptr);
    EXPECT_EQ(Host().Driver().Find(kAdjust), nullptr);
  }
};

TEST_F(BrightnessTest, CancelAndTheCloseBoxPutThePixelsBack) {
  for (bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel");
    ImageRef opening(Snapshot());
    Open();
    SetBrightness(0.6);
    ASSERT_TRUE(Host().Driver().SetSliderValue(kGamma, 2.0));
    ASSERT_TRUE(Host().Driver().PressApply(kAdjust));
    EXPECT_FALSE(SamePixels(Host().WorkingPicture(), opening));
    ASSERT_TRUE(closeBox ? Host().Driver().CloseWindow(kAdjust)
                         : Host().Driver().PressCancel(kAdjust));
    EXPECT_TRUE(SamePixels(Host().WorkingPicture(), opening));
    EXPECT_EQ(Shown(2, 2), PixelAt(opening, 2, 2) & 0xFFFFFF);
    EXPECT_EQ(Mark(), ' ');  // nothing changed: no step, the mark as before
    EXPECT_FALSE(frame_->CanUndo());
    ExpectClosed();
  }
}

TEST_F(BrightnessTest, SlidersAloneThenCancelLeaveThePictureAndTheMark) {
  ImageRef opening(Snapshot());
  Open();
  SetBrightness(-0.7);
  ASSERT_TRUE(Host().Driver().SetSliderValue(kContrast, 0.3));
  EXPECT_EQ(Mark(), ' ');  // drags change only the dialog's preview
  ASSERT_TRUE(Host().Driver().PressCancel(kAdjust));
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), opening));
  EXPECT_EQ(Mark(), ' ');
  ExpectClosed();
}

TEST_F(BrightnessTest, AppliesDoNotAccumulateAndOkAdjustsOnce) {
  ImageRef opening(Snapshot());
  Open();
  SetBrightness(0.5);
  ASSERT_TRUE(Host().Driver().PressApply(kAdjust));
  EXPECT_EQ(Mark(), '*');
  const float second = SetBrightness(0.2);
  ASSERT_TRUE(Host().Driver().PressApply(kAdjust));
  EXPECT_TRUE(AdjustedBy(opening, second, Host().WorkingPicture()));
  EXPECT_EQ(Shown(4, 1), PixelAt(Host().WorkingPicture(), 4, 1) & 0xFFFFFF);
  ASSERT_TRUE(Host().Driver().PressOK(kAdjust));
  EXPECT_TRUE(AdjustedBy(opening, second, Host().WorkingPicture()));
  ExpectClosed();

  // OK without Apply adjusts the picture of that moment once; the new dialog starts neutral.
  ImageRef before(Snapshot());
  Open();
  for (const char* path : {kBrightness, kContrast, kGamma}) {
    auto* slider = Host().Driver().FindAs<XANDlgSlider>(path);
    ASSERT_NE(slider, nullptr) << path;
    EXPECT_EQ(slider->GetCurrentValue(), path == kGamma ? 1.0f : 0.0f) << path;
    EXPECT_EQ(slider->GetDecimalPoint(), 2) << path;
  }
  const float third = SetBrightness(-0.3);
  ASSERT_TRUE(Host().Driver().PressOK(kAdjust));
  EXPECT_TRUE(AdjustedBy(before, third, Host().WorkingPicture()));
  ExpectClosed();
}

// Once the dialog has closed the edit frame listens to it no more, even while it still
// exists until the end of the event.
TEST_F(BrightnessTest, AClosedDialogNoLongerReachesTheFrame) {
  Open();
  XANMMediaImageDlgColorAdjust* dialog = frame_->GetColorAdjust();
  const char* update = XANGetMMIUpdateNotification()->GetKind();
  EXPECT_EQ(frame_->CountCallbacks(dialog, update), 1);
  App().RunEvent([&] {
    dialog->PressCancel();
    EXPECT_EQ(frame_->CountCallbacks(dialog, update), 0);
    EXPECT_EQ(frame_->CountCallbacks(dialog, dialog->GetWindCloseNotification()->GetKind()), 0);
  });
  ExpectClosed();
}

// While the window is open the editor is the dialog's: no second dialog, no stroke, no
// command, no undo. So Cancel puts back exactly the picture it opened on and loses nothing;
// whatever its Applies and OK leave is one step.
TEST_F(BrightnessTest, WhileOpenTheEditorIsTheDialogs) {
  XANInputDriver& d = Host().Driver();
  ASSERT_TRUE(Press("Flip"));  // a step to undo, were undo not refused
  XANPixelImage* opening = Snapshot();
  Open();
  SetBrightness(0.4);
  ASSERT_TRUE(d.PressApply(kAdjust));
  XANPixelImage* applied = Snapshot();
  EXPECT_FALSE(Press("Brightness"));
  EXPECT_FALSE(d.Click("Editor/Frame/ToolBar/EditMode/Brush"));
  EXPECT_FALSE(d.Press("Editor/Frame/Viewer", 3.5, 3.5));
  EXPECT_FALSE(Press("Clear"));
  EXPECT_TRUE(d.WindowKey("Editor", 'Z', 1));
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), applied)) << "a refused input changed it";
  int windows = 0;
  for (int i = 0; i < frame_->GetChildCount(); ++i) {
    windows += frame_->GetChild(i)->GetIdentifier() == "Color adjust";
  }
  EXPECT_EQ(windows, 1);

  ASSERT_TRUE(d.PressCancel(kAdjust));
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), opening));
  ExpectClosed();
  // The editor is the user's again; Cancel left the history as it was (the Flip is next).
  EXPECT_TRUE(d.Click("Editor/Frame/ToolBar/EditMode/Brush"));
  ASSERT_TRUE(d.WindowKey("Editor", 'Z', 1));
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), picture_));
  EXPECT_EQ(Mark(), ' ');

  // Two Applies and OK: one step.
  ASSERT_TRUE(d.WindowKey("Editor", 'Y', 1));
  XANPixelImage* flipped = Snapshot();
  Open();
  SetBrightness(0.3);
  ASSERT_TRUE(d.PressApply(kAdjust));
  SetBrightness(-0.2);
  ASSERT_TRUE(d.PressApply(kAdjust));
  ASSERT_TRUE(d.PressOK(kAdjust));
  EXPECT_FALSE(SamePixels(Host().WorkingPicture(), flipped));
  ASSERT_TRUE(d.WindowKey("Editor", 'Z', 1));
  EXPECT_TRUE(SamePixels(Host().WorkingPicture(), flipped));
  EXPECT_EQ(Mark(), '*');
  flipped->Release();
  applied->Release();
  opening->Release();
}

// --- Colour edit requests ------------------------------------------------------------------

// A second request for a window that is open brings that window to the front instead of
// opening another: Properties and the colour edit window.
TEST_F(ImageCommandTest, OneWindowOfAKindComesToTheFront) {
  XANInputDriver& d = Host().Driver();
  const char* swatches = "Editor/Frame/Palette/ColorViewer";
  ASSERT_TRUE(d.DoubleClickAt(swatches, 4 + 8.5, 32.5));
  ASSERT_TRUE(Press("Property"));
  EXPECT_EQ(d.FrontWindow(), "Editor/Frame/InfoDlg");
  ASSERT_TRUE(d.DoubleClickAt(swatches, 4 + 20 + 8.5, 32.5));
  EXPECT_EQ(d.FrontWindow(), "Editor/Frame/Color");
  ASSERT_TRUE(Press("Property"));
  EXPECT_EQ(d.FrontWindow(), "Editor/Frame/InfoDlg");
  int info = 0, color = 0;
  for (int i = 0; i < frame_->GetChildCount(); ++i) {
    info += frame_->GetChild(i)->GetIdentifier() == "InfoDlg";
    color += frame_->GetChild(i)->GetIdentifier() == "Color";
  }
  EXPECT_EQ(info, 1);
  EXPECT_EQ(color, 1);
  // Once closed, the next press opens it again.
  ASSERT_TRUE(d.PressOK(kInfo));
  ASSERT_TRUE(Press("Property"));
  EXPECT_NE(frame_->GetInfoDialog(), nullptr);
}

TEST_F(ImageCommandTest, EditRequestsOpenTheColorDialogOnTheSwatch) {
  XANMMediaImageDlgColorEdit* edit = frame_->GetColorEdit();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetVisibility(), XANDialog::kHidden);
  auto editorColor = [&] {
    int r = -1, g = -1, b = -1, h, s, v;
    edit->GetColorEditor()->GetIntPreviewColor(r, g, b, h, s, v);
    return Rgba(r, g, b);
  };

  // Palette swatch 6 (top row, seventh column).
  ASSERT_TRUE(
      Host().Driver().DoubleClickAt("Editor/Frame/Palette/ColorViewer", 4 + 20 * 6 + 8.5, 32.5));
  int r = 0, g = 0, b = 0;
  frame_->GetPalette()->GetTableColor(6, r, g, b);
  EXPECT_EQ(edit->GetVisibility(), XANDialog::kShown);
  EXPECT_EQ(editorColor(), Rgba(r, g, b));
  EXPECT_EQ(edit->TargetFrame, frame_->GetPalette());

  // The secondary drawing colour; a colour applied there is what Clear then paints.
  ASSERT_TRUE(
      Host().Driver().DoubleClickAt("Editor/Frame/DrawingColors/ColorViewer", 4 + 36 + 16.5, 20.5));
  EXPECT_EQ(editorColor(), Rgba(127, 127, 127));
  EXPECT_EQ(edit->TargetFrame, frame_->GetDrawingColors());
  ASSERT_TRUE(Host().Driver().SetSliderValue("Editor/Frame/Color/Color/Red", 200));
  ASSERT_TRUE(Host().Driver().SetSliderValue("Editor/Frame/Color/Color/Green", 10));
  ASSERT_TRUE(Host().Driver().SetSliderValue("Editor/Frame/Color/Color/Blue", 20));
  ASSERT_TRUE(Host().Driver().PressApply("Editor/Frame/Color"));
  Host().Driver().Answer(kAffirmative);
  ASSERT_TRUE(Press("Clear"));
  EXPECT_EQ(CountPixels(Host().WorkingPicture(), Rgba(200, 10, 20)), kWidth * kHeight);
}

}  // namespace
