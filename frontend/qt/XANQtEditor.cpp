/*
 * Keeps a line edit and its model object in step. A finished entry goes to the object through Act,
 * and Sync then reads the text back, so the field ends up showing what the object kept. Both
 * directions compare texts first, so an unchanged entry triggers no action.
 */
#include "frontend/qt/XANQtEditor.h"

#include <QSignalBlocker>
#include <algorithm>

#include "platform/toolkit/XANDlgEditor.h"

XANQtEditor::XANQtEditor(XANQtPresenter& presenter, XANDlgEditor* model, QWidget* parent)
    : QLineEdit(parent), XANQtView(presenter, model), editor_(model) {
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
  setReadOnly(model->IsReadOnly());
  connect(this, &QLineEdit::editingFinished, this, [this] {
    XANDlgEditor* editor = editor_;
    const QString typed = text();
    if (!Model() || typed == Text(editor->GetText())) return;
    const std::string utf8 = typed.toStdString();
    Act([editor, utf8] { editor->UserType(XANUnicodeString(utf8)); });
    // The action may have ended the object, so Model() is asked again before reading from it.
    if (Model()) Sync(XANChange::Text);
  });
}

void XANQtEditor::FitWidth() {
  // Room for the visible width asked for, and never less than the text shown.
  const int characters =
      std::max(editor_->GetVisibleTextWidth(), static_cast<int>(text().size()) + 1);
  // With a visible width of 3 and the text "12345", the field gets max(3, 6) = 6 digit widths plus
  // 14 pixels.
  setFixedWidth(fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0'))) + 14);
}

void XANQtEditor::Sync(XANChange what) {
  // A refresh re-reads the text, which repaints the field only when it changed.
  if (what == XANChange::Refresh) what = XANChange::Text;
  XANQtView::Sync(what);
  if (!Model()) return;
  if (what == XANChange::Title || what == XANChange::Sensitivity) setToolTip(Help());
  if (what == XANChange::Text) {
    const QString shown = Text(editor_->GetText());
    if (shown != text()) {
      const QSignalBlocker blocker(this);
      setText(shown);
    }
  }
  if (what == XANChange::Text || what == XANChange::Range) FitWidth();
}
