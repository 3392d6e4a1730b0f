// The editor in real windows, used with the mouse and the keyboard: drawing in the viewer,
// colours from the palette and the colour edit window, Clear with its question, and Save
// through the file dialog. What is checked is what the user and the host see: the viewer's
// pixels, the picture GetImage hands back, the files written.

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPixels.h"
#include "frontend/qt/XANQtPresenter.h"
#include "frontend/qt/XANQtSlider.h"
#include "frontend/qt/XANQtWindow.h"
#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANPixelImage.h"
#include "tests/frontend/XANFrontendEditor.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;
constexpr unsigned int kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;

// The first point of the widget that shows exactly that colour; (-1, -1) when none does.
QPoint FindColour(QWidget* widget, QRgb colour) {
  const QImage shown = XANFrontendTest::Shown(widget);
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) == colour) return QPoint(x, y) / widget->devicePixelRatioF();
  return QPoint(-1, -1);
}

// Picture pixel (x, y), row 0 at the bottom, of an upright image.
QRgb At(const QImage& picture, int x, int y) { return picture.pixel(x, picture.height() - 1 - y); }

}  // namespace

class EditorTest : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  XANFrontendEditor* editor_ = nullptr;

  // Types a name into the open file dialog and presses its Save.
  void SaveAs(const QString& fileName) {
    auto* dialog = XANFrontendTest::TopLevel<QFileDialog>();
    QVERIFY(dialog);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    // The user's window is the active one and the name field has the keyboard: the dialog
    // follows the typing only then (it drops the proposed name's selection).
    QApplication::setActiveWindow(dialog);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, fileName);
    // The list of matching names that typing opened would take the click, as it does for a
    // user, whose click outside it only closes it.
    if (QWidget* completions = QApplication::activePopupWidget()) completions->close();
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
  }
  // The written file is the picture the host reads, upright and pixel for pixel.
  void CheckFile(const QString& path) {
    QImage file(path);
    QVERIFY2(!file.isNull(), qPrintable(path));
    QCOMPARE(file.convertToFormat(QImage::Format_RGBA8888), editor_->Picture());
  }

 private slots:
  void initTestCase() { XANQtMessages::DropPlatformNoise(); }
  void init() {
    presenter_ = new XANQtPresenter();
    editor_ = new XANFrontendEditor(*presenter_);
    XANPixelImage* white =
        XANFrontendEditor::MakePicture(kWidth, kHeight, [](int, int) { return kWhite; });
    editor_->Launch(*white);
    white->Release();
    QVERIFY(editor_->Canvas() && editor_->Canvas()->isVisible());
    QCOMPARE(editor_->Zoom(), 15);
  }
  void cleanup() {
    XANFrontendTest::Reset();
    delete editor_;
    delete presenter_;
  }

  // A line, then a filled ellipse, dragged with the mouse: the picture is exactly what the
  // raster drawing helper draws between those pixels, and the viewer shows it.
  void drawsALineAndAFilledEllipse() {
    editor_->Click("ToolBar/EditMode/Line");
    editor_->DrawOnCanvas(5, 5, 30, 5);
    editor_->Click("ToolBar/EditMode/Ellipse");
    editor_->Click("ToolBar/SubTool/FillMode/Solid");
    editor_->DrawOnCanvas(10, 10, 30, 24);

    XANPixelImage* expected =
        XANFrontendEditor::MakePicture(kWidth, kHeight, [](int, int) { return kWhite; });
    XANMMIHelperRGBA helper(expected);
    helper.Line(5, 5, 30, 5, 0xff000000u, 0);
    helper.Ellipse(20, 17, 10, 7, 0xff000000u, 1);
    const QImage want = XANQtPixels::ToImage(expected);
    expected->Release();
    QCOMPARE(editor_->Picture(), want);
    QVERIFY(editor_->Title().find('*') != std::string::npos);

    const QImage shown = XANFrontendTest::Shown(editor_->Canvas());
    const qreal dpr = editor_->Canvas()->devicePixelRatioF();
    QCOMPARE(shown.pixel(editor_->ViewPoint(12, 5) * dpr), kBlack);
    QCOMPARE(shown.pixel(editor_->ViewPoint(12, 6) * dpr), QRgb(kWhite));
    QCOMPARE(shown.pixel(editor_->ViewPoint(20, 17) * dpr), kBlack);
    QCOMPARE(shown.pixel(editor_->ViewPoint(31, 17) * dpr), QRgb(kWhite));
  }

  // Every button of the editor shows its icon and has a tooltip; a button that shows only its
  // icon names itself in the tooltip.
  void everyButtonHasAnIconAndATooltip() {
    editor_->Click("ToolBar/EditMode/Brush");  // the brush buttons are shown too
    const QList<QToolButton*> buttons = editor_->Window()->findChildren<QToolButton*>();
    QVERIFY(buttons.size() >= 5 + 8 + 12 + 9);  // commands, tools, brushes, view controls
    for (QToolButton* button : buttons) {
      if (!button->isVisibleTo(editor_->Window())) continue;
      QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
      QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
      if (button->toolButtonStyle() == Qt::ToolButtonIconOnly) {
        QVERIFY2(button->toolTip().startsWith(button->text()), qPrintable(button->toolTip()));
      }
    }
    auto* line = qobject_cast<QToolButton*>(editor_->Widget("ToolBar/EditMode/Line"));
    QCOMPARE(line->toolTip(), QString("Line (L): Draw a straight line with the selected brush"));
  }

  // A swatch clicked in the palette becomes the drawing colour.
  void drawsWithAPaletteColour() {
    QWidget* palette = editor_->Widget("Palette/ColorViewer/BlackBox");
    const QPoint red = FindColour(palette, qRgb(255, 0, 0));
    QVERIFY(red.x() >= 0);
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, red + QPoint(2, 2));
    QVERIFY(
        FindColour(editor_->Widget("DrawingColors/ColorViewer/BlackBox"), qRgb(255, 0, 0)).x() >=
        0);
    editor_->Click("ToolBar/EditMode/Line");
    editor_->DrawOnCanvas(2, 20, 20, 20);
    QCOMPARE(At(editor_->Picture(), 10, 20), qRgb(255, 0, 0));
    QCOMPARE(At(editor_->Picture(), 10, 21), QRgb(kWhite));
  }

  // A double click on a swatch opens the colour edit window on its colour; the sliders set
  // another, the swatch of the window shows it, and Apply makes it the drawing colour.
  void editsASwatchColour() {
    QWidget* palette = editor_->Widget("Palette/ColorViewer/BlackBox");
    const QPoint blue = FindColour(palette, qRgb(0, 0, 255));
    QVERIFY(blue.x() >= 0);
    XANFrontendTest::DoubleClick(palette, blue + QPoint(2, 2));
    auto* window = qobject_cast<XANQtWindow*>(editor_->Window("Color"));
    QVERIFY(window && window->isVisible());
    auto* red = dynamic_cast<XANQtSlider*>(editor_->Widget("Color/Color/Red"));
    auto* green = dynamic_cast<XANQtSlider*>(editor_->Widget("Color/Color/Green"));
    QVERIFY(red && green);
    QCOMPARE(red->ValueLabel()->text(), QString("0"));
    QTest::keyClick(red->Slider(), Qt::Key_End);
    QTest::keyClick(green->Slider(), Qt::Key_PageUp);  // one tenth of the range
    QCOMPARE(red->ValueLabel()->text(), QString("255"));
    QCOMPARE(green->ValueLabel()->text(), QString("25"));
    QVERIFY(FindColour(editor_->Widget("Color/Color"), qRgb(255, 25, 255)).x() >= 0);

    QTest::mouseClick(window->Button(QDialogButtonBox::Apply), Qt::LeftButton);
    QVERIFY(FindColour(palette, qRgb(255, 25, 255)).x() >= 0);
    QTest::mouseClick(window->Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    editor_->Click("ToolBar/EditMode/Line");
    editor_->DrawOnCanvas(3, 3, 9, 3);
    QCOMPARE(At(editor_->Picture(), 6, 3), qRgb(255, 25, 255));
  }

  // Clear asks first: No leaves the picture, Yes fills it with the secondary colour.
  void clearsOnlyWhenConfirmed() {
    editor_->Click("ToolBar/EditMode/Line");
    editor_->DrawOnCanvas(1, 1, 8, 8);
    const QImage drawn = editor_->Picture();
    auto no = XANFrontendTest::AnswerNextBox(QMessageBox::No);
    editor_->Click("CommandBar/Clear");
    QVERIFY(no->answered);
    QVERIFY(no->text.contains("Confirm clear Image"));
    QCOMPARE(editor_->Picture(), drawn);

    auto yes = XANFrontendTest::AnswerNextBox(QMessageBox::Yes);
    editor_->Click("CommandBar/Clear");
    QVERIFY(yes->answered);
    const QImage cleared = editor_->Picture();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) QCOMPARE(cleared.pixel(x, y), qRgb(127, 127, 127));
  }

  // Save writes what the host would get, upright, as BMP and as PNG; a file that exists is
  // replaced only when the user says so, and the dialog stays while the answer is No.
  void savesThroughTheFileDialog() {
    QTemporaryDir folder;
    // The first dialog opens in the current folder (the editor has no file yet).
    const QString started = QDir::currentPath();
    QDir::setCurrent(folder.path());
    editor_->Click("ToolBar/EditMode/Line");
    editor_->DrawOnCanvas(0, 0, 12,
                          0);  // the bottom row: a file written upside down shows it at the top
    editor_->Click("CommandBar/Save");
    SaveAs("picture.bmp");
    QVERIFY(!XANFrontendTest::TopLevel<QFileDialog>());
    CheckFile(folder.filePath("picture.bmp"));
    QCOMPARE(At(QImage(folder.filePath("picture.bmp")), 6, 0), kBlack);

    editor_->Click("CommandBar/Save");
    SaveAs("picture.png");
    CheckFile(folder.filePath("picture.png"));

    const QImage before = editor_->Picture();
    editor_->DrawOnCanvas(0, 29, 39, 29);
    editor_->Click("CommandBar/Save");
    auto no = XANFrontendTest::AnswerNextBox(QMessageBox::No);
    SaveAs("picture.png");
    QVERIFY(no->answered);
    QVERIFY(no->text.contains("Replace existing file"));
    QVERIFY(XANFrontendTest::TopLevel<QFileDialog>());
    QCOMPARE(QImage(folder.filePath("picture.png")).convertToFormat(QImage::Format_RGBA8888),
             before);

    auto yes = XANFrontendTest::AnswerNextBox(QMessageBox::Yes);
    SaveAs("picture.png");
    QVERIFY(yes->answered);
    QVERIFY(!XANFrontendTest::TopLevel<QFileDialog>());
    CheckFile(folder.filePath("picture.png"));
    QDir::setCurrent(started);
  }

  // A colour typed into the hex field: a bad entry shows the mark and is not applied, a good
  // one with alpha is; the line drawn with it holds that alpha, and Qt's own readers find it
  // in the BMP, PNG and ICO files saved.
  void drawsAndSavesAColourWithAlpha() {
    QWidget* colours = editor_->Widget("DrawingColors/ColorViewer/BlackBox");
    const QPoint black = FindColour(colours, qRgb(0, 0, 0));
    QVERIFY(black.x() >= 0);
    XANFrontendTest::DoubleClick(colours, black + QPoint(2, 2));
    auto* window = qobject_cast<XANQtWindow*>(editor_->Window("Color"));
    QVERIFY(window && window->isVisible());
    auto* hex = qobject_cast<QLineEdit*>(editor_->Widget("Color/Color/Hex"));
    // The mark beside the field: a widget only while it is shown.
    auto marked = [this] {
      QWidget* mark = editor_->Widget("Color/Color/HexMark");
      return mark && mark->isVisible();
    };
    auto* alpha = dynamic_cast<XANQtSlider*>(editor_->Widget("Color/Color/Alpha"));
    QVERIFY(hex);
    QVERIFY(alpha);
    // Each slider says which channel it sets; the mark beside the field captions none.
    for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
      QWidget* slider = editor_->Widget((std::string("Color/Color/") + channel).c_str());
      QVERIFY2(slider, channel);
      bool named = false;
      for (QLabel* label : slider->findChildren<QLabel*>()) named |= label->text() == channel;
      QVERIFY2(named, channel);
    }
    QCOMPARE(hex->text(), QString("#000000"));
    QVERIFY(!marked());
    auto type = [hex](const QString& text) {
      hex->setFocus();
      hex->selectAll();
      QTest::keyClicks(hex, text);
      QTest::keyClick(hex, Qt::Key_Return);
    };
    type("#FF00");
    QVERIFY(marked());
    QTest::mouseClick(window->Button(QDialogButtonBox::Apply), Qt::LeftButton);
    QVERIFY(FindColour(colours, qRgb(0, 0, 0)).x() >= 0);  // nothing applied
    type("#ff000080");
    QVERIFY(!marked());
    QCOMPARE(hex->text(), QString("#FF000080"));
    QCOMPARE(alpha->ValueLabel()->text(), QString("128"));
    QTest::mouseClick(window->Button(QDialogButtonBox::Apply), Qt::LeftButton);
    QTest::mouseClick(window->Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    // The slot shows red over a checkerboard: over white and over the light grey.
    QVERIFY(FindColour(colours, qRgb(255, 127, 127)).x() >= 0);
    QVERIFY(FindColour(colours, qRgb(230, 102, 102)).x() >= 0);

    editor_->Click("ToolBar/EditMode/Line");
    editor_->DrawOnCanvas(3, 3, 9, 3);
    QCOMPARE(qAlpha(At(editor_->Picture(), 6, 3)), 128);
    QCOMPARE(At(editor_->Picture(), 6, 3), qRgba(255, 0, 0, 128));

    // Whole paths: the file dialog remembers the folder of the last save, gone by now.
    QTemporaryDir folder;
    for (const char* name : {"alpha.bmp", "alpha.png", "alpha.ico"}) {
      editor_->Click("CommandBar/Save");
      SaveAs(folder.filePath(name));
      QImage file = QImage(folder.filePath(name)).convertToFormat(QImage::Format_ARGB32);
      QVERIFY2(!file.isNull(), name);
      QCOMPARE(At(file, 6, 3), qRgba(255, 0, 0, 128));
      QCOMPARE(At(file, 6, 4), qRgba(255, 255, 255, 255));
    }
  }
};

QTEST_MAIN(EditorTest)
#include "frontend_Editor_test.moc"
