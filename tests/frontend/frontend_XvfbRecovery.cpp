// The real program in a real X server (run under xvfb-run), as a user who presses keys right
// after opening, draws, is killed, starts again and restores. Space, Return and Enter right
// after opening end nothing; a line is drawn and kept in the recovery file; the program is
// killed (SIGKILL); the next start asks to restore, Return takes the default (Restore); Cancel
// asks before discarding, Return takes the default (Keep editing); OK writes the restored line.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

constexpr int kWidth = 40, kHeight = 30, kZoom = 15;

int Fail(const char* what) {
  std::fprintf(stderr, "frontend_XvfbRecovery: %s\n", what);
  return 1;
}

bool XDoTool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }

QStringList Move(QPoint p) { return {"mousemove", QString::number(p.x()), QString::number(p.y())}; }

// Reads the layout the program prints once its editor is on the screen.
QHash<QString, QRect> ReadLayout(QProcess& program) {
  QHash<QString, QRect> layout;
  QByteArray pending;
  while (!layout.contains("end")) {
    if (!program.waitForReadyRead(60000)) return {};
    pending += program.readAllStandardOutput();
    int newline;
    while ((newline = pending.indexOf('\n')) >= 0) {
      const QStringList words = QString::fromUtf8(pending.left(newline)).split(' ');
      pending.remove(0, newline + 1);
      if (words.size() == 2 && words[0] == "layout") layout.insert("end", QRect());
      if (words.size() == 6 && words[0] == "layout") {
        layout.insert(words[1], QRect(words[2].toInt(), words[3].toInt(), words[4].toInt(),
                                      words[5].toInt()));
      }
    }
  }
  return layout;
}

bool StillRunning(QProcess& program, int milliseconds) {
  return !program.waitForFinished(milliseconds) && program.state() == QProcess::Running;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return Fail("no X display: run me under xvfb-run");
  QTemporaryDir folder;
  QImage white(kWidth, kHeight, QImage::Format_RGBA8888);
  white.fill(Qt::white);
  const QString in = folder.filePath("in.png");
  if (!white.save(in)) return Fail("cannot write the picture");
  const QString state = folder.filePath("state");
  const QDir recovery(state + "/XANRasterPad/recovery");

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");  // the real X window system
  environment.insert("XDG_STATE_HOME", state);

  QProcess first;
  first.setProcessEnvironment(environment);
  first.start(XAN_RASTERPAD, {"--report-layout", in});
  if (!first.waitForStarted(30000)) return Fail("rasterpad does not start");
  QHash<QString, QRect> layout = ReadLayout(first);
  QRect canvas = layout.value("Frame/Viewer/BlackBox");
  const QRect tool = layout.value("Frame/ToolBar/EditMode/Line");
  if (canvas.isNull() || tool.isNull()) return Fail("widgets missing from the layout");
  auto screen = [&](int x, int y) {
    return QPoint(canvas.left() + x * kZoom + kZoom / 2, canvas.bottom() - (y * kZoom + kZoom / 2));
  };

  // The keys a new user might press at once, with the pointer resting over the picture.
  if (!XDoTool(Move(screen(20, 20)) << "key"
                                    << "space"
                                    << "Return"
                                    << "KP_Enter")) {
    return Fail("xdotool failed");
  }
  if (!StillRunning(first, 1500)) return Fail("a key ended the editor");

  QStringList stroke = Move(screen(5, 12));
  stroke << "mousedown"
         << "1";
  for (int x = 10; x <= 30; x += 5) stroke << Move(screen(x, 12));
  stroke << "mouseup"
         << "1";
  if (!XDoTool(Move(tool.center()) << "click"
                                   << "1") ||
      !XDoTool(stroke)) {
    return Fail("xdotool failed");
  }
  QElapsedTimer waited;
  waited.start();
  while (recovery.entryList({"*.recovery"}, QDir::Files).isEmpty() && waited.elapsed() < 20000) {
    QThread::msleep(50);
  }
  if (recovery.entryList({"*.recovery"}, QDir::Files).isEmpty()) {
    return Fail("no recovery file while editing");
  }
  first.kill();  // SIGKILL
  first.waitForFinished(10000);

  // Again: the question comes first, Return restores.
  QProcess second;
  second.setProcessEnvironment(environment);
  second.start(XAN_RASTERPAD, {"--report-layout", in});
  if (!second.waitForStarted(30000)) return Fail("rasterpad does not start again");
  QThread::msleep(1500);
  if (!XDoTool({"mousemove", "640", "512", "key", "Return"})) return Fail("xdotool failed");
  layout = ReadLayout(second);
  canvas = layout.value("Frame/Viewer/BlackBox");
  const QRect ok = layout.value("@OK"), cancel = layout.value("@Cancel");
  if (canvas.isNull() || ok.isNull() || cancel.isNull()) {
    return Fail("no editor after the restore question");
  }

  // Cancel asks; Return keeps editing.
  if (!XDoTool(Move(cancel.center()) << "click"
                                     << "1")) {
    return Fail("xdotool failed");
  }
  QThread::msleep(1000);
  if (!XDoTool({"key", "Return"})) return Fail("xdotool failed");
  if (!StillRunning(second, 1500)) return Fail("Cancel with changes ended without asking");

  if (!XDoTool(Move(ok.center()) << "click"
                                 << "1")) {
    return Fail("xdotool failed");
  }
  if (!second.waitForFinished(30000)) return Fail("rasterpad does not end on OK");
  if (second.exitStatus() != QProcess::NormalExit || second.exitCode() != 0) {
    return Fail("rasterpad ended with an error");
  }
  const QImage written(in);
  for (int x = 0; x < kWidth; ++x) {
    const QRgb expected = x >= 5 && x <= 30 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    if (written.pixel(x, kHeight - 1 - 12) != expected) {
      return Fail("the restored line is not in the file saved");
    }
  }
  if (!recovery.entryList({"*.recovery"}, QDir::Files).isEmpty()) {
    return Fail("the recovery file stayed after OK");
  }
  std::printf(
      "frontend_XvfbRecovery: keys ended nothing, the line drawn before the kill was "
      "restored and saved in %s\n",
      qPrintable(in));
  return 0;
}
