#include "ui-support/gui/file_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>

#include "ui-support/gui/owned_windows.h"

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

  // Sizes and dates in Japanese, whatever locale the desktop runs in
  // (the model writes them in the system locale's words).
  QVariant data(const QModelIndex& index, int role) const override {
    auto* fs = qobject_cast<QFileSystemModel*>(sourceModel());
    const int column = index.column();
    if (fs == nullptr || role != Qt::DisplayRole ||
        (column != kSizeColumn && column != kDateColumn))
      return QSortFilterProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    if (column == kDateColumn)
      return japanese.toString(fs->lastModified(source), QLocale::ShortFormat);
    if (fs->isDir(source)) return QString();
    return japanese.formattedDataSize(fs->size(source));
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

  static constexpr int kSizeColumn = 1;
  static constexpr int kDateColumn = 3;
  QFileDialog* dialog_;
};

// The detail view's columns fit the names and values they show, each
// time a folder has been read.
void FitColumns(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>("treeView");
  if (view == nullptr) return;
  view->header()->setStretchLastSection(false);
  for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c)
    view->resizeColumnToContents(c);
}

// Centred on the owner's window, kept on its screen.
void CentreOnOwner(QFileDialog& dialog) {
  QWidget* owner =
      dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
  const QScreen* screen =
      owner ? owner->screen() : QGuiApplication::primaryScreen();
  if (owner == nullptr || screen == nullptr) return;
  QRect frame(QPoint(0, 0), dialog.size());
  frame.moveCenter(owner->frameGeometry().center());
  const QRect room = screen->availableGeometry();
  frame.moveLeft(
      std::clamp(frame.left(), room.left(),
                 std::max(room.left(), room.right() - frame.width())));
  frame.moveTop(
      std::clamp(frame.top(), room.top(),
                 std::max(room.top(), room.bottom() - frame.height())));
  dialog.move(frame.topLeft());
}

}  // namespace

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

namespace {

// What the open-file and the folder dialog share: Qt's own dialog (never
// the native one), modal to its owner, in the detail view at
// `start_dir`, sizes and dates in Japanese, columns fitted to what they
// show, centred on its owner. Returns the dialog's proxy.
FilterProxy* PrepareQtFileDialog(QFileDialog& dialog, const QString& title,
                                 const QString& start_dir) {
  dialog.setWindowTitle(title);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  MakeOwnedDialog(dialog);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.setDirectory(start_dir);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  auto* proxy = new FilterProxy(&dialog);
  dialog.setProxyModel(proxy);
  // The model hands rows and sizes over bit by bit after reading a
  // folder: the columns are fitted once it has been quiet for a moment.
  auto* fit = new QTimer(&dialog);
  fit->setSingleShot(true);
  fit->setInterval(30);
  QObject::connect(fit, &QTimer::timeout, &dialog,
                   [&dialog] { FitColumns(dialog); });
  const auto refit = [fit] { fit->start(); };
  QObject::connect(proxy, &QAbstractItemModel::rowsInserted, fit, refit);
  QObject::connect(proxy, &QAbstractItemModel::dataChanged, fit, refit);
  QObject::connect(proxy, &QAbstractItemModel::modelReset, fit, refit);
  if (auto* fs = qobject_cast<QFileSystemModel*>(proxy->sourceModel()))
    QObject::connect(fs, &QFileSystemModel::directoryLoaded, fit, refit);
  // Wide enough for the four columns of a usual folder; the size it
  // shows at, before it is centred.
  dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 440)));
  CentreOnOwner(dialog);
  return proxy;
}

}  // namespace

void PrepareOpenFileDialog(QFileDialog& dialog,
                           const OpenFileRequest& request) {
  FilterProxy* proxy =
      PrepareQtFileDialog(dialog, request.title, request.start_dir);
  dialog.setFileMode(request.must_exist ? QFileDialog::ExistingFile
                                        : QFileDialog::AnyFile);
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
  PrepareQtFileDialog(dialog, title, start_dir);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

}  // namespace zv::gui
