#include "tests/support/EditorHost.h"

#include <cstring>
#include <new>

#include "editframe/XANMMediaImageDlgFrmEdit.h"
#include "editor/XANMMediaImageDlgEdit.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANApplication.h"
#include "viewing/XANMMediaImage2DViewer.h"

EditorHost::EditorHost() {
  XANApplication& app = XANApplication::Instance();
  window_ = new (std::nothrow) XANDlgDialog(app.GetRoot(), "Host", 0x2000000);
  if (!window_) return;
  window_->SetVisibility(2);
  driver_ = XANInputDriver(window_);
  // From any sender: the host hears whatever reaches its window.
  for (const char* kind : {"DiaOK", "DiaCANCEL", "WindClose"}) {
    window_->AddCallback(
        nullptr, kind,
        [this, kind](XANCommand* sender, XANNotification*, XANClientData) { Record(kind, sender); },
        nullptr);
  }
  app.FlushDelayedDestructions();
}

EditorHost::~EditorHost() {
  XANApplication& app = XANApplication::Instance();
  XANCommand::Destroy(window_);
  app.FlushDelayedDestructions();
}

void EditorHost::Record(const char* kind, XANCommand* sender) {
  ends_.push_back(End{kind, sender, XANCommand::IsAlive(sender), WorkingPicture() != nullptr});
}

int EditorHost::Count(const char* kind) const {
  int n = 0;
  for (const End& e : ends_) n += e.kind == kind ? 1 : 0;
  return n;
}

XANMMediaImageDlgEdit* EditorHost::Launch(const XANPixelImage& picture) {
  return Launch(&LaunchEditor, picture);
}

XANMMediaImageDlgEdit* EditorHost::Launch(XANLaunchEditorFn launch, const XANPixelImage& picture) {
  return Open([launch, &picture](XANDialog* parent) { return launch(parent, picture); });
}

XANMMediaImageDlgEdit* EditorHost::Open(
    const std::function<XANMMediaImageDlgEdit*(XANDialog*)>& make) {
  XANMMediaImageDlgEdit* editor = nullptr;
  XANApplication::Instance().RunEvent([&] {
    editor = make(window_);
    // An editor that ended itself while it was built (Cancel) is not shown.
    if (editor && !editor->IsDestructionRequested()) editor->SetVisibility(2);
  });
  editor_ = editor;
  return editor;
}

XANMMediaImageDlgEdit* EditorHost::Editor() const {
  return XANCommand::IsAlive(editor_) ? editor_ : nullptr;
}

XANMMediaImageDlgFrmEdit* EditorHost::Frame() const {
  XANMMediaImageDlgEdit* editor = Editor();
  return editor ? editor->GetEditFrame() : nullptr;
}

XANMMediaImage2DViewer* EditorHost::Viewer() const {
  XANMMediaImageDlgFrmEdit* frame = Frame();
  return frame ? frame->GetViewer() : nullptr;
}

const XANPixelImage* EditorHost::ViewerFramebuffer() const {
  XANMMediaImage2DViewer* viewer = Viewer();
  if (!viewer || !viewer->GetMainViewer()) return nullptr;
  return viewer->GetMainViewer()->GetFramebuffer();
}

std::string EditorHost::Title() const {
  XANMMediaImageDlgEdit* editor = Editor();
  return editor ? editor->GetTitle().Std() : std::string();
}

void EditorHostTest::SetUp() {
  ToolkitFixture::SetUp();
  host_ = new EditorHost();
}

void EditorHostTest::TearDown() {
  delete host_;
  host_ = nullptr;
  ToolkitFixture::TearDown();
}

XANPixelImage* MakeFilledPicture(int width, int height, int format, unsigned int rgba) {
  XANPixelImage* picture = XANPixelImage::Create(width, height, format);
  if (!picture) return nullptr;
  const int bpp = picture->GetbytesPerPixel();
  unsigned char* pixels = picture->GetPixelsToModify();
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(rgba), static_cast<unsigned char>(rgba >> 8),
      static_cast<unsigned char>(rgba >> 16), static_cast<unsigned char>(rgba >> 24)};
  for (std::size_t i = 0; pixels && i < static_cast<std::size_t>(width) * height; ++i) {
    std::memcpy(pixels + i * bpp, bytes, bpp < 4 ? bpp : 4);
  }
  return picture;
}

unsigned int PixelAt(const XANPixelImage* picture, int x, int y) {
  if (!picture || picture->GetFormat() != XANPixelImage::kRGBA) return 0;
  if (x < 0 || y < 0 || x >= picture->GetWidth() || y >= picture->GetHeight()) return 0;
  const unsigned char* p =
      picture->GetPixelsToRead() + (static_cast<std::size_t>(y) * picture->GetWidth() + x) * 4;
  return Rgba(p[0], p[1], p[2], p[3]);
}

int CountPixels(const XANPixelImage* picture, unsigned int rgba) {
  if (!picture) return 0;
  int n = 0;
  for (int y = 0; y < picture->GetHeight(); ++y) {
    for (int x = 0; x < picture->GetWidth(); ++x) n += PixelAt(picture, x, y) == rgba ? 1 : 0;
  }
  return n;
}

bool SamePixels(const XANPixelImage* a, const XANPixelImage* b) {
  if (!a || !b) return false;
  if (a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight() ||
      a->GetFormat() != b->GetFormat()) {
    return false;
  }
  return std::memcmp(a->GetPixelsToRead(), b->GetPixelsToRead(), a->GetByteCount()) == 0;
}
