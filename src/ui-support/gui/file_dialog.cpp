#include "ui-support/gui/file_dialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

namespace zv::gui {

namespace {

FileDialogHook& Hook() {
  static FileDialogHook hook;
  return hook;
}

// The patterns of a filter such as "Log Files (*.LOG)".
QStringList PatternsOf(const QString& filter) {
  static const QRegularExpression in_parens(QStringLiteral("\\(([^)]*)\\)"));
  const QRegularExpressionMatch m = in_parens.match(filter);
  const QString list = m.hasMatch() ? m.captured(1) : filter;
  return list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

}  // namespace

bool FileFilterMatches(const QString& filter, const QString& file_name) {
  for (const QString& pattern : PatternsOf(filter)) {
    // "*.*" meant every file on the old platform, names without a dot too.
    if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*"))
      return true;
    const QRegularExpression re(
        QRegularExpression::wildcardToRegularExpression(pattern),
        QRegularExpression::CaseInsensitiveOption);
    if (re.match(file_name).hasMatch()) return true;
  }
  return false;
}

namespace {

// Shows directories and the files that the chosen filter matches, in any
// letter case (the dialog's own matching is case-sensitive here).
class FilterProxy : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void SetFilter(const QString& filter) {
    filter_ = filter;
    invalidateFilter();
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* fs = qobject_cast<QFileSystemModel*>(sourceModel());
    if (fs == nullptr || filter_.isEmpty()) return true;
    const QModelIndex index = fs->index(row, 0, parent);
    if (fs->isDir(index)) return true;
    return FileFilterMatches(filter_, fs->fileName(index));
  }

 private:
  QString filter_;
};

void UseFilter(QFileDialog& dialog, FilterProxy* proxy, const QString& filter) {
  // The model's own name filters would hide or grey other cases.
  if (auto* fs = qobject_cast<QFileSystemModel*>(proxy->sourceModel()))
    fs->setNameFilters(QStringList());
  proxy->SetFilter(filter);
  (void)dialog;
}

}  // namespace

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

void PrepareOpenFileDialog(QFileDialog& dialog, const OpenFileRequest& request) {
  dialog.setWindowTitle(request.title);
  dialog.setDirectory(request.start_dir);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(request.must_exist ? QFileDialog::ExistingFile
                                        : QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  auto* proxy = new FilterProxy(&dialog);
  dialog.setProxyModel(proxy);
  QObject::connect(&dialog, &QFileDialog::filterSelected, proxy,
                   [&dialog, proxy](const QString& filter) {
                     UseFilter(dialog, proxy, filter);
                   });
  dialog.setNameFilters(request.filters);
  if (!request.filters.isEmpty())
    UseFilter(dialog, proxy, request.filters.first());
}

std::string GetOpenFilePath(QWidget* parent, const OpenFileRequest& request) {
  if (Hook()) return Hook()(request);
  QFileDialog dialog(parent);
  PrepareOpenFileDialog(dialog, request);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

}  // namespace zv::gui
