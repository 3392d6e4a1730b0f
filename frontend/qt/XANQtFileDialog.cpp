/*
 * Shows a file object's state in a Qt file dialog and turns what the user does there into calls on
 * that object. State comes in through Sync; choices, cancelling and closing go out through Act.
 * The overrides of accept, reject and closeEvent do not call their base versions, so the dialog
 * stays up until a Visibility change hides it.
 */
#include "frontend/qt/XANQtFileDialog.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QScopedValueRollback>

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
  connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
    if (syncing_ || !Model()) return;
    // With two object filters, "All files" has index 2, which is not below the count, so the
    // object receives -1. An unknown filter gives -1 as well.
    const int index = static_cast<int>(nameFilters().indexOf(filter));
    // The last filter is the presenter's own "All files".
    const int chosen = index >= 0 && index < file_->GetFilterCount() ? index : -1;
    XANDlgFile* file = file_;
    Act([file, chosen] { file->UserChooseFilter(chosen); });
  });
}

void XANQtFileDialog::Sync(XANChange what) {
  XANDialog* model = Model();
  if (!model) return;
  switch (what) {
    case XANChange::Title:
      setWindowTitle(Text(model->GetTitle()));
      break;
    case XANChange::Selection: {
      // Only what changed in the object is applied: a filter the user picked must not reset
      // the name they are typing.
      const QScopedValueRollback<bool> quiet(syncing_, true);
      QStringList filters;
      for (int i = 0; i < file_->GetFilterCount(); ++i) {
        QString description = Text(file_->GetFilterDescription(i));
        const QString pattern = Text(file_->GetFilterPattern(i));
        // Qt reads the patterns from the parentheses; add them when the text has none.
        if (!description.contains(QLatin1Char('('))) description += " (" + pattern + ")";
        filters << description;
      }
      filters << tr("All files (*)");
      if (filters != nameFilters()) setNameFilters(filters);
      const int selected = file_->GetSelectedFilter();
      // A negative selection means the last entry: with two object filters that is index 2, "All
      // files". An index past the end yields an empty string rather than a failure.
      const QString shown = filters.value(selected < 0 ? filters.size() - 1 : selected);
      if (selectedNameFilter() != shown) selectNameFilter(shown);
      const QString directory = Text(file_->GetDirectory());
      // The comparison is with the directory last taken from the object, not the one on screen, so
      // a folder the user has browsed to survives later Selection changes.
      if (!directory.isEmpty() && directory != shownDirectory_) {
        shownDirectory_ = directory;
        setDirectory(directory);
      }
      const QString name = Text(file_->GetFileName());
      if (!name.isEmpty() && name != shownName_) {
        shownName_ = name;
        selectFile(name);
      }
      break;
    }
    case XANChange::Raise:
      show();
      raise();
      activateWindow();
      break;
    case XANChange::Visibility:
      if (model->GetVisibility() != XANDialog::kShown) {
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
  const QString& path = chosen.first();
  // Opening the folder ends the call here, so the object hears nothing and the user goes on
  // choosing inside it.
  if (QFileInfo(path).isDir()) {
    setDirectory(path);
    return;
  }
  XANDlgFile* file = file_;
  // The path is copied into the action, which therefore does not depend on the dialog's own data.
  const std::string utf8 = path.toStdString();
  if (Model()) Act([file, utf8] { file->UserChoose(XANUnicodeString(utf8)); });
}

void XANQtFileDialog::reject() {
  XANDlgFile* file = file_;
  if (Model()) Act([file] { file->PressCancel(); });
}

void XANQtFileDialog::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps Qt from closing the window; the object learns of the request and
  // decides.
  event->ignore();
  XANDlgFile* file = file_;
  if (Model()) Act([file] { file->CloseWindow(); });
}
