// The host end to end. In this process: the host's own code loads the module, opens a file
// and shows the editor; a stroke drawn with the mouse and the editor's OK write the result,
// Cancel and the close box write nothing. As a program: the command line, exit statuses and
// messages, and the screenshot written when there is no display.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QImageReader>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPresenter.h"
#include "frontend/qt/XANQtWindow.h"
#include "host/XANHostOptions.h"
#include "host/XANHostPictureLoader.h"
#include "host/XANRasterPadHost.h"
#include "platform/input/XANInputDriver.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {

constexpr int kWidth = 40, kHeight = 30, kZoom = 15;  // 15:1 fills the 600 x 450 view

// A white picture file.
QString WriteWhite(const QTemporaryDir& folder, const char* name) {
  QImage white(kWidth, kHeight, QImage::Format_RGBA8888);
  white.fill(Qt::white);
  const QString path = folder.filePath(name);
  white.save(path);
  return path;
}

XANHostOptions Options(const std::vector<std::string>& words) {
  std::vector<std::string> copy = words;
  copy.insert(copy.begin(), "rasterpad");
  std::vector<char*> argv;
  for (std::string& w : copy) argv.push_back(w.data());
  return XANHostOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

using Run = XANFrontendTest::Run;

// The program, with these variables removed from its environment, in folder when one is given.
Run RunProgram(const QStringList& arguments, const QStringList& unset = {},
               const QString& folder = QString()) {
  return XANFrontendTest::RunProgram(XAN_RASTERPAD, arguments, unset, folder);
}

}  // namespace

