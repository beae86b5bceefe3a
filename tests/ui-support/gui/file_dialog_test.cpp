/*
 * Covers the open-file dialog at three levels: the name filter as a plain function, a QFileDialog
 * prepared from a request and read through its models, and the modal call that returns a path. The
 * two listing tests show the dialog without entering a modal loop and poll its proxy model until
 * the expected rows are there. The modal test works the other way round: it queues its
 * measurements on a timer first, because the call does not return until the dialog has closed.
 */
#include "ui-support/gui/file_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include "support/core/temp_dir.h"
#include "ui-support/gui/app_setup.h"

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
  // The pattern has to cover the whole name: "KZ950612.LOG.BAK" contains ".LOG" but does not end
  // with it, so it stays hidden. Under kAll "README" must show although it has no dot, which a
  // literal reading of "*.*" would demand.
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
  // The dialog shows a proxy laid over the file system model. A path can be looked up only in the
  // source model, so its index is mapped to the proxy before the rows are counted.
  auto* proxy = dialog.proxyModel();
  auto* fs = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
  const QModelIndex root = proxy->mapFromSource(fs->index(dir));
  QStringList names;
  for (int row = 0; row < proxy->rowCount(root); ++row) {
    const QModelIndex i = proxy->index(row, 0, root);
    // A file system model can keep the rows its name filter rejects and merely disable them, so a
    // row counts as listed only when it is enabled.
    if (proxy->flags(i) & Qt::ItemIsEnabled) names << i.data().toString();
  }
  // Sorting makes the result independent of the view's order. QString compares by character code,
  // so capitals come first: "README" stands before "a.txt". Expected lists must be in the same
  // order.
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
  // Checked before the first call to Listed, which uses the result of the same cast without
  // testing it.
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
  // Setting the index from code changes the shown entry but does not emit activated, which Qt
  // keeps for a user's choice. The dialog switches its filter on that signal, so the test emits
  // it.
  Q_EMIT types->activated(1);
  const QStringList all{"KZ950612.LOG", "README", "a.txt", "kz950613.log"};
  EXPECT_EQ(ListedWhenRead(dialog, path, all), all);
}

// Qt's file dialog reads Japanese throughout: its own words, the sizes
// and dates of the files; the columns fit what they show.
TEST(FileDialog, JapaneseThroughoutAndColumnsFitTheNames) {
  ASSERT_TRUE(QtJapaneseLoaded());
  test::TempDir dir;
  // 9 + 48 + 4 = 61 characters, long enough to need a wide name column.
  const QString long_name =
      "KZ950612_" + QString("LONGNAME").repeated(6) + ".LOG";
  dir.Write(long_name.toStdString(), std::string(12, 'x'));
  dir.Write("KZ950613.LOG", std::string(1234, 'x'));
  const QString path = QString::fromStdString(dir.path());
  OpenFileRequest request{"ログファイル任意指定", {kLogs, kAll}, path, true};
  QFileDialog dialog;
  PrepareOpenFileDialog(dialog, request);
  dialog.show();
  QStringList logs{"KZ950613.LOG", long_name};
  // Brings the expected names into the order Listed returns: the long name goes first, since
  // "KZ950612" sorts before "KZ950613".
  logs.sort();
  ASSERT_EQ(ListedWhenRead(dialog, path, logs), logs);

  auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
  ASSERT_NE(buttons, nullptr);
  EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), "キャンセル");
  EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), "開く(&O)");

  auto* proxy = dialog.proxyModel();
  auto* fs = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
  const QModelIndex root = proxy->mapFromSource(fs->index(path));
  QStringList headers;
  for (int c = 0; c < 4; ++c)
    headers << proxy->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, (QStringList{"名前", "サイズ", "タイプ", "更新日"}));
  QString small_size, date;
  // A row can be there before its size text is, so the wait is for the text. Each poll stores the
  // size and date in the outer variables, and the checks below read what the last one found.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (int row = 0; row < proxy->rowCount(root); ++row) {
          if (proxy->index(row, 0, root).data().toString() != long_name)
            continue;
          small_size = proxy->index(row, 1, root).data().toString();
          date = proxy->index(row, 3, root).data().toString();
        }
        return !small_size.isEmpty();
      },
      10000));
  EXPECT_EQ(small_size, "12 バイト");
  EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$")
                  .match(date)
                  .hasMatch())
      << date.toStdString();

  auto* view = dialog.findChild<QTreeView*>("treeView");
  ASSERT_NE(view, nullptr);
  // Every column as wide as what it shows, the long name included.
  const auto fitted = [view] {
    // The hint is asked for through the base class because QTreeView declares its own override
    // protected.
    for (int c = 0; c < 4; ++c)
      if (view->columnWidth(c) <
          static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c))
        return false;
    return true;
  };
  EXPECT_TRUE(QTest::qWaitFor(fitted, 10000));
  // Strictly wider than the bare text, as the cell also has to hold the file's icon and margins.
  EXPECT_GT(view->columnWidth(0),
            view->fontMetrics().horizontalAdvance(long_name));
}

TEST(FileDialog, OpensCentredOnItsOwner) {
  QWidget owner;
  // Left of the screen's middle, with room for the dialog around it.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QRect place(0, 0, 300, 200);
  // The shift is what gives the test its force: a dialog centred on the screen instead of the
  // owner would be about 20 + 10 = 30 away by the measure used below, far over the limit of 4.
  place.moveCenter(screen.center() - QPoint(20, 10));
  owner.setGeometry(place);
  owner.show();
  QApplication::processEvents();
  test::TempDir dir;
  OpenFileRequest request{
      "ログファイル任意指定", {kAll}, QString::fromStdString(dir.path()), true};
  QPoint centre;
  // Queued before the modal call, so it fires inside the dialog's own event loop. It measures the
  // dialog while it is still up and then rejects it, which lets the call return an empty path.
  QTimer::singleShot(0, [&] {
    auto* dialog =
        qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QApplication::processEvents();
    centre = dialog->frameGeometry().center();
    dialog->reject();
  });
  EXPECT_EQ(GetOpenFilePath(&owner, request), "");
  const QPoint expected = owner.frameGeometry().center();
  // The Manhattan length adds the horizontal and vertical distances; 4 leaves room for rounding
  // when the centres are halved.
  EXPECT_LE((centre - expected).manhattanLength(), 4)
      << centre.x() << "," << centre.y();
}

}  // namespace
}  // namespace zv::gui
