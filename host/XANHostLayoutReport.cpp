/*
 * Waits for the editor window's first paint, then walks the editor's tree and prints the screen
 * rectangles of the visible widgets. The constructor installs an event filter, the filter queues
 * Print once, and Print runs from the event loop. If the editor has no widget at construction, no
 * filter is installed and nothing is printed.
 */
#include "host/XANHostLayoutReport.h"

#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <functional>

#include "frontend/qt/XANQtPresenter.h"
#include "frontend/qt/XANQtWindow.h"
#include "platform/input/XANInputDriver.h"
#include "platform/toolkit/XANDialog.h"

XANHostLayoutReport::XANHostLayoutReport(XANQtPresenter& presenter, XANDialog* editor)
    : presenter_(presenter), editor_(editor) {
  if (QWidget* window = presenter_.WidgetOf(editor_)) window->installEventFilter(this);
}

bool XANHostLayoutReport::eventFilter(QObject* watched, QEvent* event) {
  if (!printed_ && event->type() == QEvent::Paint) {
    printed_ = true;
    watched->removeEventFilter(this);
    // The filter runs before the window handles the paint, so printing waits for the event loop.
    // With this as context, the call is dropped if the report is destroyed first.
    QTimer::singleShot(0, this, [this] { Print(); });
  }
  return false;
}

void XANHostLayoutReport::Print() {
  // The editor may have been destroyed since the timer was set.
  if (!XANCommand::IsAlive(editor_)) return;
  std::function<void(XANCommand*)> visit = [&](XANCommand* command) {
    auto* object = dynamic_cast<XANDialog*>(command);
    QWidget* widget = object ? presenter_.WidgetOf(object) : nullptr;
    if (widget && widget->isVisible()) {
      const QPoint at = widget->mapToGlobal(QPoint(0, 0));
      std::printf("layout %s %d %d %d %d\n", XANInputDriver::PathOf(object, editor_).c_str(),
                  at.x(), at.y(), widget->width(), widget->height());
    }
    // Children are visited even when the parent is no dialog or has no visible widget.
    for (int i = 0; i < command->GetChildCount(); ++i) visit(command->GetChild(i));
  };
  for (int i = 0; i < editor_->GetChildCount(); ++i) visit(editor_->GetChild(i));
  // The window's own buttons are not objects of the model: "@OK", "@Cancel".
  if (auto* window = dynamic_cast<XANQtWindow*>(presenter_.WidgetOf(editor_))) {
    const std::pair<const char*, QDialogButtonBox::StandardButton> buttons[] = {
        {"@OK", QDialogButtonBox::Ok}, {"@Cancel", QDialogButtonBox::Cancel}};
    for (const auto& [name, which] : buttons) {
      if (QPushButton* button = window->Button(which)) {
        const QPoint at = button->mapToGlobal(QPoint(0, 0));
        std::printf("layout %s %d %d %d %d\n", name, at.x(), at.y(), button->width(),
                    button->height());
      }
    }
  }
  std::printf("layout end\n");
  // Stdout to a pipe is buffered, and a waiting reader would not see the lines yet.
  std::fflush(stdout);
}
