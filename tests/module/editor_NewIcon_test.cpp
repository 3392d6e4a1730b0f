// The new-icon editor: a grey placeholder at once, the new image dialog open beside it, and a
// blank picture of the chosen size when that dialog closes, by OK or by its close box.

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

#include "dialogs/XANMMediaImageDlgNew.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgCombo.h"
#include "platform/toolkit/XANDlgSpinner.h"
#include "tests/support/EditorHost.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {

// Drives the new-icon editor from its constructor to its end, closing the dialog by path through
// the input driver and then reading back the editor's pictures. Two pictures have to be told apart
// throughout: the owned image, which stays null until a blank picture is made, and the working
// picture, which is the RGBA one the frame edits and the viewer shows. Injected allocation
// failures cover the two moments a picture is needed, so the point where a failure is armed
// decides which one is hit.
class NewIconTest : public EditorHostTest {
 protected:
  // The default style 0x800 gives the "Icon Editor" title; 0x400 gives "Image Editor" and a dialog
  // without the size combo. A failed allocation comes back as null, so callers assert on the
  // result first.
  XANMMediaImageDlgEdit* OpenNewIcon(int width, int height, unsigned long style = 0x800) {
    return Host().Open([&](XANDialog* parent) {
      return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Icon", width, height, style);
    });
  }
  // Looks the dialog up afresh on each call, because the dialog is destroyed once its closing
  // event ends and a kept pointer would dangle.
  XANMMediaImageDlgNew* NewDialog() {
    return Host().Driver().FindAs<XANMMediaImageDlgNew>("Icon/New");
  }
};

// Compares raw bytes, so alpha has to match as well as the colours. The picture must not be null;
// callers assert that beforehand.
bool EveryByteIs(const XANPixelImage* picture, unsigned char value) {
  const unsigned char* p = picture->GetPixelsToRead();
  for (std::size_t i = 0; i < picture->GetByteCount(); ++i) {
    if (p[i] != value) return false;
  }
  return true;
}

TEST_F(NewIconTest, StartsOnAGreyPlaceholderWithTheDialogPresetTo22) {
  // Neither 0 nor -5 is a usable size, so both sides must fall back to 22.
  XANMMediaImageDlgEdit* editor = OpenNewIcon(0, -5);
  ASSERT_NE(editor, nullptr);
  const XANPixelImage* working = editor->GetImage();
  ASSERT_NE(working, nullptr);
  EXPECT_EQ(working->GetWidth(), 22);
  EXPECT_EQ(working->GetHeight(), 22);
  EXPECT_EQ(working->GetFormat(), XANPixelImage::kRGBA);
  EXPECT_EQ(working->GetByteCount(), 22u * 22u * 4u);
  // Alpha is 128 here too, unlike the opaque blank picture that later replaces the placeholder.
  EXPECT_TRUE(EveryByteIs(working, 128));
  EXPECT_EQ(Host().Title(), "Icon Editor [22x22]  ");

  XANMMediaImageDlgNew* dialog = NewDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetVisibility(), XANDialog::kShown);
  // Starting from 0 proves that the 22s below were written by the dialog.
  int width = 0, height = 0;
  dialog->GetImageSize(width, height);
  EXPECT_EQ(width, 22);
  EXPECT_EQ(height, 22);
}

struct CloseCase {
  const char* name;
  bool (XANInputDriver::*close)(const char*);
};

TEST_F(NewIconTest, ClosingTheDialogEitherWayInstallsABlankPictureOfTheShownSize) {
  const CloseCase cases[] = {{"OK", &XANInputDriver::PressOK},
                             {"close box", &XANInputDriver::CloseWindow}};
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh host for each case keeps the recorded ends and the OK count from carrying over.
    EditorHost host;
    XANMMediaImageDlgEdit* editor = host.Open([](XANDialog* parent) {
      return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Icon", 40, 30, 0x800);
    });
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(host.Driver().Find("Icon/New"), nullptr);

    ASSERT_TRUE((host.Driver().*c.close)("Icon/New"));
    EXPECT_EQ(host.Driver().Find("Icon/New"), nullptr);  // gone after that event
    EXPECT_TRUE(host.Ends().empty());                    // the host never heard of it
    ASSERT_NE(editor->GetOwnedImage(), nullptr);
    // The owned picture stays RGB; the frame edits a separate RGBA copy of it.
    EXPECT_EQ(editor->GetOwnedImage()->GetFormat(), XANPixelImage::kRGB);

    const XANPixelImage* working = editor->GetImage();
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->GetWidth(), 40);
    EXPECT_EQ(working->GetHeight(), 30);
    // A blank RGB picture of mid grey, made opaque by the RGBA working copy.
    EXPECT_EQ(CountPixels(working, Rgba(128, 128, 128, 255)), 40 * 30);
    EXPECT_EQ(host.Title(), "Icon Editor [40x30]  ");
    // The viewer shows the new picture.
    ASSERT_NE(host.Viewer(), nullptr);
    EXPECT_EQ(host.Viewer()->GetSourceImage(), working);

    // From now on it ends like any editor.
    ASSERT_TRUE(host.Driver().PressOK("Icon"));
    EXPECT_EQ(host.OkCount(), 1);
  }
}

