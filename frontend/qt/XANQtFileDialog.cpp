#include "frontend/qt/XANQtFileDialog.h"

#include <QCloseEvent>
#include <QFileInfo>

#include "platform/toolkit/XANDlgFile.h"

XANQtFileDialog::XANQtFileDialog(XANQtPresenter& presenter, XANDlgFile* model, QWidget* owner)
    : QFileDialog(owner), XANQtView(presenter, model), file_(model) {
  setObjectName(QString::fromStdString(model->GetIdentifier().Std()));
  setOption(QFileDialog::DontUseNativeDialog, true);
  // The object asks about an existing file itself.
  setOption(QFileDialog::DontConfirmOverwrite, true);
  setModal(false);
  if (model->IsSaveDialog()) {
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
  } else {
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
  }
}

void XANQtFileDialog::Sync(XANChange what) {
  XANDialog* model = Model();
  if (!model) return;
  switch (what) {
    case XANChange::Title:
      setWindowTitle(Text(model->GetTitle()));
      break;
    case XANChange::Selection: {
      QStringList filters;
      for (int i = 0; i < file_->GetFilterCount(); ++i) {
        QString description = Text(file_->GetFilterDescription(i));
        const QString pattern = Text(file_->GetFilterPattern(i));
        // Qt reads the patterns from the parentheses; add them when the text has none.
        if (!description.contains(QLatin1Char('('))) description += " (" + pattern + ")";
        filters << description;
      }
      filters << tr("All files (*)");
      setNameFilters(filters);
      const QString directory = Text(file_->GetDirectory());
      if (!directory.isEmpty()) setDirectory(directory);
      if (!file_->GetFileName().IsEmpty()) selectFile(Text(file_->GetFileName()));
      break;
    }
    case XANChange::Raise:
      show();
      raise();
      activateWindow();
      break;
    case XANChange::Visibility:
      if (model->GetVisibility() != 2) {
        hide();
      } else {
        show();
        raise();
      }
      break;
    default:
      XANQtView::Sync(what);
      break;
  }
}

void XANQtFileDialog::accept() {
  const QStringList chosen = selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return;
  const QString path = chosen.first();
  if (QFileInfo(path).isDir()) {
    setDirectory(path);
    return;
  }
  XANDlgFile* file = file_;
  const std::string utf8 = path.toStdString();
  if (Model()) Act([file, utf8] { file->UserChoose(XANUnicodeString(utf8)); });
}

void XANQtFileDialog::reject() {
  XANDlgFile* file = file_;
  if (Model()) Act([file] { file->PressCancel(); });
}

void XANQtFileDialog::closeEvent(QCloseEvent* event) {
  event->ignore();
  XANDlgFile* file = file_;
  if (Model()) Act([file] { file->CloseWindow(); });
}
