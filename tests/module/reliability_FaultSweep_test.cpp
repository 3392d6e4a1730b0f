// The fault-injection sweep. One scripted run uses the whole editor as a user would: launch on
// a picture; every tool pressed, dragged and released; every command, Save answered both ways;
// the colour edit, colour adjust, properties, navigator and new image windows; OK. The run is
// counted once, then repeated with each of its allocations failing in turn. Every repetition
// must end cleanly: nothing crashes, nothing names a destroyed object, no window is left
// behind, and the sanitizer build sees no memory error and no leak.
//
// The sanitizer build sweeps every allocation (split into shards that CTest runs side by
// side); the default build sweeps every seventh, which still reaches each step of the run.

#include <gtest/gtest.h>

#include <cstdio>
#include <new>
#include <string>

#include "common/XANMMediaImageToolTable.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "platform/base/XANFaultInjector.h"
#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"
#include "platform/viewer/XANKeybdEvent.h"
#include "tests/support/EditorHost.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
constexpr int kStride = 1;
#else
constexpr int kStride = 7;
#endif
constexpr int kShards = 8;

namespace {

constexpr int kYes = 3, kNo = 2;

// The scripted run. Driver calls on what a failed allocation left out simply do nothing.
void FullEditingRun(EditorHost& host, const XANPixelImage& picture, const std::string& file) {
  XANInputDriver& d = host.Driver();
  host.Launch(picture);
  const char* viewer = "Editor/Frame/Viewer";
  for (int i = 0; i < XANMMediaImageToolTable::Count(); ++i) {
    const XANMMediaImageTool* row = XANMMediaImageToolTable::At(i);
    if (!row->offered) continue;
    const std::string tool = row->identifier;
    d.Click(("Editor/Frame/ToolBar/EditMode/" + tool).c_str());
    if (tool == "Brush") d.Click("Editor/Frame/ToolBar/SubTool/Brushes/Square2");
    if (tool == "Rect") d.Click("Editor/Frame/ToolBar/SubTool/FillMode/Both");
    if (tool == "Ellipse") d.Click("Editor/Frame/ToolBar/SubTool/FillMode/Solid");
    d.Press(viewer, 6.5, 6.5);
    d.Drag(viewer, 14.5, 9.5);
    d.Drag(viewer, 30.5, 22.5);
    d.Release(viewer, 30.5, 22.5);
  }
  // The buttons, modifiers, hovers and keys of the tools.
  d.Key(viewer, 'L');
  d.Press(viewer, 6.5, 6.5, XANMouseButton::Right, XANModShift);
  d.Drag(viewer, 20.5, 9.5, XANModShift);
  d.Key(viewer, XANKeybdEvent::kEscape);
  d.Release(viewer, 20.5, 9.5);
  d.Key(viewer, 'P');
  d.ClickAt(viewer, 8.5, 8.5);
  d.Hover(viewer, 20.5, 12.5);
  d.DoubleClickAt(viewer, 20.5, 12.5);
  d.Key(viewer, 'X');
  d.Key(viewer, 'D');
  d.Key(viewer, 'F');
  d.SetSliderValue("Editor/Frame/ToolBar/SubTool/Tolerance/ToleranceSlider", 10);
  d.ClickAt(viewer, 30.5, 20.5, XANMouseButton::Left, XANModShift);
  d.ClickAt(viewer, 10.5, 10.5, XANMouseButton::Right, XANModAlt);
  d.Key(viewer, XANKeybdEvent::kZoomIn);
  d.Key(viewer, XANKeybdEvent::kRight);
  d.Click("Editor/Frame/Viewer/IconFrame/ZoomOut");

  // Colour edit: pick a palette colour, open it, change it, close.
  d.ClickAt("Editor/Frame/Palette/ColorViewer", 5, 5);
  d.DoubleClickAt("Editor/Frame/Palette/ColorViewer", 5, 5);
  d.SetSliderValue("Editor/Frame/Color/Color/Red", 90);
  d.CloseWindow("Editor/Frame/Color");

  // Commands.
  d.Click("Editor/Frame/CommandBar/Flip");
  d.Answer(kNo);
  d.Click("Editor/Frame/CommandBar/Clear");
  d.Answer(kYes);
  d.Click("Editor/Frame/CommandBar/Clear");
  d.Click("Editor/Frame/CommandBar/Property");
  d.PressOK("Editor/Frame/InfoDlg");
  d.Click("Editor/Frame/CommandBar/Brightness");
  d.SetSliderValue("Editor/Frame/Color adjust/ColorAdjust/BrightnessSlider", 30);
  d.SetSliderValue("Editor/Frame/Color adjust/ColorAdjust/GammaSlider", 1.5);
  d.PressOK("Editor/Frame/Color adjust");
  d.CloseWindow("Editor/Frame/Color adjust");

  // Undo every step and redo them, by the keys and the buttons: the picture comes back as it
  // was, whatever the history could keep.
  if (XANMMediaImageDlgFrmEdit* frame = host.Frame()) {
    XANPixelImage* edited = frame->GetImage() ? frame->GetImage()->Duplicate() : nullptr;
    for (int i = 0; i < 64 && frame->CanUndo(); ++i) d.WindowKey("Editor", 'Z', 1);
    d.Click("Editor/Frame/CommandBar/Redo");
    for (int i = 0; i < 64 && frame->CanRedo(); ++i) d.WindowKey("Editor", 'Z', 3);
    d.Click("Editor/Frame/CommandBar/Undo");
    d.WindowKey("Editor", 'Y', 1);
    if (edited && !frame->CanRedo()) {
      EXPECT_TRUE(SamePixels(frame->GetImage(), edited)) << "undo and redo lost a change";
    }
    if (edited) edited->Release();
  }

  // Save over an existing file: declined (the dialog stays, cancelled), then accepted.
  d.Click("Editor/Frame/CommandBar/Save");
  d.Answer(kNo);
  d.ChooseFile("Editor/Frame/SaveAs", file.c_str());
  d.PressCancel("Editor/Frame/SaveAs");
  d.Click("Editor/Frame/CommandBar/Save");
  d.Answer(kYes);
  d.ChooseFile("Editor/Frame/SaveAs", file.c_str());

  // Navigator.
  d.Click("Editor/Frame/Viewer/IconFrame/Navigator");
  d.ClickAt("Editor/Frame/Viewer/Navigator/Viewer", 10.5, 10.5);
  d.Click("Editor/Frame/Viewer/Navigator/ZoomFrame/ZoomIn");
  d.CloseWindow("Editor/Frame/Viewer/Navigator");

  d.PressOK("Editor");

  // A new icon: the new image window, a size, OK, one stroke, OK.
  host.Open([](XANDialog* parent) {
    return new (std::nothrow) XANMMediaImageDlgEdit(parent, "Icon", 16, 16, XANMMIIconStyle);
  });
  d.SelectComboLine("Icon/New/Combo", 1);
  d.PressOK("Icon/New");
  d.Click("Icon/Frame/ToolBar/EditMode/Line");
  d.Press("Icon/Frame/Viewer", 3.5, 3.5);
  d.Release("Icon/Frame/Viewer", 12.5, 9.5);
  d.PressOK("Icon");
  XANApplication::Instance().ClearAnswers();
}

class FaultSweep : public ToolkitFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    picture_ = MakeFilledPicture(40, 30, XANPixelImage::kRGBA, Rgba(200, 120, 40));
    ASSERT_NE(picture_, nullptr);
    file_ = folder_.Path() + "/saved.bmp";
    ASSERT_EQ(0,
              XANMMediaImageFileManager::Write(picture_, file_, XANMMediaImageFileManager::kBMP));
  }
  void TearDown() override {
    if (picture_) picture_->Release();
    ToolkitFixture::TearDown();
  }
  // One run with the n-th allocation failing (0: none); the number of allocations it made.
  long Run(long n) {
    long count = 0;
    {
      EditorHost host;
      XANFaultInjector::Reset();
      XANFaultInjector::FailNthAllocation(n);
      FullEditingRun(host, *picture_, file_);
      count = XANFaultInjector::AllocationCount();
      if (n > 0) {
        EXPECT_EQ(1, XANFaultInjector::FailureCount()) << "allocation " << n << " never came";
      } else {
        // The healthy run went all the way: both editors ended with OK, and the two clears
        // and the two overwrites were asked.
        EXPECT_EQ(2, host.OkCount());
        EXPECT_EQ(4u, XANApplication::Instance().GetQuestions().size());
      }
      // Whatever is still open is consistent: a working picture is RGBA of the frame's size.
      XANMMediaImageDlgFrmEdit* frame = host.Frame();
      if (frame && frame->GetImage()) {
        EXPECT_EQ(XANPixelImage::kRGBA, frame->GetImage()->GetFormat());
        EXPECT_EQ(frame->GetImageWidth(), frame->GetImage()->GetWidth());
      }
      XANFaultInjector::Reset();
    }
    EXPECT_EQ(0, Root()->GetChildCount()) << "a window outlived its host";
    return count;
  }

  XANTempDir folder_;
  std::string file_;
  XANPixelImage* picture_ = nullptr;
};

TEST_P(FaultSweep, EveryFailedAllocationEndsCleanly) {
  const long count = Run(0);
  ASSERT_GT(count, 100) << "the scripted run did not get far";
  std::printf("the scripted run makes %ld allocations\n", count);
  for (long n = 1 + GetParam() * kStride; n <= count; n += kShards * kStride) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(count) +
                 " failed: " + XANFaultInjector::LastFailure());
    Run(n);
    if (HasFailure()) break;  // the first broken repetition tells enough
  }
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(0, __lsan_do_recoverable_leak_check()) << "a repetition leaked";
#endif
}

INSTANTIATE_TEST_SUITE_P(Shards, FaultSweep, ::testing::Range(0, kShards));

}  // namespace
