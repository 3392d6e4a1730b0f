// In a real X server (run under xvfb-run): a file that cannot be opened, given to rasterpad
// started as from the file manager, is told in a message box on the screen, not only on
// stderr, whether it is small or large (a large one is read once the window system is there).
// The program waits for the user; Return on the box (its one button) ends it with status 1 and
// the same message on stderr.

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

int Fail(const char* what) {
  std::fprintf(stderr, "frontend_XvfbErrorBox: %s\n", what);
  return 1;
}

// The X window named exactly "rasterpad", or "" when there is none (yet).
QString FindBox() {
  QProcess search;
  search.start("xdotool", {"search", "--onlyvisible", "--name", "^rasterpad$"});
  search.waitForFinished(10000);
  return QString::fromUtf8(search.readAllStandardOutput()).split('\n').value(0).trimmed();
}

// rasterpad on the file: a box, which waits for the user, then the reason on stderr.
int Refused(const QString& path, const QString& reason) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");  // the real X window system
  program.setProcessEnvironment(environment);
  program.start(XAN_RASTERPAD, {path});
  if (!program.waitForStarted(30000)) return Fail("rasterpad does not start");

  QString box;
  for (int i = 0; i < 300 && box.isEmpty(); ++i) {
    // Waiting is what tells that the program has ended.
    if (program.waitForFinished(100)) return Fail("rasterpad ended without a box");
    box = FindBox();
  }
  if (box.isEmpty()) return Fail("no message box on the screen");
  // Still waiting for the user.
  if (program.waitForFinished(500)) return Fail("rasterpad did not wait for the box");

  // Where it is, for the report; then the user presses its one button.
  QProcess geometry;
  geometry.start("xdotool", {"getwindowgeometry", "--shell", box});
  geometry.waitForFinished(10000);
  int x = 0, y = 0, width = 0, height = 0;
  for (const QString& line : QString::fromUtf8(geometry.readAllStandardOutput()).split('\n')) {
    const QStringList pair = line.split('=');
    if (pair.size() != 2) continue;
    if (pair[0] == "X") x = pair[1].toInt();
    if (pair[0] == "Y") y = pair[1].toInt();
    if (pair[0] == "WIDTH") width = pair[1].toInt();
    if (pair[0] == "HEIGHT") height = pair[1].toInt();
  }
  if (width <= 0 || height <= 0) return Fail("the box has no size");
  QProcess::execute("xdotool", {"windowfocus", "--sync", box});
  QProcess::execute("xdotool", {"key", "--clearmodifiers", "Return"});
  if (!program.waitForFinished(20000)) return Fail("rasterpad does not end when the box goes");
  if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 1) {
    return Fail("rasterpad did not end with status 1");
  }
  const QString err = QString::fromUtf8(program.readAllStandardError());
  const QString expected = "rasterpad: cannot open " + path + ": " + reason + "\n";
  if (!err.endsWith(expected)) {
    std::fprintf(stderr, "stderr: %s\n", qPrintable(err));
    return Fail("the message on stderr is not the expected one");
  }
  std::printf("frontend_XvfbErrorBox: the box (%dx%d at %d,%d) told the user of %s, then went\n",
              width, height, x, y, qPrintable(QFileInfo(path).fileName()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return Fail("no X display: run me under xvfb-run");
  QTemporaryDir folder;
  // A small file, and one large enough to be read behind the loading window: a PNG cut short.
  const QString small = folder.filePath("holiday.png"), large = folder.filePath("large.png");
  QFile file(small);
  if (!file.open(QIODevice::WriteOnly) || file.write("not a picture at all") < 0) {
    return Fail("cannot write the file");
  }
  file.close();
  QImage picture(400, 400, QImage::Format_RGB32);
  quint32 noise = 1;  // does not compress: the file is well over the loading window's size
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) picture.setPixel(x, y, (noise = noise * 1664525u + 1013904223u));
  QByteArray png;
  QBuffer buffer(&png);
  if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG", 0)) {
    return Fail("cannot make the PNG");
  }
  QFile cut(large);
  if (png.size() < 2 * 65536 || !cut.open(QIODevice::WriteOnly) ||
      cut.write(png.left(png.size() / 2)) < 0) {
    return Fail("cannot write the large file");
  }
  cut.close();
  if (const int failed = Refused(small, "not a BMP, PNG, JPEG or ICO picture")) return failed;
  return Refused(large, "the file ends early");
}
