#include "ui-support/gui/file_dialog.h"

#include <QFile>
#include <QFileDialog>

namespace zv::gui {

namespace {
FileDialogHook& Hook() {
  static FileDialogHook hook;
  return hook;
}
}  // namespace

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

std::string GetOpenFilePath(QWidget* parent, const OpenFileRequest& request) {
  if (Hook()) return Hook()(request);
  QFileDialog dialog(parent, request.title, request.start_dir);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setNameFilters(request.filters);
  dialog.setFileMode(request.must_exist ? QFileDialog::ExistingFile
                                        : QFileDialog::AnyFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

}  // namespace zv::gui
