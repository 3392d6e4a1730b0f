#pragma once
// The host: what a program that embeds the editor does. It loads the module, opens the
// picture, makes its own (hidden) window under the application root, launches the editor
// under it and shows it, then waits for the editor's end, which reaches its window as the
// editor's OK, Cancel or close notification:
//   OK                 the edited picture (GetImage) is written to the file opened, or to
//                      --output, in the type its extension names (the file opened, when its
//                      name names none: the type of its content); the write replaces the
//                      file only once it is complete; a write that fails keeps the editor
//                      open (XANRecoveryFlow);
//   Cancel, close box  nothing is written (with unsaved changes, once the user agrees).
// Every completed step is kept in a recovery file that the next start offers back after a
// crash (XANRecoveryFlow).
// Then it is finished and tells its owner (the program quits).
// The editor's Save proposes the file opened (for a new icon, the file it goes to).
// It works on the toolkit model alone; a presenter shows what it opens.

#include <functional>
#include <string>

#include "host/XANModuleLibrary.h"
#include "host/XANRecoveryFlow.h"

class QWidget;
class XANCommand;
class XANDialog;
class XANDlgDialog;
class XANHostOptions;
class XANMMediaImageDlgEdit;
class XANNotification;
class XANPixelImage;
class XANQtPresenter;

class XANRasterPadHost {
 public:
  XANRasterPadHost() = default;
  ~XANRasterPadHost();  // the window goes, with the editor if it is still open
  XANRasterPadHost(const XANRasterPadHost&) = delete;
  XANRasterPadHost& operator=(const XANRasterPadHost&) = delete;

  // Everything that can fail before a window exists: the file to save to, the picture, the
  // module. False (finished, with its exit status and one line on stderr) when it cannot. A
  // large picture file is only checked here and read by Launch (XANHostPictureLoader), so
  // that a window shows at once.
  bool Prepare(const XANHostOptions& options);
  // Reads a large picture left by Prepare, then launches the editor under the host's window
  // and shows it; false (finished) when it cannot.
  bool Launch();
  bool Start(const XANHostOptions& options) { return Prepare(options) && Launch(); }
  bool Finished() const { return finished_; }
  int ExitStatus() const { return status_; }
  // Called once, when the host is finished.
  void SetOnFinished(std::function<void()> onFinished) { onFinished_ = std::move(onFinished); }

  // The editor while it is open, and the window that presents it.
  XANDialog* Editor() const;
  QWidget* EditorWindow(const XANQtPresenter& presenter) const;
  const std::string& SavePath() const { return target_; }
  // The editor's working picture while it is open (what OK would save), or null.
  const XANPixelImage* EditedPicture() const;
  // Renders the editor window to a PNG file; false with the reason when it cannot.
  bool WriteScreenshot(const XANQtPresenter& presenter, const std::string& path,
                       std::string& reason) const;
  // The message of a failure ("rasterpad: cannot open FILE: REASON"), "" when none.
  const std::string& Message() const { return message_; }

  // The bundled sample picture.
  static std::string SamplePath();

 private:
  // Prints "rasterpad: message" (and, when verbose, the detail) and finishes.
  bool Fail(int status, const std::string& message, const std::string& detail = "");
  XANPixelImage* OpenPicture(const std::string& path);
  // False (and the program told to end) when the picture could not be saved to the target.
  bool FitsTarget();
  void Listen();
  void OnEnd(XANCommand* sender, XANNotification* notification);
  void Finish(int status);
  bool SaveResult();
  // The file the user named, whose recovery this is (the sample's path without one; "" for a
  // new icon without a file).
  std::string EditedName() const;

  XANModuleLibrary module_;
  XANPixelImage* picture_ = nullptr;  // the picture opened, until the editor has its copy
  bool deferred_ = false;             // a large picture, read by Launch with a window showing
  bool newIcon_ = false;
  std::string source_;
  XANDlgDialog* window_ = nullptr;
  XANMMediaImageDlgEdit* editor_ = nullptr;
  std::string target_;
  int targetType_ = 0;      // the type OK writes target_ in
  std::string editorPath_;  // what the editor's Save proposes ("" keeps its identifier)
  std::string message_;
  bool verbose_ = false;
  bool screenshot_ = false;  // the run writes a screenshot and ends
  bool finished_ = false;
  int status_ = 0;
  std::function<void()> onFinished_;
  XANRecoveryFlow recovery_;
  std::string saveFailure_;  // why the last SaveResult failed, in plain words
};
