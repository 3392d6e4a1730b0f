/*
 * Reads a picture on a worker thread while the calling thread keeps a small window alive by
 * pumping Qt events. The worker stores the result and then sets done, which ends the loop; the
 * thread is joined before the result is returned.
 */
#include "host/XANHostPictureLoader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>
#include <QWidget>
#include <atomic>
#include <thread>

#include "platform/image/XANPixelImage.h"

namespace {

constexpr int kWindowAfterMs = 20;
constexpr int kProgressAfterMs = 250;

}  // namespace

XANPixelImage* XANHostPictureLoader::Read(const std::string& path) {
  if (!QApplication::instance()) return XANPixelImage::CreateFromFile(path.c_str(), 1, 0);

  XANPixelImage* picture = nullptr;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    picture = XANPixelImage::CreateFromFile(path.c_str(), 1, 0);
    done = true;
  });

  QWidget window;
  window.setWindowTitle(QStringLiteral("rasterpad"));
  auto* layout = new QVBoxLayout(&window);
  const QString name = QFileInfo(QString::fromStdString(path)).fileName();
  layout->addWidget(new QLabel(QObject::tr("Opening %1…").arg(name), &window));
  auto* progress = new QProgressBar(&window);
  progress->setRange(0, 0);  // busy: the reader does not say how far it is
  // Hidden explicitly, or showing the window would show the bar with it.
  progress->setVisible(false);
  layout->addWidget(progress);
  window.setMinimumWidth(320);

  QElapsedTimer clock;
  clock.start();
  while (!done) {
    if (!window.isVisible() && clock.elapsed() >= kWindowAfterMs) window.show();
    if (!progress->isVisible() && clock.elapsed() >= kProgressAfterMs) progress->setVisible(true);
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!done) QThread::msleep(5);
  }
  // The worker writes to locals of this function, so it must end before they go. The join also
  // makes its write to picture visible here.
  reader.join();
  return picture;
}
