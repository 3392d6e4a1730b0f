/*
 * Puts a filter in front of Qt's message handler that drops two warnings, recognised by their
 * opening words.
 */
#include "frontend/qt/XANQtMessages.h"

#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler previousHandler = nullptr;

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg &&
      (message.startsWith(QStringLiteral("This plugin does not support")) ||
       message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR not set")))) {
    return;
  }
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

void XANQtMessages::DropPlatformNoise() {
  static bool installed = false;
  // A second installation would save Filter as its own previous handler, and it would then call
  // itself without end.
  if (installed) return;
  installed = true;
  previousHandler = qInstallMessageHandler(Filter);
}
