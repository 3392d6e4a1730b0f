#pragma once
// A host for editor tests: a visible host window under the application root that launches
// editors as the host program does (LaunchEditor inside an event, then shows the editor),
// counts the OK, Cancel and close notifications that reach it, and offers a driver rooted at
// it ("Editor/Frame/ToolBar/EditMode/Line") and readers of what a user sees.

#include <functional>
#include <string>
#include <vector>

#include "editor/XANRasterPad.h"
#include "platform/input/XANInputDriver.h"
#include "platform/toolkit/XANDlgDialog.h"
#include "tests/support/EditorGestures.h"
#include "tests/support/TestPictures.h"
#include "tests/support/ToolkitFixture.h"

class XANMMediaImage2DViewer;
class XANMMediaImageDlgEdit;
class XANMMediaImageDlgFrmEdit;
class XANPixelImage;

class EditorHost : public EditorGestures {
 public:
  // One notification that reached the host's window.
  struct End {
    std::string kind;    // "DiaOK", "DiaCANCEL", "WindClose"
    XANCommand* sender;  // who raised it
    bool editorAlive;    // the sender still existed while the host handled it
    bool hadImage;       // GetImage answered a picture while the host handled it
  };

  EditorHost();
  ~EditorHost() override;  // destroys the host window with everything under it
  EditorHost(const EditorHost&) = delete;
  EditorHost& operator=(const EditorHost&) = delete;

  XANDlgDialog* Window() const { return window_; }

  // LaunchEditor (this module's, or one looked up in a loaded library) on picture inside one
  // event; the editor is then shown, as the host does. Returns what LaunchEditor returned.
  XANMMediaImageDlgEdit* Launch(const XANPixelImage& picture);
  XANMMediaImageDlgEdit* Launch(XANLaunchEditorFn launch, const XANPixelImage& picture);
  // Builds an editor with make (given the host window) inside one event and shows it.
  XANMMediaImageDlgEdit* Open(const std::function<XANMMediaImageDlgEdit*(XANDialog*)>& make);

  // The ends that reached the host, in order, and counts by kind.
  const std::vector<End>& Ends() const { return ends_; }
  int OkCount() const { return Count("DiaOK"); }
  int CancelCount() const { return Count("DiaCANCEL"); }
  int CloseCount() const { return Count("WindClose"); }

  // The editor launched last while it lives (null once it is gone), its frame and viewer.
  XANMMediaImageDlgEdit* Editor() const;
  XANMMediaImageDlgFrmEdit* Frame() const;
  XANMMediaImage2DViewer* Viewer() const override;
  // The working picture as the host reads it: GetImage of the module linked into the test,
  // or the one given here (looked up in a loaded library).
  const XANPixelImage* WorkingPicture() const { return readImage_(); }
  void SetImageReader(XANGetImageFn read) { readImage_ = read; }
  // What the viewer's drawing area shows (row 0 at the bottom), or null.
  const XANPixelImage* ViewerFramebuffer() const;
  // The editor window's title.
  std::string Title() const;

 private:
  int Count(const char* kind) const;
  void Record(const char* kind, XANCommand* sender);

  XANDlgDialog* window_ = nullptr;
  XANMMediaImageDlgEdit* editor_ = nullptr;
  XANGetImageFn readImage_ = &::GetImage;
  std::vector<End> ends_;
};

// Test fixture: a clean application (ToolkitFixture) and one host.
class EditorHostTest : public ToolkitFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  EditorHost& Host() { return *host_; }

 private:
  EditorHost* host_ = nullptr;
};

// Pictures and pixels: the shared helpers, under the names the editor tests use.
using xantest::CountPixels;
using xantest::ImageRef;
using xantest::MakeFilledPicture;
using xantest::PixelAt;
using xantest::Rgba;
using xantest::SamePixels;
