#include "ui-support/gui/file_dialog.h"

#include <QComboBox>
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
// letter case. The dialog's own model keeps the other files only greyed
// (its matching is case-sensitive here, and its "*.*" wants a dot), so
// the proxy hides what does not match and enables what does.
class FilterProxy : public QSortFilterProxyModel {
 public:
  explicit FilterProxy(QFileDialog* dialog)
      : QSortFilterProxyModel(dialog), dialog_(dialog) {}

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    if (IsMatchingFile(mapToSource(index)))
      f |= Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return f;
  }

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* fs = qobject_cast<QFileSystemModel*>(sourceModel());
    if (fs == nullptr) return true;
    const QModelIndex index = fs->index(row, 0, parent);
    return fs->isDir(index) || IsMatchingFile(index);
  }

 private:
  bool IsMatchingFile(const QModelIndex& source) const {
    auto* fs = qobject_cast<QFileSystemModel*>(sourceModel());
    if (fs == nullptr || !source.isValid() || fs->isDir(source)) return false;
    const QString filter = dialog_->selectedNameFilter();
    return filter.isEmpty() || FileFilterMatches(filter, fs->fileName(source));
  }

  QFileDialog* dialog_;
};

}  // namespace

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

void PrepareOpenFileDialog(QFileDialog& dialog,
                           const OpenFileRequest& request) {
  dialog.setWindowTitle(request.title);
  dialog.setDirectory(request.start_dir);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(request.must_exist ? QFileDialog::ExistingFile
                                        : QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  auto* proxy = new FilterProxy(&dialog);
  dialog.setProxyModel(proxy);
  if (auto* fs = qobject_cast<QFileSystemModel*>(proxy->sourceModel()))
    fs->setNameFilterDisables(true);  // keep rows; the proxy decides
  dialog.setNameFilters(request.filters);
  QObject::connect(&dialog, &QFileDialog::filterSelected, proxy,
                   &QSortFilterProxyModel::invalidate);
  if (auto* types = dialog.findChild<QComboBox*>("fileTypeCombo"))
    QObject::connect(types, &QComboBox::currentIndexChanged, proxy,
                     &QSortFilterProxyModel::invalidate);
}

std::string GetOpenFilePath(QWidget* parent, const OpenFileRequest& request) {
  if (Hook()) return Hook()(request);
  QFileDialog dialog(parent);
  PrepareOpenFileDialog(dialog, request);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

std::string GetFolderPath(QWidget* parent, const QString& title,
                          const QString& start_dir) {
  OpenFileRequest request;
  request.title = title;
  request.start_dir = start_dir;
  request.folder = true;
  if (Hook()) return Hook()(request);
  QFileDialog dialog(parent);
  dialog.setWindowTitle(title);
  dialog.setDirectory(start_dir);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

}  // namespace zv::gui
