// The picture's information window: what it shows, how it ends, what it holds.

#include <gtest/gtest.h>

#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANMMediaImageDlgInfo.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANDlgLabel.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ToolkitFixture.h"

namespace {

using xantest::ImageRef;

// Opens the information window over a host window and checks its labels, the notification the host
// hears when it ends, and the reference it holds on the picture. SetUp registers callbacks on the
// host that append to heard and senders, so a test that opens several windows clears these lists
// between rounds. Open creates and shows the dialog, ValueShown reads a label back by its path,
// and the driver then presses OK or closes the window. Picture reference counts are compared after
// the dialog has gone.
class InfoTest : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    host = MakeWindow("Host");
    ASSERT_NE(host, nullptr);
    for (const char* kind : {"DiaOK", "WindClose"}) {
      // Both kinds are recorded although the tests expect DiaOK alone: a WindClose that reached
      // the host would show up as an extra entry in heard.
      host->AddCallback(
          nullptr, kind,
          [this, kind](XANCommand* sender, XANNotification*, XANClientData) {
            heard.push_back(kind);
            senders.push_back(sender);
          },
          nullptr);
    }
  }
  // Returns null when the dialog cannot be allocated, a case the allocation sweep relies on. Image
  // and path may both be null.
  XANMMediaImageDlgInfo* Open(XANPixelImage* image, const char* path) {
    XANEventScope scope;
    auto* info = new (std::nothrow) XANMMediaImageDlgInfo(host, "InfoDlg", image, path, 0x237);
    if (info) {
      info->SetVisibility(XANDialog::kShown);
    }
    return info;
  }
  std::string ValueShown(const char* id) {
    auto* label = Driver().FindAs<XANDlgLabel>((std::string("Host/InfoDlg/") + id).c_str());
    // The marker keeps a label that does not exist apart from one with empty text, which is what a
    // null path is expected to give.
    return label ? label->GetTitle().Std() : "<missing>";
  }
  XANDlgDialog* host = nullptr;
  std::vector<std::string> heard;
  std::vector<XANCommand*> senders;
};

TEST_F(InfoTest, ShowsSizeFormatBytesAndPath) {
  struct Case {
    int format;
    const char* formatText;
    const char* bytes;
  };
  // The picture has 3 * 2 = 6 pixels, so the byte counts follow from 4, 3, 1 and 2 bytes a pixel:
  // 24, 18, 6 and 12.
  const Case cases[] = {{XANPixelImage::kRGBA, "RGBA (format 3)", "24 bytes"},
                        {XANPixelImage::kRGB, "RGB (format 2)", "18 bytes"},
                        {XANPixelImage::kGrey, "Grey (format 1)", "6 bytes"},
                        {XANPixelImage::kGreyAlpha, "Grey + alpha (format 4)", "12 bytes"}};
  for (const Case& c : cases) {
    ImageRef image(XANPixelImage::Create(3, 2, c.format));
    ASSERT_NE(image, nullptr);
    XANMMediaImageDlgInfo* info = Open(image, "/tmp/pictures/a b.png");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(ValueShown("SizeValue"), "3 x 2 pixels");
    EXPECT_EQ(ValueShown("FormatValue"), c.formatText);
    EXPECT_EQ(ValueShown("BytesValue"), c.bytes);
    EXPECT_EQ(ValueShown("PathValue"), "/tmp/pictures/a b.png");
    EXPECT_EQ(info->GetSizeText().Std(), "3 x 2 pixels");
    EXPECT_TRUE(info->HasOKButton());
    EXPECT_EQ(info->GetTitle().Std(), "Properties");
    // Captions on the left, values on the right, one row each.
    int line = -1, kind = 0;
    ASSERT_TRUE(info->GetColumn(Driver().Find("Host/InfoDlg/Format"), line, kind));
    EXPECT_EQ(line, 0);
    ASSERT_TRUE(info->GetColumn(Driver().Find("Host/InfoDlg/FormatValue"), line, kind));
    EXPECT_EQ(line, 1);
    {
      XANEventScope scope;
      XANCommand::Destroy(info);
    }
    // Back to the reference held by the local ImageRef, so destroying the dialog gave up whatever
    // it had taken.
    EXPECT_EQ(image->GetRefCount(), 1u);
  }
}

