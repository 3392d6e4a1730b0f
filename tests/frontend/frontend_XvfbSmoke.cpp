// Smoke test in a real X server (run under xvfb-run): the real program with the real X
// window system. It starts rasterpad on a white picture, clicks the Line tool, draws a stroke
// and presses OK with xdotool (real pointer events through the X server), and checks the
// picture written on OK. It finds the widgets from the layout the program reports once its
// window is on the screen.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kWidth = 40, kHeight = 30, kZoom = 15;

int Fail(const char* what) {
  std::fprintf(stderr, "frontend_XvfbSmoke: %s\n", what);
  return 1;
}

bool XDoTool(const QStringList& arguments) { return QProcess::execute("xdotool", arguments) == 0; }

QStringList Move(QPoint p) { return {"mousemove", QString::number(p.x()), QString::number(p.y())}; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return Fail("no X display: run me under xvfb-run");
  QTemporaryDir folder;
  QImage white(kWidth, kHeight, QImage::Format_RGBA8888);
  white.fill(Qt::white);
  const QString in = folder.filePath("in.png"), out = folder.filePath("out.png");
  if (!white.save(in)) return Fail("cannot write the picture");

  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_QPA_PLATFORM");  // the real X window system
  program.setProcessEnvironment(environment);
  program.start(XAN_RASTERPAD, {"--report-layout", "--output", out, in});
  if (!program.waitForStarted(30000)) return Fail("rasterpad does not start");

  QHash<QString, QRect> layout;
  QByteArray pending;
  while (!layout.contains("end")) {
    if (!program.waitForReadyRead(60000)) return Fail("rasterpad reports no layout");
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
  const QRect tool = layout.value("Frame/ToolBar/EditMode/Line");
  const QRect canvas = layout.value("Frame/Viewer/BlackBox");
  const QRect ok = layout.value("@OK");
  if (tool.isNull() || canvas.isNull() || ok.isNull())
    return Fail("widgets missing from the layout");

  // Picture pixel (x, y) (row 0 at the bottom) on the screen, at the 15:1 the view opens with.
  auto screen = [&](int x, int y) {
    return QPoint(canvas.left() + x * kZoom + kZoom / 2, canvas.bottom() - (y * kZoom + kZoom / 2));
  };
  QStringList stroke = Move(screen(5, 12));
  stroke << "mousedown"
         << "1";
  for (int x = 10; x <= 30; x += 5) stroke << Move(screen(x, 12));
  stroke << "mouseup"
         << "1";
  if (!XDoTool(Move(tool.center()) << "click"
                                   << "1") ||
      !XDoTool(stroke) ||
      !XDoTool(Move(ok.center()) << "click"
                                 << "1")) {
    return Fail("xdotool failed");
  }
  if (!program.waitForFinished(60000)) return Fail("rasterpad does not end on OK");
  if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
    return Fail("rasterpad ended with an error");
  }

  const QImage written(out);
  if (written.size() != QSize(kWidth, kHeight)) return Fail("no picture written on OK");
  for (int x = 0; x < kWidth; ++x) {
    const QRgb expected = x >= 5 && x <= 30 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    if (written.pixel(x, kHeight - 1 - 12) != expected)
      return Fail("the stroke is not in the picture");
  }
  if (written.pixel(10, kHeight - 1 - 13) != qRgb(255, 255, 255))
    return Fail("the stroke is too wide");
  std::printf("frontend_XvfbSmoke: the stroke drawn in the X window is in %s\n", qPrintable(out));
  return 0;
}
