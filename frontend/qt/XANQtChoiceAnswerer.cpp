/*
 * Asks a question whose answers are free texts, in a message box with one button for each, and
 * returns the index of the chosen answer. The default and escape indices are checked against the
 * number of answers before they select a button.
 */
#include "frontend/qt/XANQtChoiceAnswerer.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <vector>

#include "platform/services/XANChoices.h"

int XANQtChoiceAnswerer::operator()(const XANChoiceQuestion& question) const {
  const int count = static_cast<int>(question.answers.size());
  if (!interactive_) {
    // The check protects only the lookup for the log. With an escape answer of -1 the log says
    // "nothing" and -1 is still returned.
    const bool known = question.escapeAnswer >= 0 && question.escapeAnswer < count;
    std::fprintf(stderr, "%s%s%s (answered %s)\n", question.title.c_str(),
                 question.title.empty() ? "" : ": ", question.text.c_str(),
                 known ? question.answers[question.escapeAnswer].c_str() : "nothing");
    return question.escapeAnswer;
  }
  QMessageBox box(count > 1 ? QMessageBox::Question : QMessageBox::Information,
                  QString::fromStdString(question.title), QString::fromStdString(question.text),
                  QMessageBox::NoButton, QApplication::activeWindow());
  box.setObjectName(QStringLiteral("XANChoice"));
  std::vector<QPushButton*> buttons;
  for (int i = 0; i < count; ++i) {
    const QString label = QString::fromStdString(question.answers[i]);
    QPushButton* button =
        box.addButton(label, i == question.escapeAnswer && count > 1 ? QMessageBox::RejectRole
                                                                     : QMessageBox::AcceptRole);
    button->setObjectName(label);
    // Kept in the order of the answers, so a position here is the answer's number.
    buttons.push_back(button);
  }
  if (question.defaultAnswer >= 0 && question.defaultAnswer < count) {
    box.setDefaultButton(buttons[question.defaultAnswer]);
  }
  if (question.escapeAnswer >= 0 && question.escapeAnswer < count) {
    box.setEscapeButton(buttons[question.escapeAnswer]);
  }
  box.exec();
  for (int i = 0; i < count; ++i) {
    // Compared by pointer, because the value from exec does not identify buttons added with custom
    // labels.
    if (box.clickedButton() == buttons[i]) return i;
  }
  return question.escapeAnswer;
}
