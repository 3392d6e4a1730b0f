// Pictures of every kind of window the editor opens, for people to look at: written to
// screenshots/ in the build folder. Each window is opened the way a user opens it, and each
// picture must be a real, non-blank rendering of the window.

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPresenter.h"
#include "frontend/qt/XANQtWindow.h"
#include "platform/image/XANPixelImage.h"
#include "platform/toolkit/XANApplication.h"
#include "tests/frontend/XANFrontendEditor.h"
#include "tests/frontend/XANFrontendTest.h"

class ScreenshotTest : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  XANFrontendEditor* editor_ = nullptr;
  QString folder_;

  void OpenSample() {
    const std::string sample =
        XANApplication::Instance().GetResourceDirectory() + "/sample/sample.png";
    XANPixelImage* picture = XANPixelImage::CreateFromFile(sample.c_str());
    QVERIFY(picture);
    editor_->Launch(*picture);
    picture->Release();
  }
  void Click(const char* path) { QTest::mouseClick(editor_->Widget(path), Qt::LeftButton); }
  // Saves the window's picture; it must show more than one colour.
  void Save(QWidget* window, const char* name) {
    QVERIFY2(window && window->isVisible(), name);
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    QVERIFY(shot.width() > 50 && shot.height() > 30);
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
      for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
    QVERIFY2(colours.size() > 8, name);  // frames, texts and controls, not a blank window
    QVERIFY(shot.save(folder_ + "/" + name + ".png"));
  }

 private slots:
  void initTestCase() {
    XANQtMessages::DropPlatformNoise();
    folder_ = QStringLiteral(XAN_BINARY_DIR "/screenshots");
    QVERIFY(QDir().mkpath(folder_));
  }
  void init() {
    presenter_ = new XANQtPresenter();
    editor_ = new XANFrontendEditor(*presenter_);
  }
  void cleanup() {
    XANFrontendTest::Reset();
    delete editor_;
    delete presenter_;
  }

  void imageEditorAndItsWindows() {
    OpenSample();
    Click("ToolBar/EditMode/Ellipse");  // shows the fill modes
    Save(editor_->Window(), "editor");
    Click("CommandBar/Property");
    Save(editor_->Window("InfoDlg"), "properties");
    Click("CommandBar/Brightness");
    Save(editor_->Window("Color adjust"), "color-adjust");
    // The editor is the colour adjustment's while it is open.
    auto* adjust = qobject_cast<XANQtWindow*>(editor_->Window("Color adjust"));
    QVERIFY(adjust);
    QTest::mouseClick(adjust->Button(QDialogButtonBox::Cancel), Qt::LeftButton);
    Click("Viewer/IconFrame/ZoomIn");
    Click("Viewer/IconFrame/Navigator");
    Save(editor_->Window("Viewer/Navigator"), "navigator");
    XANFrontendTest::DoubleClick(editor_->Widget("DrawingColors/ColorViewer/BlackBox"),
                                 QPoint(20, 20));
    Save(editor_->Window("Color"), "color-edit");
    Click("CommandBar/Resize");
    Save(editor_->Window("ResizeDlg"), "resize");
    auto* resize = qobject_cast<XANQtWindow*>(editor_->Window("ResizeDlg"));
    QVERIFY(resize);
    QTest::mouseClick(resize->Button(QDialogButtonBox::Cancel), Qt::LeftButton);

    QTemporaryDir files;
    const QString started = QDir::currentPath();
    QDir::setCurrent(files.path());
    Click("CommandBar/Save");
    Save(XANFrontendTest::TopLevel<QFileDialog>(), "save-dialog");
    QDir::setCurrent(started);

    bool shot = false;
    QTimer::singleShot(0, [&] {
      QMessageBox* box = XANFrontendTest::TopLevel<QMessageBox>();
      if (!box) return;
      shot = box->grab().save(folder_ + "/question.png");
      QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    Click("CommandBar/Clear");
    QVERIFY(shot);
  }

  void iconEditorAndTheNewIconWindow() {
    editor_->LaunchNewIcon(32, 32);
    Save(editor_->Window("New"), "new-icon");
    Save(editor_->Window(), "icon-editor");
  }
};

QTEST_MAIN(ScreenshotTest)
#include "frontend_Screenshot_test.moc"