// The colour adjust dialog keeps working on the picture it was opened on, though the frame
// replaced (and released) that picture meanwhile.
TEST_F(NewIconTest, ColourAdjustOpenOnThePlaceholderOutlivesIt) {
  for (bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    EditorHost host;
    XANMMediaImageDlgEdit* editor = host.Open([](XANDialog* parent) {
      return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Icon", 40, 30, 0x800);
    });
    ASSERT_NE(editor, nullptr);
    // Must come before OK on the new image dialog, so that the adjust dialog opens on the
    // placeholder and not on the 40x30 picture.
    ASSERT_TRUE(host.Driver().Click("Icon/Frame/CommandBar/Brightness"));
    ASSERT_NE(host.Frame()->GetColorAdjust(), nullptr);
    ASSERT_TRUE(host.Driver().PressOK("Icon/New"));
    const XANPixelImage* working = editor->GetImage();
    ASSERT_NE(working, nullptr);
    ASSERT_EQ(working->GetWidth(), 40);
    // Taken after the swap and before the slider moves, so any write by the adjust dialog to the
    // new picture shows as a difference.
    ImageRef before(working->Duplicate());

    ASSERT_TRUE(host.Driver().SetSliderValue("Icon/Frame/Color adjust/BrightnessSlider", 0.5));
    if (confirm) {
      ASSERT_TRUE(host.Driver().PressOK("Icon/Frame/Color adjust"));
    } else {
      ASSERT_TRUE(host.Driver().PressCancel("Icon/Frame/Color adjust"));
    }
    EXPECT_EQ(host.Frame()->GetColorAdjust(), nullptr);
    // The same pointer means that confirming did not install the adjusted placeholder over the new
    // picture.
    EXPECT_EQ(editor->GetImage(), working);
    EXPECT_TRUE(SamePixels(working, before));
  }
}

TEST_F(NewIconTest, ImageStyleTakesTheSpinnersSize) {
  // An image-style new editor: the dialog has no combo and the spinners decide.
  XANMMediaImageDlgEdit* editor = OpenNewIcon(300, 200, 0x400);
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(NewDialog(), nullptr);
  EXPECT_EQ(NewDialog()->GetSizeCombo(), nullptr);
  // Only the width is changed; the height keeps the 200 given at construction, hence 120x200.
  ASSERT_TRUE(Host().Driver().SetSpinnerValue("Icon/New/WidthEdit", 120));
  ASSERT_TRUE(Host().Driver().PressOK("Icon/New"));
  ASSERT_NE(editor->GetImage(), nullptr);
  EXPECT_EQ(editor->GetImage()->GetWidth(), 120);
  EXPECT_EQ(editor->GetImage()->GetHeight(), 200);
  EXPECT_EQ(Host().Title(), "Image Editor [120x200]  ");
}

TEST_F(NewIconTest, APictureThatCannotBeMadeKeepsThePlaceholder) {
  XANMMediaImageDlgEdit* editor = OpenNewIcon(16, 16);
  ASSERT_NE(editor, nullptr);
  // Armed after the editor opened, so the placeholder already exists and the failure hits the
  // blank picture that OK asks for.
  XANFaultInjector::FailNextAllocationOf("XANPixelImage");
  ASSERT_TRUE(Host().Driver().PressOK("Icon/New"));
  EXPECT_EQ(editor->GetOwnedImage(), nullptr);
  ASSERT_NE(editor->GetImage(), nullptr);
  // 22 rather than the requested 16 shows that this is still the placeholder.
  EXPECT_EQ(editor->GetImage()->GetWidth(), 22);
  EXPECT_TRUE(EveryByteIs(editor->GetImage(), 128));
}

TEST_F(NewIconTest, WithoutPlaceholderThereIsNoFrameAndNoDialog) {
  // Armed before the editor opens, so this time the placeholder itself fails. The failure is bound
  // to the class name, so the editor object is still allocated.
  XANFaultInjector::FailNextAllocationOf("XANPixelImage");
  XANMMediaImageDlgEdit* editor = OpenNewIcon(16, 16);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetEditFrame(), nullptr);
  EXPECT_EQ(editor->GetImage(), nullptr);
  EXPECT_EQ(NewDialog(), nullptr);
  // With no frame, the editor has not registered its own OK handler either.
  EXPECT_EQ(editor->CountCallbacks(editor, "DiaOK"), 0);
}

}  // namespace
