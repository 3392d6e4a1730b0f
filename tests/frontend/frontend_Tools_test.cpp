// The drawing tools in the real window with the mouse's buttons, the modifier keys and the
// pointer moving without a button: what is checked is what the user sees in the viewer and
// the picture the host reads.

#include <QTest>

#include "frontend/qt/XANQtMessages.h"
#include "frontend/qt/XANQtPresenter.h"
#include "platform/image/XANMMIHelperRGBA.h"
#include "platform/image/XANPixelImage.h"
#include "tests/frontend/XANFrontendEditor.h"
#include "tests/frontend/XANFrontendTest.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;
constexpr unsigned int kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;

}  // namespace

class ToolsTest : public QObject {
  Q_OBJECT

 private:
  XANQtPresenter* presenter_ = nullptr;
  XANFrontendEditor* editor_ = nullptr;

  void Click(const char* path) {
    QWidget* w = editor_->Widget(path);
    QVERIFY2(w && w->isVisible(), path);
    QTest::mouseClick(w, Qt::LeftButton);
  }
  // What the canvas shows of picture pixel (x, y).
  QRgb Shown(int x, int y) {
    const QImage shown = XANFrontendTest::Shown(editor_->Canvas());
    return shown.pixel(editor_->ViewPoint(x, y) * editor_->Canvas()->devicePixelRatioF());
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
  }
  void cleanup() {
    XANFrontendTest::Reset();
    delete editor_;
    delete presenter_;
  }

  // After a MultiLine click the next segment follows the pointer with no button held; only
  // the next click commits it.
  void multiLineFollowsThePointer() {
    Click("ToolBar/EditMode/MultiLine");
    QWidget* canvas = editor_->Canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, editor_->ViewPoint(5, 5));
    QTest::mouseMove(canvas, editor_->ViewPoint(25, 5));
    QCOMPARE(Shown(15, 5), kBlack);
    QCOMPARE(editor_->Picture().pixel(15, kHeight - 1 - 5), QRgb(kWhite));
    QTest::mouseMove(canvas, editor_->ViewPoint(5, 25));
    QCOMPARE(Shown(15, 5), QRgb(kWhite));
    QCOMPARE(Shown(5, 15), kBlack);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, editor_->ViewPoint(5, 25));
    QCOMPARE(editor_->Picture().pixel(5, kHeight - 1 - 15), kBlack);
  }
};

QTEST_MAIN(ToolsTest)
#include "frontend_Tools_test.moc"
