// The list boxes of the browsing dialogs as FillList fills them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QListWidget>

#include "ui-support/gui/sjis_codec.h"
#include "viewing/gui/list_items.h"

namespace zv::gui {
namespace {

std::string Sjis(const char* utf8) {
  return *QStringToSjis(QString::fromUtf8(utf8));
}

// A month of many thousand stored messages took minutes to list: each
// item was changed after it had joined the list, and the list looked
// every changed item up row by row. Items now join whole, so filling
// changes no row that is already there.
TEST(FillList, ItemsJoinWholeWithTheirShownTextAndBytes) {
  QListWidget list;
  list.addItem(QStringLiteral("old"));
  std::vector<std::string> lines;
  for (int i = 1; i <= 3000; ++i)
    lines.push_back("#" + std::to_string(i) + "\t" + Sjis("山田") + "\t" +
                    Sjis("件名"));
  lines.push_back("#7\n\tW\t" + Sjis("お知らせ"));  // token with its end
  int changed = 0;
  QObject::connect(list.model(), &QAbstractItemModel::dataChanged,
                   [&changed] { ++changed; });
  FillList(&list, lines);
  EXPECT_EQ(changed, 0);
  ASSERT_EQ(list.count(), static_cast<int>(lines.size()));
  EXPECT_EQ(list.item(0)->text(), QStringLiteral("#1\t山田\t件名"));
  EXPECT_EQ(list.item(3000)->text(), QStringLiteral("#7\tW\tお知らせ"));
  list.setCurrentRow(3000);
  EXPECT_EQ(SelectedLine(&list), lines.back());  // the bytes, line end kept
}

}  // namespace
}  // namespace zv::gui
