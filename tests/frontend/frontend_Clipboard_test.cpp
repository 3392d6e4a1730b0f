// The selection in real windows: Ctrl+C puts the picture on the desktop's clipboard (PNG with
// its alpha), a picture another program put there pastes with Ctrl+V, and the selection's
// dashed outline is painted in the view.

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPresenter.h"
#include "platform/image/XANPixelImage.h"
#include "tests/frontend/XANFrontendEditor.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;

// Distinct colours, some half transparent.
unsigned int Colour(int x, int y) {
  const unsigned int alpha = (x + y) % 3 == 0 ? 0x80u : 0xFFu;
  return alpha << 24 | static_cast<unsigned int>(x * 6) << 16 |
         static_cast<unsigned int>(y * 8) << 8 | 0x40u;
}

int CountColour(const QImage& image, QRgb colour) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    for (int x = 0; x < rgb.width(); ++x) n += (rgb.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  }
  return n;
}

}  // namespace

class ClipboardTest : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  XANFrontendEditor* editor_ = nullptr;

  void Launch(const std::function<unsigned int(int, int)>& colour) {
    XANPixelImage* picture = XANFrontendEditor::MakePicture(kWidth, kHeight, colour);
    editor_->Launch(*picture);
    picture->Release();
    QVERIFY(editor_->Canvas() && editor_->Canvas()->isVisible());
    editor_->Canvas()->setFocus();
  }

 private slots:
  void initTestCase() { XANQtMessages::DropPlatformNoise(); }
  void init() {
    presenter_ = new XANQtPresenter();
    editor_ = new XANFrontendEditor(*presenter_);
  }
  void cleanup() {
    XANFrontendTest::Reset();
    delete editor_;
    delete presenter_;
    QGuiApplication::clipboard()->clear();
  }

  // Ctrl+C without a selection: the whole picture, as PNG with its alpha and as an image.
  void copyPutsThePictureOnTheClipboard() {
    Launch(Colour);
    QTest::keyClick(editor_->Canvas(), Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QVERIFY(data->hasFormat("image/png"));
    QImage png;
    QVERIFY(png.loadFromData(data->data("image/png"), "PNG"));
    const QImage expected = editor_->Picture().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(png.convertToFormat(QImage::Format_ARGB32), expected);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32),
             expected);
    QCOMPARE(qAlpha(png.pixel(0, kHeight - 1)), 0x80);  // picture pixel (0, 0)
  }

  // Another program's picture: Ctrl+V floats it at the top-left corner, Enter puts it down.
  void aPictureFromAnotherProgramPastes() {
    Launch([](int, int) { return 0xFFFFFFFFu; });
    QImage other(5, 3, QImage::Format_ARGB32);
    other.fill(qRgba(200, 10, 30, 255));
    other.setPixel(4, 2, qRgba(0, 0, 255, 255));
    QGuiApplication::clipboard()->setImage(other);
    QTest::keyClick(editor_->Canvas(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(editor_->Canvas(), Qt::Key_Return);
    const QImage after = editor_->Picture().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(after.copy(0, 0, 5, 3), other);
    QCOMPARE(after.pixel(5, 0), qRgba(255, 255, 255, 255));
    QCOMPARE(after.pixel(0, 3), qRgba(255, 255, 255, 255));
  }

  // The outline is black and white dashes on the screen; the picture keeps its pixels.
  void theSelectionOutlineIsPainted() {
    constexpr QRgb grey = 0xFF78828Cu;  // (120, 130, 140)
    Launch([](int, int) { return grey; });
    QTest::mouseClick(editor_->Widget("ToolBar/EditMode/Select"), Qt::LeftButton);
    const QImage before = editor_->Canvas()->grab().toImage();
    XANFrontendTest::Drag(editor_->Canvas(), editor_->ViewPoint(5, 5), editor_->ViewPoint(30, 20));
    const QImage shown = editor_->Canvas()->grab().toImage();
    QVERIFY(CountColour(shown, qRgb(0, 0, 0)) > CountColour(before, qRgb(0, 0, 0)) + 20);
    QVERIFY(CountColour(shown, qRgb(255, 255, 255)) >
            CountColour(before, qRgb(255, 255, 255)) + 20);
    const QImage picture = editor_->Picture().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(CountColour(picture, grey), kWidth * kHeight);
    QTest::keyClick(editor_->Canvas(), Qt::Key_Escape);
    QCOMPARE(CountColour(editor_->Canvas()->grab().toImage(), qRgb(0, 0, 0)),
             CountColour(before, qRgb(0, 0, 0)));
  }
};

QTEST_MAIN(ClipboardTest)
#include "frontend_Clipboard_test.moc"