class HostTest : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  XANRasterPadHost* host_ = nullptr;

  QWidget* W(const char* path) const {
    return XANFrontendTest::WidgetAt(*presenter_, host_->Editor(), path);
  }
  QPoint View(int x, int y) const {
    return XANFrontendTest::BlockCentre(W("Viewer/BlackBox"), kZoom, x, y);
  }
  XANQtWindow* EditorWindow() const {
    return qobject_cast<XANQtWindow*>(host_->EditorWindow(*presenter_));
  }

 private slots:
  void initTestCase() { XANQtMessages::DropPlatformNoise(); }
  void init() {
    presenter_ = new XANQtPresenter();
    host_ = new XANRasterPadHost();
  }
  void cleanup() {
    delete host_;
    XANFrontendTest::Reset();
    delete presenter_;
  }

  // OK writes the stroke to --output, in the type of its extension; the file opened is left.
  void okWritesTheEditedPicture() {
    QTemporaryDir folder;
    const QString in = WriteWhite(folder, "in.png");
    const QString out = folder.filePath("out.bmp");
    QVERIFY(host_->Start(Options({"--output", out.toStdString(), in.toStdString()})));
    QVERIFY(EditorWindow() && EditorWindow()->isVisible());
    QTest::mouseClick(W("ToolBar/EditMode/Line"), Qt::LeftButton);
    XANFrontendTest::Drag(W("Viewer/BlackBox"), View(4, 10), View(30, 10));
    QVERIFY(!QFileInfo::exists(out));
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Ok), Qt::LeftButton);

    QVERIFY(host_->Finished());
    QCOMPARE(host_->ExitStatus(), 0);
    QVERIFY(!host_->Editor());
    const QImage written(out);
    QCOMPARE(written.size(), QSize(kWidth, kHeight));
    for (int x = 0; x < kWidth; ++x) {
      const QRgb expected = x >= 4 && x <= 30 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
      QCOMPARE(written.pixel(x, kHeight - 1 - 10), expected);
    }
    QCOMPARE(QImage(in).pixel(10, kHeight - 1 - 10), qRgb(255, 255, 255));
  }

  // Without --output, OK writes back to the file opened.
  void okWritesBackToTheFileOpened() {
    QTemporaryDir folder;
    const QString in = WriteWhite(folder, "picture.png");
    QVERIFY(host_->Start(Options({in.toStdString()})));
    QTest::mouseClick(W("ToolBar/EditMode/Brush"), Qt::LeftButton);
    XANFrontendTest::Drag(W("Viewer/BlackBox"), View(2, 2), View(2, 20));
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(host_->ExitStatus(), 0);
    QCOMPARE(QImage(in).pixel(2, kHeight - 1 - 12), qRgb(0, 0, 0));
  }

  // --new-icon: the size picked in the New Icon window, a stroke, OK: the icon is written.
  void okWritesTheNewIcon() {
    QTemporaryDir folder;
    const QString icon = folder.filePath("icon.png");
    QVERIFY(host_->Start(Options({"--new-icon", icon.toStdString()})));
    auto* combo = W("New/Combo");
    QVERIFY(combo && combo->isVisible());
    QTest::keyClick(combo, Qt::Key_Down);  // 32 x 32 (the preset) to 48 x 48
    presenter_->WidgetOf(XANInputDriver(host_->Editor()).Find("New"))->close();
    QTest::mouseClick(W("ToolBar/EditMode/Line"), Qt::LeftButton);
    const int zoom = 10;  // 48 pixels in the 512 of the icon view: 10:1
    auto at = [&](int x, int y) {
      return XANFrontendTest::BlockCentre(W("Viewer/BlackBox"), zoom, x, y);
    };
    XANFrontendTest::Drag(W("Viewer/BlackBox"), at(0, 47), at(47, 0));
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(host_->ExitStatus(), 0);
    const QImage written(icon);
    QCOMPARE(written.size(), QSize(48, 48));
    QCOMPARE(written.pixel(0, 0), qRgb(0, 0, 0));    // the stroke's top-left end
    QCOMPARE(written.pixel(47, 47), qRgb(0, 0, 0));  // and its bottom-right one
    QCOMPARE(qGray(written.pixel(47, 0)), 128);      // the blank icon's grey elsewhere
  }

  // An icon Qt wrote, with transparent corners: a stroke and OK write it back as an icon that
  // Qt reads with every size below it, the stroke drawn and the corners still transparent.
  void okWritesBackAnIcon() {
    QTemporaryDir folder;
    const QString path = folder.filePath("icon.ico");
    QImage made(32, 32, QImage::Format_ARGB32);
    made.fill(qRgba(255, 255, 255, 255));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) made.setPixel(x, y, qRgba(0, 0, 0, 0));
    QVERIFY(made.save(path, "ICO"));
    QVERIFY(host_->Start(Options({path.toStdString()})));
    QTest::mouseClick(W("ToolBar/EditMode/Line"), Qt::LeftButton);
    const int zoom = 14;  // 32 pixels in the 450 of the view
    auto at = [&](int x, int y) {
      return XANFrontendTest::BlockCentre(W("Viewer/BlackBox"), zoom, x, y);
    };
    XANFrontendTest::Drag(W("Viewer/BlackBox"), at(10, 4), at(30, 4));
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(host_->ExitStatus(), 0);

    QImageReader reader(path, "ico");
    QCOMPARE(reader.imageCount(), 3);  // 32, 24 and 16
    QImage written = reader.read().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(written.size(), QSize(32, 32));
    QCOMPARE(written.pixel(20, 31 - 4), qRgba(0, 0, 0, 255));
    QCOMPARE(written.pixel(2, 2), qRgba(0, 0, 0, 0));
    QCOMPARE(written.pixel(20, 20), qRgba(255, 255, 255, 255));

    // A picture larger than an icon is refused before it is edited.
    const QString big = folder.filePath("big.png");
    QImage(300, 20, QImage::Format_RGB32).save(big);
    Run refused = RunProgram({"--output", folder.filePath("big.ico"), big});
    QCOMPARE(refused.status, 2);
    QVERIFY2(refused.err.contains("an icon is at most 256 x 256"), qPrintable(refused.err));
    QVERIFY(!QFileInfo::exists(folder.filePath("big.ico")));
  }

  // Cancel and the close box end the edit and write nothing, once the user agrees to discard.
  void cancelAndCloseWriteNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
  }
  void cancelAndCloseWriteNothing() {
    QFETCH(bool, closeBox);
    QTemporaryDir folder;
    const QString in = WriteWhite(folder, "in.png");
    const QString out = folder.filePath("out.png");
    QVERIFY(host_->Start(Options({"--output", out.toStdString(), in.toStdString()})));
    QTest::mouseClick(W("ToolBar/EditMode/Line"), Qt::LeftButton);
    XANFrontendTest::Drag(W("Viewer/BlackBox"), View(4, 10), View(30, 10));
    XANInputDriver().Choose("Discard");
    if (closeBox) {
      EditorWindow()->close();
    } else {
      QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    }
    QVERIFY(host_->Finished());
    QCOMPARE(host_->ExitStatus(), 0);
    QVERIFY(!QFileInfo::exists(out));
    QCOMPARE(QImage(in).pixel(10, kHeight - 1 - 10), qRgb(255, 255, 255));
  }

  // A selection lifted and moved is a change while it still floats: OK saves it where it was
  // put, and Cancel asks before it goes (the picture under it is unchanged until then).
  void aFloatingPieceIsAChange() {
    QTemporaryDir folder;
    const QString in = WriteWhite(folder, "in.png");
    const QString out = folder.filePath("out.png");
    auto liftAndMove = [&] {
      QTest::mouseClick(W("ToolBar/EditMode/Select"), Qt::LeftButton);
      XANFrontendTest::Drag(W("Viewer/BlackBox"), View(3, 8), View(10, 12));
      XANFrontendTest::Drag(W("Viewer/BlackBox"), View(5, 10), View(5, 25));  // 15 rows down
    };
    QVERIFY(host_->Start(Options({"--output", out.toStdString(), in.toStdString()})));
    liftAndMove();
    XANInputDriver().Choose("Keep editing");
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QVERIFY2(!host_->Finished(), "Cancel did not ask before the floating piece went");
    XANInputDriver().Choose("Discard");
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QVERIFY(host_->Finished());
    QVERIFY(!QFileInfo::exists(out));

    delete host_;
    host_ = new XANRasterPadHost();
    QVERIFY(host_->Start(Options({"--output", out.toStdString(), in.toStdString()})));
    liftAndMove();
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(host_->ExitStatus(), 0);
    const QImage written(out);
    QVERIFY(!written.isNull());
    // The hole it left is the background colour; the piece itself is white on white.
    QVERIFY(written.pixel(5, kHeight - 1 - 10) != qRgb(255, 255, 255));
    QCOMPARE(written.pixel(5, kHeight - 1 - 25), qRgb(255, 255, 255));
  }

  // The program's command line: help, mistakes, and files that cannot be read.
  void commandLine() {
    QTemporaryDir folder;
    Run help = RunProgram({"--help"});
    QCOMPARE(help.status, 0);
    QVERIFY(help.out.startsWith("Usage: rasterpad"));

    Run bad = RunProgram({"--frobnicate"});
    QCOMPARE(bad.status, 2);
    QVERIFY(bad.err.startsWith("rasterpad: unknown option '--frobnicate'"));

    Run missing = RunProgram({folder.filePath("missing.png")});
    QCOMPARE(missing.status, 1);
    QCOMPARE(missing.err.count('\n'), 1);
    QCOMPARE(missing.err, "rasterpad: cannot open " + folder.filePath("missing.png") +
                              ": there is no such file\n");

    QFile garbage(folder.filePath("garbage.png"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is not a picture");
    garbage.close();
    Run unreadable = RunProgram({garbage.fileName()});
    QCOMPARE(unreadable.status, 1);
    QCOMPARE(unreadable.err.count('\n'), 1);
    QVERIFY(unreadable.err.contains("garbage.png"));

    Run unknownType = RunProgram({"--output", folder.filePath("out.xyz")});
    QCOMPARE(unknownType.status, 2);
    QVERIFY(unknownType.err.contains("unknown file type"));
  }

  // A large file is read with a window up while it takes (the window goes when the picture
  // is read): the editor then has it pixel for pixel, in this process and as a
  // program, and a large file that is no picture fails as a small one does.
  void aLargeFileOpensBehindAWindowShownAtOnce() {
    QTemporaryDir folder;
    QImage big(1024, 512, QImage::Format_RGB888);
    for (int y = 0; y < big.height(); ++y)
      for (int x = 0; x < big.width(); ++x)
        big.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    const QString in = folder.filePath("big.bmp");
    QVERIFY(big.save(in));
    QVERIFY(QFileInfo(in).size() >= XANHostPictureLoader::kLargeFileBytes);
    const QString out = folder.filePath("out.png");
    QVERIFY(host_->Start(Options({"--output", out.toStdString(), in.toStdString()})));
    for (QWidget* w : QApplication::topLevelWidgets())
      QVERIFY(!(w->isVisible() && w->findChild<QProgressBar*>()));
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(host_->ExitStatus(), 0);
    QCOMPARE(QImage(out).convertToFormat(QImage::Format_RGB888), big);

    const QString shot = folder.filePath("big-shot.png");
    Run run = RunProgram({"--screenshot", shot, in});
    QCOMPARE(run.status, 0);
    QVERIFY(!QImage(shot).isNull());

    QFile garbage(folder.filePath("garbage.png"));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(XANHostPictureLoader::kLargeFileBytes + 10, 'x'));
    garbage.close();
    Run unreadable = RunProgram({garbage.fileName()});
    QCOMPARE(unreadable.status, 1);
    QCOMPARE(unreadable.err.count('\n'), 1);
    QVERIFY(unreadable.err.contains("garbage.png"));

    // Too large for an icon: refused before it is edited, as a small file is.
    Run icon = RunProgram({"--output", folder.filePath("big.ico"), in});
    QCOMPARE(icon.status, 2);
    QVERIFY2(icon.err.contains("an icon is at most 256 x 256"), qPrintable(icon.err));
    QVERIFY(!QFileInfo::exists(folder.filePath("big.ico")));
  }

  // With no display the program says so, names the screenshot it writes instead, and ends.
  void noDisplayWritesAScreenshot() {
    QTemporaryDir folder;
    Run run = RunProgram({}, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}, folder.path());
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains("no display"), qPrintable(run.out));
    const QString shot = folder.filePath("rasterpad-editor.png");
    QVERIFY(run.out.contains(shot));
    const QImage image(shot);
    QVERIFY(image.width() > 600 && image.height() > 450);  // the whole editor window

    const QString chosen = folder.filePath("chosen.png");
    Run asked = RunProgram({"--new-icon", "--screenshot", chosen});
    QCOMPARE(asked.status, 0);
    QVERIFY(asked.out.contains(chosen));
    QVERIFY(!QImage(chosen).isNull());
  }
};

QTEST_MAIN(HostTest)
#include "frontend_Host_test.moc"
