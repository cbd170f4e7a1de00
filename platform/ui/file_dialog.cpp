// The open and save file dialogs on QFileDialog (Qt's own, so they run in the window layer's loop).
#include "platform/ui/file_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <cstdio>

#include "platform/ui/automation_impl.h"
#include "platform/ui/message_box.h"
#include "platform/ui/platform_init.h"
#include "platform/ui/window_impl.h"

namespace ui {

namespace {

// Runs the open and save file dialogs through one shared run(). A queued automation answer takes
// the place of the dialog and is checked in code; without one, a QFileDialog runs in the window
// layer's loop until it finishes or is destroyed. Both ways meet at the end, where the path is
// cleaned, handed to the caller and kept in g_last_path, from which the next dialog of either kind
// starts.
std::string g_last_path;

// Builds Qt's filter list: label "Data" with pattern "*.DAT;*.TXT" becomes "Data (*.DAT *.TXT)",
// and the filters are joined by ";;".
QString filter_string(const std::vector<FileFilter>& filters) {
  QStringList parts;
  for (const FileFilter& f : filters) {
    QString pattern = QString::fromStdString(f.pattern);
    pattern.replace(';', ' ');
    parts << QString::fromStdString(f.label) + " (" + pattern + ")";
  }
  return parts.join(";;");
}

// A typed name without extension gets the default one.
QString with_default_ext(const QString& path, const std::string& ext) {
  // With "DAT", "RUN" becomes "RUN.DAT", while "RUN.1" already has a suffix and stays as it is.
  if (ext.empty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + "." + QString::fromStdString(ext);
}

// path is written only for Chosen. error may be null; otherwise it is zeroed first and set to a
// nonzero number only for Failed.
FileDialogResult run(Window owner, const FileDialogOptions& o, std::string& path, long* error, bool save) {
  if (error) *error = 0;
  std::string answer;
  QString chosen;
  if (detail::file_answer(answer)) {
    if (answer.empty()) return FileDialogResult::Cancelled;
    chosen =
        QDir::current().absoluteFilePath(with_default_ext(QString::fromStdString(answer), o.default_ext));
    const QFileInfo info(chosen);
    // The folder must exist for saving as well; the file itself is required only when opening with
    // must_exist.
    if (!info.dir().exists() || (!save && o.must_exist && !info.exists())) {
      if (error) *error = 2;  // no such path or file
      return FileDialogResult::Failed;
    }
    if (save && o.overwrite_prompt && info.exists()) {
      const std::string q = info.fileName().toStdString() + " already exists.\nDo you want to replace it?";
      if (message_box(owner, q, o.title, {BoxIcon::Exclamation, BoxButtons::YesNo}) != BoxAnswer::Yes)
        return FileDialogResult::Cancelled;
    }
  } else {
    if (!qApp) {
      if (error) *error = 1;
      return FileDialogResult::Failed;
    }
    if (detail::headless()) {
      std::fprintf(stderr, "ui: unanswered file dialog \"%s\" cancelled\n", o.title.c_str());
      return FileDialogResult::Cancelled;
    }
    QWidget* parent = frame_of(owner);
    // The nested loop can outlive the owner's frame, which takes this child dialog with it. The
    // QPointer then turns null, which ends the loop and counts as Cancelled.
    QPointer<QFileDialog> d =
        new QFileDialog(parent ? parent->window() : nullptr, QString::fromStdString(o.title));
    d->setOption(QFileDialog::DontUseNativeDialog, true);
    d->setOption(QFileDialog::ReadOnly, false);
    d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d->setFileMode(save ? QFileDialog::AnyFile
                        : (o.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    if (!save || !o.overwrite_prompt) d->setOption(QFileDialog::DontConfirmOverwrite, true);
    d->setNameFilter(filter_string(o.filters));
    if (!o.default_ext.empty()) d->setDefaultSuffix(QString::fromStdString(o.default_ext));
    const std::string start = o.initial_name.empty() ? g_last_path : o.initial_name;
    // The folder comes from the last choice even when initial_name supplies the name; only the
    // file name part of start is filled in.
    if (!g_last_path.empty()) d->setDirectory(QFileInfo(QString::fromStdString(g_last_path)).absolutePath());
    if (!start.empty()) d->selectFile(QFileInfo(QString::fromStdString(start)).fileName());
    d->setWindowModality(Qt::NonModal);
    const detail::ModalScope blocking(owner, d);
    bool finished = false;
    QObject::connect(d, &QDialog::finished, [&finished] { finished = true; });
    d->show();
    detail::LoopSpec spec;
    spec.done = [&] { return finished || !d; };
    spec.idle_owner = owner;
    // reject() emits finished, so a close request ends the loop through the same flag as the
    // user's own choice.
    spec.close = [&d] {
      if (d) d->reject();
    };
    detail::run_loop(spec);
    if (!d) return FileDialogResult::Cancelled;
    const bool accepted = d->result() == QDialog::Accepted && !d->selectedFiles().isEmpty();
    if (accepted) chosen = d->selectedFiles().first();
    d->hide();
    d->deleteLater();
    if (!accepted) return FileDialogResult::Cancelled;
  }
  path = QDir::cleanPath(chosen).toStdString();
  g_last_path = path;
  return FileDialogResult::Chosen;
}

}  // namespace

FileDialogResult open_file_dialog(Window owner, const FileDialogOptions& o, std::string& path, long* error) {
  return run(owner, o, path, error, false);
}

FileDialogResult save_file_dialog(Window owner, const FileDialogOptions& o, std::string& path, long* error) {
  return run(owner, o, path, error, true);
}

std::string last_file_dialog_path() {
  return g_last_path;
}

}  // namespace ui
