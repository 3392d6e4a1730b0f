#include "host/XANHostPictureLoader.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <thread>

#include "platform/image/XANPixelImage.h"

namespace {

constexpr int kWindowAfterMs = 20;
constexpr int kProgressAfterMs = 250;

}  // namespace

XANPixelImage* XANHostPictureLoader::Read(const std::string& path) {
  if (!QApplication::instance()) return XANPixelImage::CreateFromFile(path.c_str(), 1, 0);

  // The window's event loop sleeps until there is something to do, its own events or the
  // reader's word that it is done, instead of waking every few milliseconds to look.
  QEventLoop wait;
  XANPixelImage* picture = nullptr;
  std::thread reader([&] {
    picture = XANPixelImage::CreateFromFile(path.c_str(), 1, 0);
    QMetaObject::invokeMethod(&wait, &QEventLoop::quit, Qt::QueuedConnection);
  });

  QWidget window;
  window.setWindowTitle(QStringLiteral("rasterpad"));
  auto* layout = new QVBoxLayout(&window);
  const QString name = QFileInfo(QString::fromStdString(path)).fileName();
  layout->addWidget(new QLabel(QObject::tr("Opening %1…").arg(name), &window));
  auto* progress = new QProgressBar(&window);
  progress->setRange(0, 0);  // busy: the reader does not say how far it is
  progress->setVisible(false);
  layout->addWidget(progress);
  window.setMinimumWidth(320);
  QTimer::singleShot(kWindowAfterMs, &window, [&window] { window.show(); });
  QTimer::singleShot(kProgressAfterMs, progress, [progress] { progress->setVisible(true); });
  wait.exec();
  reader.join();
  return picture;
}
