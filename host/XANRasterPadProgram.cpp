#include "host/XANRasterPadProgram.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPresenter.h"
#include "host/XANHostErrorBox.h"
#include "host/XANHostLayoutReport.h"
#include "host/XANHostOptions.h"
#include "host/XANModuleLibrary.h"
#include "host/XANRasterPadHost.h"
#include "platform/toolkit/XANApplication.h"

namespace {

constexpr const char* kDefaultScreenshot = "rasterpad-editor.png";

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The resources installed beside the program win over the ones of the source tree the
// platform was built with; XAN_RESOURCE_DIR wins over both.
void FindResources() {
  const std::string installed =
      XANModuleLibrary::ProgramFolder() + "/" XAN_INSTALL_DATADIR_RELATIVE;
  char resolved[PATH_MAX];
  if (::realpath(installed.c_str(), resolved)) {
    XANApplication::Instance().SetResourceDirectory(resolved);
  }
}

QIcon AppIcon() {
  const QString installed =
      QString::fromStdString(XANModuleLibrary::ProgramFolder() + "/" XAN_APP_ICON_RELATIVE);
  const QString file = QFileInfo::exists(installed) ? installed : QString(XAN_APP_ICON_SOURCE);
  return QIcon::fromTheme(XAN_APP_ID, QIcon(file));
}

}  // namespace

int XANRasterPadProgram::Run(int argc, char** argv) {
  const XANHostOptions options = XANHostOptions::Parse(argc, argv);
  if (!options.Error().empty()) {
    std::fprintf(stderr, "rasterpad: %s\n%s", options.Error().c_str(), XANHostOptions::Usage());
    return 2;
  }
  if (options.Help()) {
    std::fputs(XANHostOptions::Usage(), stdout);
    return 0;
  }
  if (options.Version()) {
    std::printf("rasterpad %s\n", XAN_VERSION);
    return 0;
  }

  // What can fail without a window fails first, with nothing but its own message.
  FindResources();
  XANRasterPadHost host;
  if (!host.Prepare(options)) {
    if (options.Screenshot().empty() && XANHostErrorBox::HasUser()) {
      XANQtMessages::DropPlatformNoise();
      XANHostErrorBox::Show(argc, argv, host.Message());
    }
    return host.ExitStatus();
  }

  const bool noDisplay = !Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM");
  std::string screenshot = options.Screenshot();
  if (noDisplay && screenshot.empty()) screenshot = kDefaultScreenshot;
  // A screenshot never needs a window on the screen.
  if (!screenshot.empty() && !Set("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

  XANQtMessages::DropPlatformNoise();
  QApplication app(argc, argv);
  QApplication::setApplicationName("rasterpad");
  QApplication::setApplicationVersion(XAN_VERSION);
  // The desktop entry the windows belong to, and its icon: the theme's, else the installed
  // file beside the program, else the source tree's (a build that is not installed).
  QGuiApplication::setDesktopFileName(XAN_APP_ID);
  QApplication::setWindowIcon(AppIcon());
  QApplication::setQuitOnLastWindowClosed(false);  // the editor's end decides

  // Without a user, questions are answered No instead of waiting for a click.
  XANQtPresenter presenter(screenshot.empty());
  if (!host.Launch()) {
    // A large file is read only now, with the window system there: a failure to read it is
    // told as one found before (an end the user chose has no message).
    if (!host.Message().empty() && screenshot.empty() && XANHostErrorBox::HasUser()) {
      XANHostErrorBox::Show(argc, argv, host.Message());
    }
    return host.ExitStatus();
  }

  if (!screenshot.empty()) {
    QApplication::processEvents();
    std::string reason;
    if (!host.WriteScreenshot(presenter, screenshot, reason)) {
      std::fprintf(stderr, "rasterpad: cannot write the screenshot %s: %s\n", screenshot.c_str(),
                   reason.c_str());
      return 1;
    }
    const std::string where =
        QFileInfo(QString::fromStdString(screenshot)).absoluteFilePath().toStdString();
    if (noDisplay) {
      std::printf(
          "rasterpad: no display (DISPLAY and WAYLAND_DISPLAY are not set): "
          "wrote a screenshot of the editor to %s instead\n",
          where.c_str());
    } else {
      std::printf("rasterpad: wrote a screenshot of the editor to %s\n", where.c_str());
    }
    return 0;
  }

  XANHostLayoutReport* report =
      options.ReportLayout() ? new XANHostLayoutReport(presenter, host.Editor()) : nullptr;
  host.SetOnFinished([] { QCoreApplication::exit(0); });
  if (!host.Finished()) QApplication::exec();
  delete report;
  return host.ExitStatus();
}
