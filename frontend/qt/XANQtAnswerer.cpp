/*
 * Shows a toolkit question as a modal Qt message box and turns the button pressed into the
 * toolkit's number, or logs it and answers at once when there is no user.
 */
#include "frontend/qt/XANQtAnswerer.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

#include "platform/toolkit/XANApplication.h"

int XANQtAnswerer::operator()(const XANQuestion& question) const {
  const bool yesNo = (question.style & kQuestionStyle) != 0;
  if (!interactive_) {
    std::fprintf(stderr, "%s%s%s (answered %s)\n", question.title.c_str(),
                 question.title.empty() ? "" : ": ", question.text.c_str(), yesNo ? "No" : "OK");
    // An information gets 2 here as well, although the box would give 3 for its OK.
    return 2;
  }
  QMessageBox box(yesNo ? QMessageBox::Question : QMessageBox::Information,
                  QString::fromStdString(question.title), QString::fromStdString(question.text),
                  yesNo ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok,
                  QApplication::activeWindow());
  box.setObjectName(QStringLiteral("XANQuestion"));
  box.setDefaultButton(yesNo ? QMessageBox::No : QMessageBox::Ok);
  // Escape and the close box count as this button, so closing an information gives 3.
  box.setEscapeButton(yesNo ? QMessageBox::No : QMessageBox::Ok);
  const int answer = box.exec();
  if (answer == QMessageBox::Yes || (!yesNo && answer == QMessageBox::Ok)) return 3;
  return 2;
}
