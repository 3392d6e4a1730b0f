#include "host/XANRasterPadHost.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "editor/XANMMediaImageDlgEdit.h"
#include "frontend/qt/XANQtPresenter.h"
#include "host/XANHostOptions.h"
#include "host/XANHostPictureLoader.h"
#include "platform/base/XANSystem.h"
#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"
#include "platform/input/XANInputDriver.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDlgDialog.h"

namespace {

constexpr unsigned long kImageStyle = 0x400;
constexpr unsigned long kIconStyle = 0x800;
constexpr int kNewIconSide = 32;
constexpr const char* kEnds[] = {"DiaOK", "DiaCANCEL", "WindClose"};

int TypeOf(const std::string& path) {
  const XANString extension = XANMMediaImageFileManager::GetFileExtension(path.c_str());
  return XANMMediaImageFileManager::GetTypeFromExtension(extension.c_str());
}

// Why a file cannot be opened, as a user would put it.
std::string OpenError(int error) {
  switch (error) {
    case ENOENT:
      return "there is no such file";
    case EACCES:
    case EPERM:
      return "you may not read it";
    default:
      return std::strerror(error);
  }
}

// The path as given, made absolute: Save proposes its folder.
std::string Absolute(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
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

bool XANRasterPadHost::Fail(int status, const std::string& message, const std::string& detail) {
  message_ = "rasterpad: " + message;
  std::fprintf(stderr, "%s\n", message_.c_str());
  if (verbose_ && !detail.empty() && detail != message) {
    std::fprintf(stderr, "rasterpad: (%s)\n", detail.c_str());
  }
  Finish(status);
  return false;
}

XANPixelImage* XANRasterPadHost::OpenPicture(const std::string& path) {
  // Every reason is told here, in one line: the readers' own line is not printed.
  const std::string what = "cannot open " + path + ": ";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    const int error = errno;
    Fail(1, what + OpenError(error), std::strerror(error));
    return nullptr;
  }
  std::fclose(file);
  XANFileInfo info;
  if (XANGetFileInfo(path.c_str(), &info) == 0 && info.isDirectory) {
    Fail(1, what + "it is a folder");
    return nullptr;
  }
  // A large file is read once the window system is there, with a window showing at once.
  if (!QApplication::instance() && info.size >= XANHostPictureLoader::kLargeFileBytes) {
    deferred_ = true;
    return nullptr;
  }
  XANMMediaImageFileManager::SetReportOnStderr(false);
  XANPixelImage* picture = info.size >= XANHostPictureLoader::kLargeFileBytes
                               ? XANHostPictureLoader::Read(path)
                               : XANPixelImage::CreateFromFile(path.c_str(), 1, 0);
  XANMMediaImageFileManager::SetReportOnStderr(true);
  if (!picture) {
    Fail(1, what + XANMMediaImageFileManager::GetLastReason(),
         XANMMediaImageFileManager::GetLastDetail());
  }
  return picture;
}

bool XANRasterPadHost::Prepare(const XANHostOptions& options) {
  const bool sample = options.File().empty() && !options.NewIcon();
  newIcon_ = options.NewIcon();
  verbose_ = options.Verbose();
  screenshot_ = !options.Screenshot().empty();
  source_ = sample ? SamplePath() : options.File();
  target_ = !options.Output().empty() ? options.Output() : (sample ? "" : options.File());
  // The file Save proposes: the one opened, or the one a new icon goes to.
  if (!sample) editorPath_ = Absolute(newIcon_ ? target_ : source_);
  if (!newIcon_) {
    picture_ = OpenPicture(source_);
    if (!picture_ && !deferred_) return false;
  }
  // Written back to the file opened, a name without a known extension keeps the type of
  // its content.
  targetType_ = target_.empty() ? XANMMediaImageFileManager::kUnknown : TypeOf(target_);
  if (targetType_ == XANMMediaImageFileManager::kUnknown && !newIcon_ && target_ == source_) {
    targetType_ = XANMMediaImageFileManager::GetTypeOfFile(source_.c_str());
  }
  // Known before the user edits anything: an OK could not save. A screenshot saves nothing.
  if (!target_.empty() && targetType_ == XANMMediaImageFileManager::kUnknown &&
      options.Screenshot().empty()) {
    return Fail(2, "cannot save to " + target_ +
                       ": unknown file type (name it .bmp, .png, .jpg or .ico, or use --output)");
  }
  if (!FitsTarget()) return false;
  std::string error;
  if (!module_.Load(error)) return Fail(1, error);
  if (module_.Marker() != 1) return Fail(1, module_.Path() + " is not the editor module");
  return true;
}

// An icon holds at most 256 x 256 pixels: an OK could not save a larger picture there.
bool XANRasterPadHost::FitsTarget() {
  if (picture_ && TypeOf(target_) == XANMMediaImageFileManager::kICO &&
      (picture_->GetWidth() > 256 || picture_->GetHeight() > 256)) {
    return Fail(2, "cannot save a " + std::to_string(picture_->GetWidth()) + " x " +
                       std::to_string(picture_->GetHeight()) + " picture to " + target_ +
                       ": an icon is at most 256 x 256 pixels (use --output with another type)");
  }
  return true;
}

bool XANRasterPadHost::Launch() {
  // A large file is read only now: what its picture is checked for is checked now too.
  if (deferred_ && !finished_) {
    deferred_ = false;
    picture_ = OpenPicture(source_);
    if (picture_ && !FitsTarget()) return false;
  }
  if (finished_ || (!newIcon_ && !picture_)) return false;
  // Changes a crash left behind may come back instead of the saved picture. A screenshot
  // edits nothing: it neither offers them nor keeps any.
  if (!recovery_.Begin(screenshot_ ? std::string() : EditedName())) {
    Finish(0);
    return false;
  }
  XANPixelImage* restored = recovery_.TakeRestored();
  if (restored) {
    if (picture_) picture_->Release();
    picture_ = restored;
  }
  recovery_.SetSave(target_, [this](std::string& reason) {
    const bool saved = SaveResult();
    reason = saveFailure_;
    return saved;
  });
  XANApplication::Instance().RunEvent([&] {
    window_ = new (std::nothrow) XANDlgDialog(XANApplication::Instance().GetRoot(), "Host", 0);
    if (!window_) return;
    if (restored) {
      editor_ =
          module_.CreateEditor(window_, "Editor", *picture_, newIcon_ ? kIconStyle : kImageStyle);
      module_.MarkUnsaved(editor_);
    } else if (newIcon_) {
      editor_ =
          module_.CreateNewIconEditor(window_, "Editor", kNewIconSide, kNewIconSide, kIconStyle);
    } else {
      editor_ = module_.LaunchEditor(window_, *picture_);
    }
    if (!editor_) return;
    if (!editorPath_.empty()) module_.SetFilePath(editor_, XANUnicodeString(editorPath_));
    Listen();
    // The edit frame may report under its own name; found as any dialog object is (the
    // module's classes are not the host's to call).
    recovery_.Attach(editor_, XANInputDriver(editor_).Find("Frame"), restored);
    editor_->SetVisibility(XANDialog::kShown);
  });
  // The editor works on its own copy.
  if (picture_) picture_->Release();
  picture_ = nullptr;
  if (!editor_) return Fail(1, "the editor cannot be created (out of memory)");
  // An editor that cannot take the picture warns and cancels while it is being built.
  if (!XANCommand::IsAlive(editor_) || editor_->IsDestructionRequested()) {
    editor_ = nullptr;
    return Fail(1, "cannot open " + source_ + ": there is not enough memory to edit the picture");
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
  // OK has been saved already, before the editor saw it (the recovery flow's guard).
  if (notification->IsKind("DiaOK")) status = recovery_.Saved() || SaveResult() ? 0 : 1;
  // The editor goes after this event; it is not ours to name any more.
  editor_ = nullptr;
  Finish(status);
}

std::string XANRasterPadHost::EditedName() const { return source_; }

bool XANRasterPadHost::SaveResult() {
  saveFailure_.clear();
  if (target_.empty()) {
    std::printf("rasterpad: %s is not saved (use --output PATH to keep it)\n",
                newIcon_ ? "the new icon" : "the sample picture");
    return true;
  }
  // The editor still exists while its OK is delivered: its picture is the result. The
  // new-icon editor is not one LaunchEditor made: the entry point does not know it.
  const XANPixelImage* result = module_.ImageOf(editor_);
  if (!result) {
    std::fprintf(stderr, "rasterpad: the editor has no picture to save\n");
    saveFailure_ = "the editor has no picture to save";
    return false;
  }
  XANMMediaImageFileManager::SetReportOnStderr(false);
  const int written =
      XANMMediaImageFileManager::Write(result, XANUnicodeString(target_), targetType_, nullptr);
  XANMMediaImageFileManager::SetReportOnStderr(true);
  if (written < 0) {
    saveFailure_ = XANMMediaImageFileManager::GetLastReason();
    std::fprintf(stderr, "rasterpad: cannot write %s: %s (the file is left as it was)\n",
                 target_.c_str(), saveFailure_.c_str());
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

const XANPixelImage* XANRasterPadHost::EditedPicture() const {
  return Editor() ? module_.ImageOf(editor_) : nullptr;
}

QWidget* XANRasterPadHost::EditorWindow(const XANQtPresenter& presenter) const {
  return presenter.WidgetOf(Editor());
}

bool XANRasterPadHost::WriteScreenshot(const XANQtPresenter& presenter, const std::string& path,
                                       std::string& reason) const {
  QWidget* window = EditorWindow(presenter);
  if (!window) {
    reason = "the editor has no window";
    return false;
  }
  // Through the platform's writer: it replaces a file only once complete and says why not.
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
  XANPixelImage* picture = XANPixelImage::Create(shot.width(), shot.height(), XANPixelImage::kRGBA);
  if (!picture) {
    reason = "there is not enough memory";
    return false;
  }
  unsigned char* pixels = picture->GetPixelsToModify();
  const std::size_t stride = static_cast<std::size_t>(shot.width()) * 4;
  for (int y = 0; y < shot.height(); ++y) {  // row 0 is the bottom one
    std::memcpy(pixels + static_cast<std::size_t>(shot.height() - 1 - y) * stride,
                shot.constScanLine(y), stride);
  }
  XANMMediaImageFileManager::SetReportOnStderr(false);
  const int written = XANMMediaImageFileManager::Write(picture, XANUnicodeString(path),
                                                       XANMMediaImageFileManager::kPNG, nullptr);
  XANMMediaImageFileManager::SetReportOnStderr(true);
  picture->Release();
  if (written < 0) reason = XANMMediaImageFileManager::GetLastReason();
  return written >= 0;
}
