// The identities of stored messages and the index file of a scan: which
// messages a file holds, what makes two of them the same, the index
// file read back against the identities held in memory.
#include "store/core/index_file.h"
#include "settings/core/date_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/core/date_templates.h"
#include "support/core/temp_dir.h"

namespace zv::test {
namespace {

const std::string kHeader =
    "---<<Mail06/12/95>>--- Selecting Text ---------------\r\n";

std::string Lines(const std::vector<MessageKey>& keys) {
  std::string out;
  for (const MessageKey& k : keys) out += KeyText(k) + "\r\n";
  return out;
}

TEST(IndexFile, OneIdentityForEachMessageAfterAHeader) {
  TempDir dir;
  // A header counts only where a number line follows it; a "#" line in a
  // body, a header-shaped line inside a message and a message stored
  // twice add nothing.
  dir.Write("ACC", "stray\r\n#1 before any header\r\n" + kHeader +
                       "#12/30 95/06/12\r\nsecond\r\nthird\r\n#77 quoted\r\n" +
                       "---<<Mail06/12/95>>--- Selecting Text ---\r\n" +
                       "text after it\r\n" + kHeader + "#13 x\r\n" + kHeader +
                       "#12/31 95/06/12\r\nsecond\r\nthird\r\n" + kHeader +
                       "#5\r\nonly two\r\n\x1a");
  HeldMessages held;
  ASSERT_TRUE(BuildIndexFile(dir.File("ACC"), dir.File("IDX"),
                             KeyRule::kFirstLines, &held));
  // #13's three lines run into the next header and number line; the
  // last message has a line missing at the file's end.
  const std::vector<MessageKey> lines = {
      FirstLinesKey("#12/30 95/06/12\n", "second\n", "third\n"),
      FirstLinesKey("#13 x\n", kHeader.substr(0, kHeader.size() - 2) + "\n",
                    "#12/31 95/06/12\n"),
      FirstLinesKey("#5\n", "only two\n", "")};
  EXPECT_EQ(held.keys(), lines);
  EXPECT_EQ(dir.Read("IDX"), Lines(lines));
  for (const MessageKey& k : lines)
    EXPECT_TRUE(IsAlreadyStored(k, dir.File("IDX")));
  EXPECT_FALSE(
      IsAlreadyStored(FirstLinesKey("#77 quoted\n", "", ""), dir.File("IDX")));

  ASSERT_TRUE(BuildIndexFile(dir.File("ACC"), dir.File("IDX"),
                             KeyRule::kNumberToken, &held));
  const std::vector<MessageKey> tokens = {
      NumberTokenKey("#12"), NumberTokenKey("#13"), NumberTokenKey("#5")};
  EXPECT_EQ(held.keys(), tokens);
  EXPECT_EQ(dir.Read("IDX"), Lines(tokens));
  EXPECT_FALSE(held.Holds(NumberTokenKey("#77")));
  EXPECT_FALSE(held.Holds(NumberTokenKey("#1")));
}

TEST(IndexFile, WhatMakesTwoMessagesTheSame) {
  struct Case {
    const char* name;
    MessageKey a;
    MessageKey b;
    bool same;
  };
  const std::string t30 = "#" + std::string(29, '7');
  auto mail = [](std::string_view number, std::string_view sender) {
    return FirstLinesKey(number, "95/06/12 08:15\n", sender);
  };
  const Case cases[] = {
      // Board messages: the whole number token.
      {"#12 and #12/05", NumberTokenKey("#12 x\n"), NumberTokenKey("#12/05 y"),
       true},
      {"#12 and #123", NumberTokenKey("#12 x\n"), NumberTokenKey("#123 x\n"),
       false},
      {"#1 and #01", NumberTokenKey("#1\n"), NumberTokenKey("#01\n"), false},
      {"a long token and a longer one", NumberTokenKey(t30 + "\n"),
       NumberTokenKey(t30 + "9 x\n"), false},
      {"a long token", NumberTokenKey(t30 + " x\n"), NumberTokenKey(t30 + "/1"),
       true},
      // Mail: the number line past its listing position, then the
      // second and third lines.
      {"another count", mail("#3/12 95/06/12\n", "from A\n"),
       mail("#3/15 95/06/12\n", "from A\n"), true},
      {"another position", mail("#1/10 95/06/12\n", "from A\n"),
       mail("#4/12 95/06/12\n", "from A"), true},
      {"another sender", mail("#1/10 95/06/12\n", "from A\n"),
       mail("#1/10 95/06/12\n", "from B\n"), false},
      {"another time", mail("#1/10 95/06/12 08:15\n", "from A\n"),
       mail("#1/10 95/06/12 08:16\n", "from A\n"), false},
      {"a number of its own", mail("#301 notice\n", "from A\n"),
       mail("#302 notice\n", "from A\n"), false},
      {"no digits after the /", mail("#3/x\n", "from A\n"),
       mail("#4/x\n", "from A\n"), false},
      {"lines are not shifted into each other",
       FirstLinesKey("#1 a\n", "b\n", "c\n"),
       FirstLinesKey("#1 a\n", "b\nc", ""), false},
      {"a board key is no lines key", NumberTokenKey("#1\n"),
       FirstLinesKey("#1\n", "", ""), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a == c.b, c.same);
  }
  EXPECT_EQ(PastListingPosition("#12/30 95/06/12"), " 95/06/12");
  EXPECT_EQ(PastListingPosition("#12/30"), "");
  EXPECT_EQ(PastListingPosition("#12 /30"), "#12 /30");
  EXPECT_EQ(PastListingPosition("#/30 x"), "#/30 x");
}

TEST(IndexFile, AFileOfManyMessagesIsListedInItsOrder) {
  // So many messages that their identities are kept sorted: the index
  // file still lists them in the file's order, each once, a message
  // stored after them last, and any range of them as asked for.
  TempDir dir;
  std::string acc;
  std::vector<MessageKey> keys;
  for (int i = 0; i < 80000; ++i) {
    const int n = i % 10 == 9 ? i - 5 : i;  // now and then one again
    acc += kHeader + "#" + std::to_string(n) + " t\r\nline\r\n";
    if (n == i) keys.push_back(NumberTokenKey("#" + std::to_string(n)));
  }
  dir.Write("ACC", acc);
  HeldMessages held;
  ASSERT_TRUE(BuildIndexFile(dir.File("ACC"), dir.File("IDX"),
                             KeyRule::kNumberToken, &held));
  ASSERT_GE(keys.size(), HeldMessages::kSortedKeys);
  EXPECT_EQ(held.size(), keys.size());
  EXPECT_EQ(dir.Read("IDX"), Lines(keys));
  EXPECT_TRUE(held.Holds(NumberTokenKey("#79994")));
  EXPECT_FALSE(held.Holds(NumberTokenKey("#79999")));
  ASSERT_TRUE(held.Add(NumberTokenKey("#80000")));
  keys.push_back(NumberTokenKey("#80000"));
  ASSERT_TRUE(WriteIndexFile(dir.File("IDX"), held));
  EXPECT_EQ(dir.Read("IDX"), Lines(keys));
  const std::size_t last = keys.size() - 1;
  ASSERT_TRUE(WriteIndexFile(dir.File("IDX"), held, nullptr, last - 4096,
                             WriteMode::kCreate, last + 1));
  EXPECT_EQ(dir.Read("IDX"),
            Lines(std::vector<MessageKey>(keys.end() - 4097, keys.end())));
}

TEST(IndexFile, HeldMessagesKeepTheirOrderAndFindEveryOne) {
  HeldMessages held;
  std::vector<MessageKey> keys;
  for (int i = 0; i < 5000; ++i)
    keys.push_back(NumberTokenKey("#" + std::to_string(i * 7 % 5000)));
  for (const MessageKey& k : keys) EXPECT_TRUE(held.Add(k));
  EXPECT_FALSE(held.Add(keys[17]));
  EXPECT_EQ(held.keys(), keys);
  for (const MessageKey& k : keys) ASSERT_TRUE(held.Holds(k));
  EXPECT_FALSE(held.Holds(NumberTokenKey("#5000")));
  held.clear();
  EXPECT_FALSE(held.Holds(keys[0]));
  EXPECT_EQ(held.size(), 0u);
}

TEST(IndexFile, TheLastPieceOfWrittenBytes) {
  const std::string long_line = std::string(127, 'a') + std::string(10, 'b');
  EXPECT_EQ(LastPieceOf("x\r\nlast\r\n"), "last\r\n");
  EXPECT_EQ(LastPieceOf("x\nlast\n"), "last\n");
  EXPECT_EQ(LastPieceOf("x\r\n" + long_line + "\r\n"),
            std::string(10, 'b') + "\r\n");
  // A line of 127 bytes with its line end is one piece; a piece cut
  // inside a line ends the bytes.
  EXPECT_EQ(LastPieceOf(std::string(126, 'c') + "\r\n"),
            std::string(126, 'c') + "\r\n");
  EXPECT_EQ(LastPieceOf("x\r\n" + std::string(254, 'd')),
            std::string(127, 'd'));
  EXPECT_EQ(LastPieceOf(""), "");
}

TEST(IndexFile, NoAccumulationFileStoresNothing) {
  TempDir dir;
  dir.Write("IDX", KeyText(NumberTokenKey("#1")) + "\r\n");
  HeldMessages held;
  held.Add(NumberTokenKey("#9"));
  EXPECT_TRUE(BuildIndexFile(dir.File("NONE"), dir.File("IDX"),
                             KeyRule::kNumberToken, &held));
  EXPECT_EQ(held.size(), 0u);
  EXPECT_EQ(dir.Read("IDX"), "");
  EXPECT_FALSE(IsAlreadyStored(NumberTokenKey("#1"), dir.File("IDX")));
  // An index that cannot be written fails the first run already (a
  // directory in its place passed it and failed only the second).
  EXPECT_FALSE(BuildIndexFile(dir.File("NONE"), dir.File("no/IDX"),
                              KeyRule::kNumberToken, &held));
  std::filesystem::create_directory(dir.File("DIR.IDX"));
  EXPECT_FALSE(BuildIndexFile(dir.File("NONE"), dir.File("DIR.IDX"),
                              KeyRule::kNumberToken, &held));
}

TEST(IndexFile, FailsWhenTheIndexCannotBeWritten) {
  TempDir dir;
  dir.Write("ACC", kHeader + "#1\r\n");
  HeldMessages held;
  for (const std::string& index : {dir.File("no/IDX"), std::string("/dev/full"),
                                   dir.File(std::string(kMaxPath, 'i'))})
    EXPECT_FALSE(
        BuildIndexFile(dir.File("ACC"), index, KeyRule::kNumberToken, &held))
        << index;
  EXPECT_FALSE(IsAlreadyStored(NumberTokenKey("#1"), dir.File("missing")));
}

}  // namespace
}  // namespace zv::test
