#include "host/XANRasterPadHost.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "editor/XANMMediaImageDlgEdit.h"
#include "frontend/qt/XANQtPresenter.h"
#include "host/XANHostOptions.h"
#include "host/XANHostPictureLoader.h"
#include "platform/base/XANSystem.h"
#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgDialog.h"

namespace {

constexpr unsigned long kIconStyle = 0x800;
constexpr int kNewIconSide = 32;
constexpr const char* kEnds[] = {"DiaOK", "DiaCANCEL", "WindClose"};

int TypeOf(const std::string& path) {
  const XANString extension = XANMMediaImageFileManager::GetFileExtension(path.c_str());
  return XANMMediaImageFileManager::GetTypeFromExtension(extension.c_str());
}

}  // namespace

XANRasterPadHost::~XANRasterPadHost() {
  if (picture_) picture_->Release();
  XANApplication& app = XANApplication::Instance();
  app.FlushDelayedDestructions();
  if (window_ && XANCommand::IsAlive(window_)) XANCommand::Destroy(window_);
  app.FlushDelayedDestructions();
}

std::string XANRasterPadHost::SamplePath() {
  return XANApplication::Instance().GetResourceDirectory() + "/sample/sample.png";
}

bool XANRasterPadHost::Fail(int status, const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "rasterpad: %s\n", message.c_str());
  Finish(status);
  return false;
}

XANPixelImage* XANRasterPadHost::OpenPicture(const std::string& path) {
  // A file that cannot be opened at all is said so here; one that opens but is not a picture
  // the readers know is said so by the reader itself, in one line with the reason.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    Fail(1, "cannot read " + path + ": " + std::strerror(errno));
    return nullptr;
  }
  std::fclose(file);
  XANFileInfo info;
  if (XANGetFileInfo(path.c_str(), &info) == 0 && info.isDirectory) {
    Fail(1, "cannot read " + path + ": it is a folder");
    return nullptr;
  }
  // A large file is read once the window system is there, with a window showing at once.
  if (!QApplication::instance() && info.size >= XANHostPictureLoader::kLargeFileBytes) {
    deferred_ = true;
    return nullptr;
  }
  XANPixelImage* picture = info.size >= XANHostPictureLoader::kLargeFileBytes
                               ? XANHostPictureLoader::Read(path)
                               : XANPixelImage::CreateFromFile(path.c_str(), 1, 0);
  if (!picture) Fail(1, "");
  return picture;
}

bool XANRasterPadHost::Prepare(const XANHostOptions& options) {
  const bool sample = options.File().empty() && !options.NewIcon();
  newIcon_ = options.NewIcon();
  source_ = sample ? SamplePath() : options.File();
  target_ = !options.Output().empty() ? options.Output() : (sample ? "" : options.File());
  if (!newIcon_) {
    picture_ = OpenPicture(source_);
    if (!picture_ && !deferred_) return false;
  }
  // Known before the user edits anything: an OK could not save.
  if (!target_.empty() && TypeOf(target_) == XANMMediaImageFileManager::kUnknown) {
    return Fail(2, "cannot save to " + target_ +
                       ": unknown file type (name it .bmp, .png or .jpg, or use --output)");
  }
  std::string error;
  if (!module_.Load(error)) return Fail(1, error);
  if (module_.Marker() != 1) return Fail(1, module_.Path() + " is not the editor module");
  return true;
}

bool XANRasterPadHost::Launch() {
  if (deferred_ && !finished_) {
    deferred_ = false;
    picture_ = OpenPicture(source_);
  }
  if (finished_ || (!newIcon_ && !picture_)) return false;
  XANApplication::Instance().RunEvent([&] {
    window_ = new (std::nothrow) XANDlgDialog(XANApplication::Instance().GetRoot(), "Host", 0);
    if (!window_) return;
    if (newIcon_) {
      editor_ =
          module_.CreateNewIconEditor(window_, "Editor", kNewIconSide, kNewIconSide, kIconStyle);
    } else {
      editor_ = module_.LaunchEditor(window_, *picture_);
    }
    if (!editor_) return;
    Listen();
    editor_->SetVisibility(2);
  });
  // The editor works on its own copy.
  if (picture_) picture_->Release();
  picture_ = nullptr;
  if (!editor_) return Fail(1, "the editor cannot be created (out of memory)");
  // An editor that cannot take the picture warns and cancels while it is being built.
  if (!XANCommand::IsAlive(editor_) || editor_->IsDestructionRequested()) {
    editor_ = nullptr;
    return Fail(1, "the editor cannot open " + source_);
  }
  return true;
}

void XANRasterPadHost::Listen() {
  for (const char* kind : kEnds) {
    window_->AddCallback(
        editor_, XANNotification::Intern(kind),
        [this](XANCommand* sender, XANNotification* n, XANClientData) { OnEnd(sender, n); },
        nullptr);
  }
}

void XANRasterPadHost::OnEnd(XANCommand* sender, XANNotification* notification) {
  if (finished_ || sender != editor_ || !notification) return;
  int status = 0;
  if (notification->IsKind("DiaOK")) status = SaveResult() ? 0 : 1;
  // The editor goes after this event; it is not ours to name any more.
  editor_ = nullptr;
  Finish(status);
}

bool XANRasterPadHost::SaveResult() {
  if (target_.empty()) {
    std::printf("rasterpad: %s is not saved (use --output PATH to keep it)\n",
                newIcon_ ? "the new icon" : "the sample picture");
    return true;
  }
  // The editor still exists while its OK is delivered: its picture is the result. The
  // new-icon editor is not one LaunchEditor made: the entry point does not know it.
  const XANPixelImage* result = newIcon_ ? module_.ImageOf(editor_) : module_.GetImage();
  if (!result) {
    std::fprintf(stderr, "rasterpad: the editor has no picture to save\n");
    return false;
  }
  if (XANMMediaImageFileManager::Write(result, XANUnicodeString(target_), TypeOf(target_),
                                       nullptr) < 0) {
    std::fprintf(stderr, "rasterpad: cannot write %s (the file is left as it was)\n",
                 target_.c_str());
    return false;
  }
  std::printf("rasterpad: saved %s\n", target_.c_str());
  return true;
}

void XANRasterPadHost::Finish(int status) {
  if (finished_) return;
  finished_ = true;
  status_ = status;
  std::fflush(stdout);
  if (onFinished_) onFinished_();
}

XANDialog* XANRasterPadHost::Editor() const {
  return editor_ && XANCommand::IsAlive(editor_) ? editor_ : nullptr;
}

QWidget* XANRasterPadHost::EditorWindow(const XANQtPresenter& presenter) const {
  return presenter.WidgetOf(Editor());
}

bool XANRasterPadHost::WriteScreenshot(const XANQtPresenter& presenter,
                                       const std::string& path) const {
  QWidget* window = EditorWindow(presenter);
  if (!window) return false;
  return window->grab().save(QString::fromStdString(path), "PNG");
}
