// Opening a 6000 x 4000 photo-like PNG in the real program: rasterpad's own start-up
// (XANRasterPadProgram) runs in a fresh process each time, on Qt's offscreen platform, and the
// time from the process's start is taken
//   window   when the first window paints (the loading window, for a file this large);
//   picture  when the editor's main viewer has painted the picture.
// Next to it, libpng alone decodes the same file: in a fresh process of its own into new
// memory, as a decode of a file must (the decode time), and in this process into the memory its
// last decode mapped, as BM_PngDecodeReference times it (the warm decode). The runs take turns.
// Prints their medians; bench/run checks the window, and the picture against the decode time:
//   open_window_ms <ms>
//   open_picture_ms <ms>
//   open_decode_ms <ms>
//   open_decode_warm_ms <ms>
//
//   rasterpad_open_bench [--runs N] [PNG]     (a photo-like picture is made without PNG)
//   rasterpad_open_bench --write PNG          (only makes that picture, e.g. to profile with)

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "bench/ReferencePictures.h"
#include "host/XANRasterPadProgram.h"
#include "platform/base/XANString.h"
#include "platform/image/XANMMediaImageFileManager.h"
#include "platform/image/XANPixelImage.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

long long Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);  // one clock for every process
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1.0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The photo-like picture, written with the project's own writer.
bool WritePhotoPng(const std::string& path) {
  XANPixelImage* picture = XANPixelImage::Create(kWidth, kHeight, XANPixelImage::kRGBA);
  unsigned char* p = picture ? picture->GetPixelsToModify() : nullptr;
  if (!p) {
    if (picture) picture->Release();
    return false;
  }
  PaintPhoto(p, kWidth, kHeight);
  const bool ok = XANMMediaImageFileManager::Write(picture, XANUnicodeString(path.c_str()),
                                                   XANMMediaImageFileManager::kPNG) == 0;
  picture->Release();
  return ok;
}

// In the timed process: watches every widget's events from the application's construction on.
class OpenWatch : public QObject {
 public:
  explicit OpenWatch(long long start) : start_(start) {}
  double windowMs = -1.0, pictureMs = -1.0;
  int colours = 0;  // distinct colours in the viewer once painted: the picture, not a blank

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    // A small window paints in well under a millisecond: its first paint is when it shows.
    if (windowMs < 0) windowMs = Since();
    if (pictureMs < 0 && !painting_ && IsViewer(watched)) {
      painting_ = true;
      // Once this paint and the flush it belongs to are done.
      QTimer::singleShot(0, this, [this, widget = static_cast<QWidget*>(watched)] {
        pictureMs = Since();
        colours = Colours(widget);
        QCoreApplication::exit(0);
      });
    }
    return false;
  }

 private:
  double Since() const { return static_cast<double>(Now() - start_) * 1e-6; }
  static bool IsViewer(QObject* widget) {
    return widget->objectName() == QLatin1String("BlackBox") && widget->parent() &&
           widget->parent()->objectName() == QLatin1String("Viewer");
  }
  static int Colours(QWidget* widget) {
    const QImage shot = widget->grab().toImage();
    QSet<QRgb> seen;
    for (int y = 0; y < shot.height(); y += 7)
      for (int x = 0; x < shot.width(); x += 7) seen.insert(shot.pixel(x, y));
    return static_cast<int>(seen.size());
  }
  long long start_;
  bool painting_ = false;
};

OpenWatch* watch = nullptr;
long long childStart = 0;

void InstallWatch() {
  watch = new OpenWatch(childStart);
  QCoreApplication::instance()->installEventFilter(watch);
}

int Child(long long start, const char* path) {
  childStart = start;
  qAddPreRoutine(InstallWatch);  // when the program makes its application
  char program[] = "rasterpad";
  std::string file = path;
  char* argv[] = {program, file.data(), nullptr};
  const int status = XANRasterPadProgram::Run(2, argv);
  if (!watch || watch->pictureMs < 0 || watch->colours < 16) {
    std::fprintf(stderr, "rasterpad_open_bench: the picture was not shown (status %d)\n", status);
    return 1;
  }
  std::printf("window_ms %.1f\npicture_ms %.1f\n", watch->windowMs, watch->pictureMs);
  return 0;
}

// Runs this program with arguments (an empty one becomes the time it starts at), in a state
// folder of its own (no recovery from an earlier run is offered), and hands each "key value"
// line it prints to take; false when it fails.
bool RunChild(QStringList arguments, const std::function<void(const QByteArray&, double)>& take) {
  QTemporaryDir state;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_STATE_HOME", state.path());
  if (!environment.contains("QT_QPA_PLATFORM")) environment.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  const long long start = Now();
  for (QString& argument : arguments)
    if (argument.isEmpty()) argument = QString::number(start);
  child.start(QCoreApplication::applicationFilePath(), arguments);
  if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit ||
      child.exitCode() != 0) {
    std::fprintf(stderr, "rasterpad_open_bench: %s failed\n", qPrintable(arguments.join(' ')));
    return false;
  }
  for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> words = line.split(' ');
    if (words.size() == 2) take(words[0], words[1].toDouble());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
    return Child(std::atoll(argv[2]), argv[3]);
  }
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) return WritePhotoPng(argv[2]) ? 0 : 1;
  if (argc == 3 && std::strcmp(argv[1], "--decode") == 0) {
    const long long before = Now();
    if (!DecodeWithLibpng(argv[2], nullptr)) return 1;
    std::printf("decode_ms %.1f\n", static_cast<double>(Now() - before) * 1e-6);
    return 0;
  }
  QCoreApplication app(argc, argv);
  int runs = 5;
  QString png;
  const QStringList arguments = QCoreApplication::arguments().mid(1);
  for (int i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--runs" && i + 1 < arguments.size()) {
      runs = std::max(1, arguments[++i].toInt());
    } else {
      png = arguments[i];
    }
  }
  QTemporaryDir folder;
  if (png.isEmpty()) {
    png = folder.filePath("photo-6000x4000.png");
    if (!WritePhotoPng(png.toStdString())) {
      std::fprintf(stderr, "rasterpad_open_bench: cannot write %s\n", qPrintable(png));
      return 1;
    }
  }

  std::vector<double> windows, pictures, decodes, warmDecodes;
  std::vector<unsigned char> pixels;
  const std::string file = png.toStdString();
  for (int run = 0; run < runs; ++run) {
    // The file is in the page cache for every run: the file system is not timed.
    const long long before = Now();
    if (!DecodeWithLibpng(file, &pixels)) {
      std::fprintf(stderr, "rasterpad_open_bench: libpng cannot read %s\n", qPrintable(png));
      return 1;
    }
    warmDecodes.push_back(static_cast<double>(Now() - before) * 1e-6);
    // libpng alone in a process of its own, as the program is: new memory costs the same.
    if (!RunChild({"--decode", png}, [&](const QByteArray& key, double value) {
          if (key == "decode_ms") decodes.push_back(value);
        })) {
      return 1;
    }
    if (!RunChild({"--child", QString(), png}, [&](const QByteArray& key, double value) {
          if (key == "window_ms") windows.push_back(value);
          if (key == "picture_ms") pictures.push_back(value);
        })) {
      return 1;
    }
  }
  std::printf(
      "open_window_ms %.1f\nopen_picture_ms %.1f\nopen_decode_ms %.1f\n"
      "open_decode_warm_ms %.1f\n",
      Median(windows), Median(pictures), Median(decodes), Median(warmDecodes));
  return 0;
}
