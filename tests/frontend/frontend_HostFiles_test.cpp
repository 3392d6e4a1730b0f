// The host and the files a user hands it. As a program: every kind of file that cannot be
// opened gives one line "rasterpad: cannot open FILE: REASON" and status 1 (--verbose adds the
// readers' own words); a picture whose name names no type opens by its content, also for a
// screenshot. In this process: OK writes such a file back in its content's type, and the
// editor's Save dialog proposes the file opened, its folder, name and type, in the real Qt
// file dialog, where a picked filter gives the type of a name typed without one.

#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPresenter.h"
#include "frontend/qt/XANQtWindow.h"
#include "host/XANHostOptions.h"
#include "host/XANRasterPadHost.h"
#include "platform/input/XANInputDriver.h"
#include "platform/toolkit/XANDlgFile.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {

constexpr int kWidth = 40, kHeight = 30, kZoom = 15;

QByteArray Encoded(const char* format) {
  QImage picture(kWidth, kHeight, QImage::Format_RGB32);
  picture.fill(Qt::white);
  for (int x = 0; x < kWidth; ++x) picture.setPixel(x, x % kHeight, qRgb(200, 30, 60));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, format);
  return bytes;
}

QString WriteBytes(const QTemporaryDir& folder, const char* name, const QByteArray& bytes) {
  const QString path = folder.filePath(name);
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(bytes);
  return path;
}

