#include "ui-support/gui/file_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>

#include "support/core/temp_dir.h"

namespace zv::gui {
namespace {

const QString kLogs = "Log Files (*.LOG)";
const QString kAll = "All Files (*.*)";

TEST(FileDialogFilter, MatchesAnyLetterCaseAndStarDotStarMatchesEveryName) {
  struct Case {
    QString filter;
    QString name;
    bool shown;
  };
  const Case cases[] = {
      {kLogs, "KZ950612.LOG", true}, {kLogs, "kz950612.log", true},
      {kLogs, "Kz950612.Log", true}, {kLogs, "KZ950612.LOG.BAK", false},
      {kLogs, "README", false},      {kLogs, "KZ950612.B12", false},
      {kAll, "README", true},        {kAll, "KZ950612.LOG", true},
      {kAll, ".hidden", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileFilterMatches(c.filter, c.name), c.shown)
        << c.filter.toStdString() << " " << c.name.toStdString();
}

// The names the dialog lists for `dir`, once its model has read it.
QStringList Listed(QFileDialog& dialog, const QString& dir) {
  auto* proxy = dialog.proxyModel();
  auto* fs = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
  const QModelIndex root = proxy->mapFromSource(fs->index(dir));
  QStringList names;
  for (int row = 0; row < proxy->rowCount(root); ++row) {
    const QModelIndex i = proxy->index(row, 0, root);
    if (proxy->flags(i) & Qt::ItemIsEnabled) names << i.data().toString();
  }
  names.sort();
  return names;
}

// The model reads directories on a thread of its own and hands the rows
// over later, also after its directoryLoaded signal: wait until the list
// shows what is expected (or the time runs out and the check fails).
QStringList ListedWhenRead(QFileDialog& dialog, const QString& dir,
                           const QStringList& expected) {
  // On a time-out the caller's check shows what the list holds instead.
  static_cast<void>(
      QTest::qWaitFor([&] { return Listed(dialog, dir) == expected; }, 10000));
  return Listed(dialog, dir);
}

TEST(FileDialog, ListsLogFilesInAnyCaseAndEveryFileUnderAllFiles) {
  test::TempDir dir;
  for (const char* name : {"KZ950612.LOG", "kz950613.log", "README", "a.txt"})
    dir.Write(name, "x");
  const QString path = QString::fromStdString(dir.path());
  OpenFileRequest request{"ログファイル任意指定", {kLogs, kAll}, path, true};
  QFileDialog dialog;
  PrepareOpenFileDialog(dialog, request);
  ASSERT_NE(qobject_cast<QFileSystemModel*>(dialog.proxyModel()->sourceModel()),
            nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "ログファイル任意指定");
  EXPECT_EQ(dialog.nameFilters(), (QStringList{kLogs, kAll}));
  const QStringList logs{"KZ950612.LOG", "kz950613.log"};
  EXPECT_EQ(ListedWhenRead(dialog, path, logs), logs);
  auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  types->setCurrentIndex(1);
  Q_EMIT types->activated(1);
  const QStringList all{"KZ950612.LOG", "README", "a.txt", "kz950613.log"};
  EXPECT_EQ(ListedWhenRead(dialog, path, all), all);
}

}  // namespace
}  // namespace zv::gui
