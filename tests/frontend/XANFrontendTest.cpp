/*
 * Gives the tests a clean start, simulated mouse input, answers to modal boxes and a way to run
 * other programs. The parts share no state of their own: they act on the application singleton,
 * Qt's event loop and the widgets passed in. Calls take effect before they return, except
 * AnswerNextBox, which only queues work that a later event loop carries out.
 */
#include "tests/frontend/XANFrontendTest.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "frontend/qt/XANQtPresenter.h"
#include "platform/input/XANInputDriver.h"
#include "platform/services/XANChoices.h"
#include "platform/toolkit/XANApplication.h"
#include "platform/toolkit/XANDialog.h"

void XANFrontendTest::Reset() {
  XANApplication& app = XANApplication::Instance();
  // Destructions already queued are finished first, so the loop below meets only objects that are
  // still in place.
  app.FlushDelayedDestructions();
  if (XANDialog* root = app.GetRoot()) {
    // The count is read again on each turn, so the loop relies on Destroy taking the child off the
    // root at once.
    while (root->GetChildCount() > 0)
      XANCommand::Destroy(root->GetChild(root->GetChildCount() - 1));
  }
  app.FlushDelayedDestructions();
  app.ClearAnswers();
  app.ClearQuestions();
  XANChoices::Clear();
  // Widgets released with deleteLater wait for an event loop; sending their events here deletes
  // them before the next test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void XANFrontendTest::Event(const std::function<void()>& f) {
  XANApplication::Instance().RunEvent(f);
}

namespace {

// Runs inside the box's own event loop (the box is up by then); looks again a bounded number
// of loop turns in case it is not shown yet.
void TryAnswer(const std::shared_ptr<XANFrontendTest::Answer>& answer,
               QMessageBox::StandardButton button, int turnsLeft) {
  QMessageBox* box = XANFrontendTest::TopLevel<QMessageBox>();
  if (!box) {
    // Starting from 100, the search looks at most 101 times, so a box that never comes doesn't
    // keep the timer going.
    if (turnsLeft > 0) {
      QTimer::singleShot(0,
                         [answer, button, turnsLeft] { TryAnswer(answer, button, turnsLeft - 1); });
    }
    return;
  }
  // Everything is copied before the click, because the click can close the box and end its life.
  answer->answered = true;
  answer->text = box->text();
  answer->title = box->windowTitle();
  if (QAbstractButton* target = box->button(button)) QTest::mouseClick(target, Qt::LeftButton);
}

}  // namespace

std::shared_ptr<XANFrontendTest::Answer> XANFrontendTest::AnswerNextBox(
    QMessageBox::StandardButton button) {
  auto answer = std::make_shared<Answer>();
  // Call this before the action that opens the box: that action blocks until the box closes. The
  // shared pointer keeps the answer valid even if the test has already returned.
  QTimer::singleShot(0, [answer, button] { TryAnswer(answer, button, 100); });
  return answer;
}

void XANFrontendTest::DoubleClick(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

void XANFrontendTest::Drag(QWidget* widget, QPoint from, QPoint to, int steps,
                           Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  QTest::mousePress(widget, button, modifiers, from);
  for (int i = 1; i <= steps; ++i) {
    // A move as the window system sends it: the button held, the modifiers of the keyboard.
    const QPointF at = from + (to - from) * i / steps;
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, button,
                     modifiers);
    QApplication::sendEvent(widget, &move);
  }
  QTest::mouseRelease(widget, button, modifiers, to);
}

QImage XANFrontendTest::Shown(QWidget* widget) {
  return widget ? widget->grab().toImage().convertToFormat(QImage::Format_RGBA8888) : QImage();
}

QWidget* XANFrontendTest::WidgetAt(const XANQtPresenter& presenter, XANDialog* root,
                                   const char* path) {
  return presenter.WidgetOf(XANInputDriver(root).Find(path));
}

QPoint XANFrontendTest::BlockCentre(const QWidget* canvas, int zoom, int x, int y) {
  // At zoom 3 on a canvas 90 high, pixel (2, 1) gives x = 6 + 1 = 7 and y = 89 - (3 + 1) = 85.
  return QPoint(x * zoom + zoom / 2, canvas->height() - 1 - (y * zoom + zoom / 2));
}

XANFrontendTest::Run XANFrontendTest::RunProgram(const QString& program,
                                                 const QStringList& arguments,
                                                 const QStringList& unset, const QString& folder) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The names are removed from a copy, so the test's own environment stays as it was.
  for (const QString& name : unset) environment.remove(name);
  process.setProcessEnvironment(environment);
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  process.start(program, arguments);
  Run run;
  // A program that can't be started also ends here, with the default status -1 and no output.
  if (!process.waitForFinished(60000)) return run;
  // An exit code means something only after a normal exit, hence the separate -2.
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}
