#include "bench/BenchHost.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "editor/XANRasterPad.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "viewing/XANMMediaImage2DViewer.h"

namespace {
constexpr const char* kViewerPath = "Editor/Frame/Viewer";

XANMMediaImage2DViewer* ViewerOf(XANMMediaImageDlgEdit* editor) {
  if (!editor || !XANCommand::IsAlive(editor)) return nullptr;
  XANMMediaImageDlgFrmEdit* frame = editor->GetEditFrame();
  return frame ? frame->GetViewer() : nullptr;
}
}  // namespace

BenchHost::BenchHost() {
  XANApplication& app = XANApplication::Instance();
  window_ = new (std::nothrow) XANDlgDialog(app.GetRoot(), "Host", 0x2000000);
  if (window_) {
    window_->SetVisibility(2);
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
    if (editor && !editor->IsDestructionRequested()) editor->SetVisibility(2);
  });
  editor_ = editor;
  return editor;
}

void BenchHost::SetZoom(int zoom) {
  XANMMediaImage2DViewer* viewer = ViewerOf(editor_);
  if (!viewer) return;
  XANApplication::Instance().RunEvent([&] { viewer->SetZoomAt(zoom, 0, 0); });
}

void BenchHost::ViewOf(int x, int y, double& vx, double& vy) const {
  XANMMediaImage2DViewer* viewer = ViewerOf(editor_);
  const int zoom = viewer ? viewer->GetZoomFactor() : 1;
  const int ox = viewer ? viewer->GetOriginX() : 0;
  const int oy = viewer ? viewer->GetOriginY() : 0;
  if (zoom >= 1) {
    vx = (x - ox) * zoom + 0.5;
    vy = (y - oy) * zoom + 0.5;
  } else {
    vx = (x - ox) / -zoom + 0.5;
    vy = (y - oy) / -zoom + 0.5;
  }
}

bool BenchHost::PressAt(int x, int y) {
  double vx, vy;
  ViewOf(x, y, vx, vy);
  return driver_.Press(kViewerPath, vx, vy);
}

bool BenchHost::DragTo(int x, int y) {
  double vx, vy;
  ViewOf(x, y, vx, vy);
  return driver_.Drag(kViewerPath, vx, vy);
}

bool BenchHost::ReleaseAt(int x, int y) {
  double vx, vy;
  ViewOf(x, y, vx, vy);
  return driver_.Release(kViewerPath, vx, vy);
}

bool BenchHost::ClickAt(int x, int y) {
  double vx, vy;
  ViewOf(x, y, vx, vy);
  return driver_.ClickAt(kViewerPath, vx, vy);
}

bool BenchHost::ChooseTool(const char* name) {
  return driver_.Click((std::string("Editor/Frame/ToolBar/") + name).c_str());
}

bool BenchHost::Command(const char* name) {
  return driver_.Click((std::string("Editor/Frame/CommandBar/") + name).c_str());
}

bool BenchHost::OpenNavigator() { return driver_.Click("Editor/Frame/Viewer/IconFrame/Navigator"); }

XANPixelImage* MakeUniformPicture(int side, unsigned int rgba) {
  XANPixelImage* picture = XANPixelImage::Create(side, side, XANPixelImage::kRGBA);
  unsigned char* p = picture ? picture->GetPixelsToModify() : nullptr;
  if (!p) return picture;
  const std::size_t count = static_cast<std::size_t>(side) * side;
  for (std::size_t i = 0; i < count; ++i) std::memcpy(p + i * 4, &rgba, 4);
  return picture;
}

XANPixelImage* MakePhotoPicture(int side) {
  XANPixelImage* picture = XANPixelImage::Create(side, side, XANPixelImage::kRGBA);
  unsigned char* p = picture ? picture->GetPixelsToModify() : nullptr;
  if (!p) return picture;
  unsigned int seed = 12345;
  const double k = 6.2831853 / side;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double shade[3] = {0.5 + 0.4 * std::sin(x * k * 1.3) * std::cos(y * k * 0.7),
                               0.5 + 0.4 * std::sin((x + y) * k * 0.9),
                               0.5 + 0.4 * std::cos(x * k * 0.4 - y * k * 1.1)};
      for (int c = 0; c < 3; ++c) {
        seed = seed * 1103515245u + 12345u;
        const int grain = static_cast<int>((seed >> 16) % 13) - 6;
        int v = static_cast<int>(shade[c] * 255.0) + grain;
        v = v < 0 ? 0 : v > 255 ? 255 : v;
        *p++ = static_cast<unsigned char>(v);
      }
      *p++ = 255;
    }
  }
  return picture;
}
