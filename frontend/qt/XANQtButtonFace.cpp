/*
 * Copies a button model's icon, title and help onto a Qt tool button, and picks the button style
 * from two facts: whether the icon could be loaded and whether the button sits in a command row.
 * The tooltip is chosen last because it depends on that style.
 */
#include "frontend/qt/XANQtButtonFace.h"

#include <QToolButton>

#include "frontend/qt/XANQtIcons.h"
#include "frontend/qt/XANQtView.h"
#include "platform/toolkit/XANDlgPushButton.h"

namespace {
// Counts all children of the father: five push buttons can still be a command row, six cannot.
constexpr int kLongestCommandRow = 5;
}

bool XANQtButtonFace::InCommandRow(const XANDialog* model) {
  if (!dynamic_cast<const XANDlgPushButton*>(model)) return false;
  const XANCommand* father = model->GetFather();
  if (!father || father->GetChildCount() > kLongestCommandRow) return false;
  for (int i = 0; i < father->GetChildCount(); ++i) {
    if (!dynamic_cast<const XANDlgPushButton*>(father->GetChild(i))) return false;
  }
  // A father that is not a XANDialog has no lines to ask about; the loop is then skipped and the
  // buttons count as a row.
  const auto* frame = dynamic_cast<const XANDialog*>(father);
  int line = 0, kind = 0;
  for (int i = 0; frame && i < father->GetChildCount(); ++i) {
    // One row: every button names a row line and no column line.
    const auto* child = dynamic_cast<const XANDialog*>(father->GetChild(i));
    if (!frame->GetRow(child, line, kind) || frame->GetColumn(child, line, kind)) return false;
  }
  return true;
}

void XANQtButtonFace::Apply(QToolButton* button, const XANDialog* model, XANQtIcons& icons,
                            bool selected) {
  if (!button || !model) return;
  XANString name = model->GetIconName(0);
  if (selected && !model->GetIconName(1).IsEmpty()) name = model->GetIconName(1);
  const QIcon icon = icons.Icon(name);
  const QString title = XANQtView::Text(model->GetTitle());
  button->setText(title);
  // Keeps the title available to screen readers when only the icon is drawn.
  button->setAccessibleName(title);
  button->setIcon(icon);
  button->setIconSize(QSize(XANQtIcons::kSize, XANQtIcons::kSize));
  Qt::ToolButtonStyle style = Qt::ToolButtonIconOnly;
  if (icon.isNull()) {
    style = Qt::ToolButtonTextOnly;
  } else if (InCommandRow(model)) {
    style = Qt::ToolButtonTextBesideIcon;
  }
  button->setToolButtonStyle(style);
  const QString help = XANQtView::Text(model->GetHelp());
  if (style == Qt::ToolButtonIconOnly) {
    button->setToolTip(help.isEmpty() ? title : title + QStringLiteral(": ") + help);
  } else {
    // The title is already visible on the button, so the help stands alone.
    button->setToolTip(help.isEmpty() ? title : help);
  }
}
