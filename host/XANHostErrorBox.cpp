/*
 * Decides from the environment whether a person can see a window, and shows a modal error box,
 * with a temporary QApplication if the process has none.
 */
#include "host/XANHostErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// A variable set to the empty string counts as unset.
bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}
}  // namespace

bool XANHostErrorBox::HasUser() {
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) return false;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return !platform ||
         (std::strcmp(platform, "offscreen") != 0 && std::strcmp(platform, "minimal") != 0);
}

void XANHostErrorBox::Show(int& argc, char** argv, const std::string& message) {
  // Declared before the box, so it is destroyed after it: a widget must not outlive its
  // application.
  std::unique_ptr<QApplication> own;
  if (!QApplication::instance()) own = std::make_unique<QApplication>(argc, argv);
  // "rasterpad: cannot open FILE: REASON": the box's title names the program already.
  std::string text = message;
  const std::string prefix = "rasterpad: ";
  if (text.rfind(prefix, 0) == 0) text = text.substr(prefix.size());
  // toupper is undefined for negative char values, such as a UTF-8 lead byte, hence the cast.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  QMessageBox box(QMessageBox::Critical, QStringLiteral("rasterpad"), QString::fromStdString(text),
                  QMessageBox::Ok);
  box.setObjectName(QStringLiteral("rasterpadError"));
  box.exec();
}
