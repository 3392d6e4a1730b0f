/*
 * Launches editors under one host window and keeps a record of the notifications that reach it.
 * Both forms of Launch end at Open, which builds and shows the editor in a single event and
 * remembers it. The readers of the frame, viewer, framebuffer and title start from that remembered
 * pointer and give null or an empty string once the editor is gone.
 */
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
  window_->SetVisibility(XANDialog::kShown);
  driver_ = XANInputDriver(window_);
  // From any sender: the host hears whatever reaches its window.
  for (const char* kind : {"DiaOK", "DiaCANCEL", "WindClose"}) {
    // kind is captured by value; it points at a string literal, which outlives the callback.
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
  // Liveness and the working picture are sampled now, while the notification is handled, since
  // both may have changed by the time a test looks at Ends.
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
    if (editor && !editor->IsDestructionRequested()) editor->SetVisibility(XANDialog::kShown);
  });
  // Set after the event, so while make runs Editor still answers for the one launched before.
  editor_ = editor;
  return editor;
}

XANMMediaImageDlgEdit* EditorHost::Editor() const {
  // editor_ is not cleared when the editor dies, so IsAlive must be asked before the pointer is
  // used.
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
  // The host goes first: the base TearDown destroys every window under the root, and the host's
  // destructor still has to destroy its own.
  delete host_;
  host_ = nullptr;
  ToolkitFixture::TearDown();
}
