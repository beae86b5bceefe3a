/*
 * Checks the string table and the message texts composed from it. The composer looks a text up by
 * id and returns it apart from the name to be appended, and a missing id gives no result at all,
 * which callers must tell from an empty text.
 */
#include "ui-support/core/message_text.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/core/string_table.h"

namespace zv {
namespace {

TEST(StringTable, ErrorTextsEndWithOneBlankAndReadyIsThere) {
  EXPECT_EQ(LoadTableString(kStrReady), "Ready");
  EXPECT_EQ(LoadTableString(4001), "Cannot create dialog box ");
  EXPECT_EQ(LoadTableString(4003), "Cannot load icon ");
  EXPECT_EQ(LoadTableString(4004), "Cannot load bitmap ");
  EXPECT_EQ(LoadTableString(4005), "Cannot create window ");
  EXPECT_FALSE(LoadTableString(4002));
  EXPECT_FALSE(LoadTableString(4000));
}

TEST(StringTable, EveryCommandOfTheMenusHasItsStatusText) {
  const int with_text[] = {10057, 10058, 10059, 10060, 10061, 10062, 10063,
                           10064, 10067, 10068, 10069, 10070, 10071, 10072,
                           10073, 10074, 10075, 10080, 10081, 10082};
  for (int id : with_text) {
    ASSERT_TRUE(CommandStatusText(id)) << id;
    EXPECT_FALSE(CommandStatusText(id)->empty()) << id;
  }
  EXPECT_EQ(CommandStatusText(10062), "ログファイルからのメッセージの抽出");
  EXPECT_EQ(CommandStatusText(10064), "処理ベース年月の変更");
  EXPECT_EQ(CommandStatusText(10080), "複数のログファイルをまとめて取り込む");
  // The two "表示終了" commands and the ids that are no commands.
  EXPECT_EQ(CommandStatusText(10081), "累積ファイルのメッセージを検索");
  for (int id : {4000, 4001, 10065, 10066, 10076, 10079, 10083})
    EXPECT_FALSE(CommandStatusText(id)) << id;
}

// The stored text already ends in a blank and the appended part starts with another, hence the two
// blanks before ZORVIKCLIENT. A name of 174 bytes would make 200 and leave no room for the end
// mark, so it is dropped whole, not cut. An empty name adds nothing, not even the blank.
TEST(MessageText, NameAppendedAfterOneMoreBlankWithinTheBuffer) {
  const std::string text = "Cannot create dialog box ";  // 25 bytes
  struct Case {
    std::size_t extra_length;
    bool appended;
  };
  // 25 + 1 + 173 = 199 bytes fit the 200-byte buffer with its end mark.
  const Case cases[] = {
      {0, false}, {12, true}, {173, true}, {174, false}, {400, false}};
  for (const Case& c : cases) {
    const std::string extra(c.extra_length, 'N');
    const auto m = ComposeMessageText(kStrCannotCreateDialog, extra);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->text, text);
    EXPECT_EQ(m->appended, c.appended ? " " + extra : "") << c.extra_length;
  }
  const auto panel = ComposeMessageText(4001, "ZORVIKCLIENT");
  EXPECT_EQ(panel->text + panel->appended,
            "Cannot create dialog box  ZORVIKCLIENT");
}

// Id 0 still takes a name, while 4002, which the table does not hold, gives no result even with
// one.
TEST(MessageText, IdZeroIsTheEmptyTextAndAMissingStringIsNone) {
  const auto empty = ComposeMessageText(0, "NAME");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->text, "");
  EXPECT_EQ(empty->appended, " NAME");
  EXPECT_FALSE(ComposeMessageText(4002, "NAME"));
}

}  // namespace
}  // namespace zv