void PutU32(QByteArray& bytes, int at, quint32 value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A BMP header (file and BITMAPINFOHEADER) with these fields and a few bytes of data.
QByteArray BmpHeader(qint32 width, qint32 height, quint16 bits, quint32 compression) {
  QByteArray bytes(54 + 16, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutU32(bytes, 2, static_cast<quint32>(bytes.size()));
  PutU32(bytes, 10, 54);
  PutU32(bytes, 14, 40);
  PutU32(bytes, 18, static_cast<quint32>(width));
  PutU32(bytes, 22, static_cast<quint32>(height));
  bytes[26] = 1;
  bytes[28] = static_cast<char>(bits);
  PutU32(bytes, 30, compression);
  return bytes;
}

XANHostOptions Options(const std::vector<std::string>& words) {
  std::vector<std::string> copy = words;
  copy.insert(copy.begin(), "rasterpad");
  std::vector<char*> argv;
  for (std::string& w : copy) argv.push_back(w.data());
  return XANHostOptions::Parse(static_cast<int>(argv.size()), argv.data());
}

using Run = XANFrontendTest::Run;

// The program with the default picture limit, as a user has it.
Run RunProgram(const QStringList& arguments) {
  return XANFrontendTest::RunProgram(XAN_RASTERPAD, arguments, {"XAN_PICTURE_BUDGET"});
}

}  // namespace

class HostFilesTest : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  XANRasterPadHost* host_ = nullptr;

  QWidget* W(const char* path) const {
    return XANFrontendTest::WidgetAt(*presenter_, host_->Editor(), path);
  }
  XANQtWindow* EditorWindow() const {
    return qobject_cast<XANQtWindow*>(host_->EditorWindow(*presenter_));
  }
  QPoint View(int x, int y) const {
    return XANFrontendTest::BlockCentre(W("Viewer/BlackBox"), kZoom, x, y);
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

  // Every file that cannot be opened: one line in the user's words, status 1.
  void badFilesAreToldInOneLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");  // null: not made (or a folder, for "folder")
    QTest::addColumn<QString>("reason");

    const QByteArray png = Encoded("PNG");
    const QByteArray jpeg = Encoded("JPEG");
    QByteArray bogusLength = png;
    PutU32(bogusLength, 33, 0x06000001);  // the first chunk after IHDR: big-endian, absurd
    std::swap(bogusLength[33], bogusLength[36]);
    std::swap(bogusLength[34], bogusLength[35]);
    QByteArray badCrc = png;
    const int idat = static_cast<int>(png.indexOf("IDAT"));
    badCrc[idat + 8] = static_cast<char>(badCrc[idat + 8] ^ 0x55);
    QByteArray badJpeg = jpeg;  // a Huffman table whose code counts add up to far too many
    const int dht = static_cast<int>(jpeg.indexOf("\xFF\xC4"));
    for (int i = 0; i < 16; ++i) badJpeg[dht + 5 + i] = '\x7F';

    QTest::newRow("missing") << "missing.png" << QByteArray() << "there is no such file";
    QTest::newRow("folder") << "folder" << QByteArray() << "it is a folder";
    QTest::newRow("empty") << "empty.png" << QByteArray("") << "the file is empty";
    QTest::newRow("text") << "notes.png" << QByteArray("just some words")
                          << "not a BMP, PNG, JPEG or ICO picture";
    QTest::newRow("PNG, damaged data") << "crc.png" << badCrc << "the PNG data is damaged";
    QTest::newRow("PNG, bogus chunk length")
        << "length.png" << bogusLength << "the PNG data is damaged";
    QTest::newRow("PNG, cut short")
        << "cut.png" << png.left(png.size() / 2) << "the file ends early";
    QTest::newRow("JPEG, cut short")
        << "cut.jpg" << jpeg.left(jpeg.size() / 2) << "the file ends early";
    QTest::newRow("JPEG, damaged") << "bad.jpg" << badJpeg << "the JPEG data is damaged";
    QTest::newRow("BMP holding a JPEG") << "inner.bmp" << BmpHeader(16, 16, 0, 4)
                                        << "BMP pictures holding a JPEG or PNG are not supported";
    QTest::newRow("BMP, cut short")
        << "short.bmp" << BmpHeader(16, 16, 24, 0) << "the file ends early";
    QTest::newRow("over the limit")
        << "huge.bmp" << BmpHeader(25200, 33300, 24, 0)
        << QString::fromUtf8(
               "the picture is 25200 \u00d7 33300, which needs 3.1 GiB; the limit is 256 MiB "
               "(set XAN_PICTURE_BUDGET to raise it)");
  }
  void badFilesAreToldInOneLine() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    QString path = folder.filePath(name);
    if (name == "folder") QVERIFY(QDir(folder.path()).mkdir(name));
    if (!bytes.isNull()) path = WriteBytes(folder, name.toUtf8().constData(), bytes);
    const Run run = RunProgram({path});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, "rasterpad: cannot open " + path + ": " + reason + "\n");
    QCOMPARE(run.out, QString());
  }

  // --verbose adds, on a line of its own, what the reader or the library said.
  void verboseAddsTheReadersWords() {
    QTemporaryDir folder;
    QByteArray damaged = Encoded("PNG");
    const int idat = static_cast<int>(damaged.indexOf("IDAT"));
    damaged[idat + 8] = static_cast<char>(damaged[idat + 8] ^ 0x55);
    const QString path = WriteBytes(folder, "crc.png", damaged);
    const Run run = RunProgram({"--verbose", path});
    QCOMPARE(run.status, 1);
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], "rasterpad: cannot open " + path + ": the PNG data is damaged");
    QVERIFY2(lines[1].startsWith("rasterpad: (PNG: "), qPrintable(lines[1]));
  }

  // A picture whose name names no type opens by its content, for a screenshot too.
  void picturesOpenByTheirContent() {
    QTemporaryDir folder;
    const QString photo = WriteBytes(folder, "photo", Encoded("PNG"));
    const QString shot = folder.filePath("shot.png");
    const Run run = RunProgram({"--screenshot", shot, photo});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QVERIFY(!QImage(shot).isNull());
    const Run version = RunProgram({"--version"});
    QCOMPARE(version.status, 0);
    QVERIFY2(QRegularExpression("^rasterpad \\d+\\.\\d+\\.\\d+\n$").match(version.out).hasMatch(),
             qPrintable(version.out));
  }

  // A screenshot that cannot be written names the file and the reason.
  void aFailedScreenshotNamesTheFileAndTheReason() {
    QTemporaryDir folder;
    const QString shot = folder.filePath("nofolder/shot.png");
    const Run run = RunProgram({"--screenshot", shot});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, "rasterpad: cannot write the screenshot " + shot + ": the folder " +
                          folder.filePath("nofolder") + " does not exist\n");
  }

  // OK writes such a file back in the type its content had.
  void okWritesBackInTheContentsType_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("signature");
    QTest::newRow("photo (PNG)") << "photo"
                                 << "PNG" << QByteArray("\x89PNG");
    QTest::newRow("scan.dib (BMP)") << "scan.dib"
                                    << "BMP" << QByteArray("BM");
    QTest::newRow("picture.data (JPEG)") << "picture.data"
                                         << "JPEG" << QByteArray("\xFF\xD8\xFF");
  }
  void okWritesBackInTheContentsType() {
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(QByteArray, signature);
    QTemporaryDir folder;
    const QString path =
        WriteBytes(folder, name.toUtf8().constData(), Encoded(format.toUtf8().constData()));
    QVERIFY(host_->Start(Options({path.toStdString()})));
    QTest::mouseClick(W("ToolBar/EditMode/Brush"), Qt::LeftButton);
    XANFrontendTest::Drag(W("Viewer/BlackBox"), View(2, 2), View(2, 20));
    QTest::mouseClick(EditorWindow()->Button(QDialogButtonBox::Ok), Qt::LeftButton);
    QCOMPARE(host_->ExitStatus(), 0);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.read(signature.size()), signature);
    written.close();
    const QImage back(path, format.toUtf8().constData());
    QCOMPARE(back.size(), QSize(kWidth, kHeight));
    QVERIFY(qGray(back.pixel(2, kHeight - 1 - 12)) < 40);  // the stroke
  }

  // Save proposes the folder, name and type of the file opened, in the real file dialog.
  void saveProposesTheFileOpened_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("filter");
    QTest::newRow("PNG") << "holiday.png"
                         << "PNG"
                         << "PNG picture (*.png)";
    QTest::newRow("BMP") << "scan.bmp"
                         << "BMP"
                         << "BMP picture (*.bmp)";
    QTest::newRow("JPEG") << "camera.jpg"
                          << "JPEG"
                          << "JPEG picture (*.jpg *.jpeg)";
  }
  void saveProposesTheFileOpened() {
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(QString, filter);
    QTemporaryDir folder;
    const QString path =
        WriteBytes(folder, name.toUtf8().constData(), Encoded(format.toUtf8().constData()));
    QVERIFY(host_->Start(Options({path.toStdString()})));
    QTest::mouseClick(W("CommandBar/Save"), Qt::LeftButton);
    auto* dialog = qobject_cast<QFileDialog*>(W("Frame/SaveAs"));
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QString("Save As"));
    QCOMPARE(dialog->directory().absolutePath(), QDir(folder.path()).absolutePath());
    QCOMPARE(dialog->findChild<QLineEdit*>("fileNameEdit")->text(), name);
    QCOMPARE(dialog->selectedNameFilter(), filter);
    QCOMPARE(
        dialog->nameFilters().mid(0, 5),
        QStringList({"PNG picture (*.png)", "BMP picture (*.bmp)", "JPEG picture (*.jpg *.jpeg)",
                     "ICO picture (*.ico)", "All pictures (*.png *.bmp *.jpg *.jpeg *.ico)"}));
  }

  // The user picks the JPEG filter and types a name without a type: a JPEG file is written.
  void aPickedFilterGivesTheType() {
    QTemporaryDir folder;
    const QString path = WriteBytes(folder, "holiday.png", Encoded("PNG"));
    QVERIFY(host_->Start(Options({path.toStdString()})));
    QTest::mouseClick(W("CommandBar/Save"), Qt::LeftButton);
    auto* dialog = qobject_cast<QFileDialog*>(W("Frame/SaveAs"));
    QVERIFY(dialog);
    QApplication::setActiveWindow(dialog);
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    QVERIFY(types);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Down);  // PNG, the proposed one, to BMP
    QTest::keyClick(types, Qt::Key_Down);  // and to JPEG
    QCOMPARE(dialog->selectedNameFilter(), QString("JPEG picture (*.jpg *.jpeg)"));
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, "copy");
    if (QWidget* completions = QApplication::activePopupWidget()) completions->close();
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
    const QString copy = folder.filePath("copy.jpg");
    QFile written(copy);
    QVERIFY2(written.open(QIODevice::ReadOnly),
             qPrintable(QDir(folder.path()).entryList().join(' ') + " / " + name->text() + " / " +
                        dialog->selectedNameFilter()));
    QCOMPARE(written.read(3), QByteArray("\xFF\xD8\xFF"));
  }
};

QTEST_MAIN(HostFilesTest)
#include "frontend_HostFiles_test.moc"
