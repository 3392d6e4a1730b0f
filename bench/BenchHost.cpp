/*
 * Holds the window in which the benchmarks open their editors, and makes the pictures they edit.
 * The constructor builds and shows the window and points the input driver at it. Launch then adds
 * an editor inside one event, after which the gesture methods reach its controls by path. Viewer
 * follows the pointer that Launch stored, so it gives null before a launch or once that editor is
 * gone.
 */
#include "bench/BenchHost.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "bench/ReferencePictures.h"
#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "editor/XANRasterPad.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "viewing/XANMMediaImage2DViewer.h"

BenchHost::BenchHost() {
  XANApplication& app = XANApplication::Instance();
  window_ = new (std::nothrow) XANDlgDialog(app.GetRoot(), "Host", 0x2000000);
  if (window_) {
    window_->SetVisibility(XANDialog::kShown);
    driver_ = XANInputDriver(window_);
  }
  app.FlushDelayedDestructions();
}

BenchHost::~BenchHost() {
  XANCommand::Destroy(window_);
  XANApplication::Instance().FlushDelayedDestructions();
}

XANMMediaImageDlgEdit* BenchHost::Launch(const XANPixelImage& picture) {
  XANMMediaImageDlgEdit* editor = nullptr;
  XANApplication::Instance().RunEvent([&] {
    editor = LaunchEditor(window_, picture);
    // An editor already asked to go away is not shown.
    if (editor && !editor->IsDestructionRequested()) editor->SetVisibility(XANDialog::kShown);
  });
  editor_ = editor;
  return editor;
}

XANMMediaImage2DViewer* BenchHost::Viewer() const {
  // The stored pointer can outlast its editor, so IsAlive is asked before anything is read through
  // it.
  if (!editor_ || !XANCommand::IsAlive(editor_)) return nullptr;
  XANMMediaImageDlgFrmEdit* frame = editor_->GetEditFrame();
  return frame ? frame->GetViewer() : nullptr;
}

bool BenchHost::OpenNavigator() { return driver_.Click("Editor/Frame/Viewer/IconFrame/Navigator"); }

bool BenchHost::FitInSquareView() {
  return driver_.ResizeView("Editor/Frame/Viewer", 520, 520) &&
         driver_.Click("Editor/Frame/Viewer/IconFrame/ZoomBest");
}

bool BenchHost::ChooseBrushAtOneToOne() {
  // The point is chosen only if the Brush was accepted; the zoom is set either way and does not
  // affect the result.
  const bool chosen = ChooseTool("EditMode/Brush") && ChooseTool("Brushes/Point3");
  SetZoom(1);
  return chosen;
}

XANPixelImage* MakeUniformPicture(int side, unsigned int rgba) {
  XANPixelImage* picture = XANPixelImage::Create(side, side, XANPixelImage::kRGBA);
  unsigned char* p = picture ? picture->GetPixelsToModify() : nullptr;
  if (!p) return picture;
  // Widened before multiplying, so that a large side does not overflow int.
  const std::size_t count = static_cast<std::size_t>(side) * side;
  for (std::size_t i = 0; i < count; ++i) std::memcpy(p + i * 4, &rgba, 4);
  return picture;
}

XANPixelImage* MakePhotoPicture(int side) {
  XANPixelImage* picture = XANPixelImage::Create(side, side, XANPixelImage::kRGBA);
  unsigned char* p = picture ? picture->GetPixelsToModify() : nullptr;
  if (p) PaintPhoto(p, side, side);
  return picture;
}
