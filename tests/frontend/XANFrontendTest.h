#pragma once
// Helpers of the front-end tests: a clean toolkit between tests, the widgets that present
// model objects, answers to message boxes given from a timer (the box is modal), and mouse
// gestures as a window system delivers them.

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class XANDialog;
class XANQtPresenter;

class XANFrontendTest {
 public:
  // Destroys every object under the application root, runs the end-of-event step, forgets
  // queued answers and logged questions, and deletes the widgets that went with them.
  static void Reset();
  // Runs f as one event (objects made in it are announced, and presented, at its end).
  static void Event(const std::function<void()>& f);

  // The visible top-level widget of type T (the last shown), or null.
  template <class T>
  static T* TopLevel() {
    T* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) found = t;
    }
    return found;
  }

  // A box answered from the event loop of the next modal message box: the button pressed
  // and what the box said.
  struct Answer {
    bool answered = false;
    QString text, title;
  };
  static std::shared_ptr<Answer> AnswerNextBox(QMessageBox::StandardButton button);

  // Press, release, double click, release: what a window system sends for a double click.
  static void DoubleClick(QWidget* widget, QPoint at);
  // Press at from, moves in `steps` steps to to, release there, with that button and those
  // modifiers held throughout.
  static void Drag(QWidget* widget, QPoint from, QPoint to, int steps = 4,
                   Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // What the widget shows, at the screen's pixel density.
  static QImage Shown(QWidget* widget);
  // The widget that presents the object at path ("ToolBar/EditMode/Line") under root.
  static QWidget* WidgetAt(const XANQtPresenter& presenter, XANDialog* root, const char* path);
  // The centre of the block in which a canvas at zoom z:1, picture pixel (0, 0) in its
  // bottom-left corner, shows picture pixel (x, y) (row 0 at the bottom).
  static QPoint BlockCentre(const QWidget* canvas, int zoom, int x, int y);

  // A program run to its end: its exit status (-1 when it did not end within a minute, -2
  // when it crashed) and what it wrote.
  struct Run {
    int status = -1;
    QString out, err;
  };
  // Runs program with these variables removed from its environment, in folder when one is
  // given.
  static Run RunProgram(const QString& program, const QStringList& arguments,
                        const QStringList& unset = {}, const QString& folder = QString());
};