TEST_F(InfoTest, OkAndCloseBoxBothTellTheOwnerOkOnceAndEndTheWindow) {
  for (bool closeBox : {false, true}) {
    heard.clear();
    senders.clear();
    ImageRef image(XANPixelImage::Create(2, 2, XANPixelImage::kRGBA));
    XANMMediaImageDlgInfo* info = Open(image, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(ValueShown("PathValue"), "");
    ASSERT_TRUE(closeBox ? Driver().CloseWindow("Host/InfoDlg") : Driver().PressOK("Host/InfoDlg"));
    // Comparing the whole list checks the number of notifications as well as their kind: the close
    // box too must arrive as one DiaOK.
    EXPECT_EQ(heard, std::vector<std::string>{"DiaOK"}) << closeBox;
    ASSERT_EQ(senders.size(), 1u);
    // By now info points to a destroyed dialog, so it serves here as an address to compare and
    // must not be dereferenced.
    EXPECT_EQ(senders[0], info);
    EXPECT_FALSE(XANCommand::IsAlive(info));
    EXPECT_EQ(Driver().Find("Host/InfoDlg"), nullptr);
    EXPECT_EQ(image->GetRefCount(), 1u);
  }
}

TEST_F(InfoTest, HoldsThePictureWhileItIsOpen) {
  // A raw pointer rather than an ImageRef, because the test gives up its own reference while the
  // dialog is still open. After OK is pressed the picture must not be touched again.
  XANPixelImage* image = XANPixelImage::Create(5, 4, XANPixelImage::kRGBA);
  XANMMediaImageDlgInfo* info = Open(image, "p.bmp");
  ASSERT_NE(info, nullptr);
  image->Release();  // the caller lets go first
  // 5 * 4 pixels at 4 bytes each make 80.
  EXPECT_EQ(info->GetBytesText().Std(), "80 bytes");
  EXPECT_TRUE(Driver().PressOK("Host/InfoDlg"));  // last reference goes with it (asan)
}

TEST_F(InfoTest, WithoutAPictureItSaysSo) {
  XANMMediaImageDlgInfo* info = Open(nullptr, nullptr);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(ValueShown("SizeValue"), "0 x 0 pixels");
  EXPECT_EQ(ValueShown("FormatValue"), "None");
  EXPECT_EQ(ValueShown("BytesValue"), "0 bytes");
}

TEST_F(InfoTest, ResourceTitleWins) {
  XANTempDir dir;
  dir.Write("text/XANMMediaImageDlgInfo.txt", "InfoDlg.Title = \"Picture facts\"\n");
  // Has to be in place before Open for the dialog to find its title there. Being declared after
  // dir, it is also destroyed before the directory object it points at.
  XANScopedResourceDir resources(dir.Path());
  XANMMediaImageDlgInfo* info = Open(nullptr, nullptr);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetTitle().Std(), "Picture facts");
}

TEST_F(InfoTest, AFailedAllocationNeverStopsItFromClosing) {
  ImageRef image(XANPixelImage::Create(2, 2, XANPixelImage::kRGBA));
  // Written to be run repeatedly: it starts with an empty list and accepts a dialog that could not
  // be created. Once Open returns a dialog, however incomplete, OK must still be heard once and
  // remove the window. The ASSERT leaves just this lambda, not the test.
  auto session = [&]() {
    heard.clear();
    if (!Open(image, "p.bmp")) {
      return;
    }
    ASSERT_TRUE(Driver().PressOK("Host/InfoDlg"));
    EXPECT_EQ(heard, std::vector<std::string>{"DiaOK"});
    EXPECT_EQ(Driver().Find("Host/InfoDlg"), nullptr);
  };
  // The count must be 1 on failing paths too, so a dialog that is half built may not keep a
  // reference.
  SweepEachAllocation(session, [&] { EXPECT_EQ(image->GetRefCount(), 1u); });
}

}  // namespace
