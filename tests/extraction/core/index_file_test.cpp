// The index file: its format, and the duplicate test read from the file
// against the same test on the tokens held in memory.
#include "extraction/core/index_file.h"
#include "settings/core/date_templates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/core/temp_dir.h"

namespace zv::test {
namespace {

TEST(IndexFile, ListsTheNumberTokenOfEveryHashPiece) {
  TempDir dir;
  const std::string long_body = std::string(127, 'x') + "#77 tail";
  dir.Write("ACC",
            "---<<Mail06/12/95>>--- x\r\n#12 title\r\nbody\r\n"
            "#13/05 x\r\n#14\r\n#15\rcr\r\n" +
                long_body +
                "\r\n# blank\r\n\x1a#98\r\n#99\x1a\r\n#100\r\n\x1a\x1a");
  IndexTokens tokens;
  ASSERT_TRUE(BuildIndexFile(dir.File("ACC"), dir.File("IDX"), &tokens));
  // A 0x1A inside the file is a byte; the final ones are dropped.
  EXPECT_EQ(dir.Read("IDX"),
            "#12\r\n#13\r\n#14\r\n#15\rcr\r\n#77\r\n#\r\n#99\x1a\r\n#100\r\n");
  EXPECT_EQ(tokens.size(), 8u);
}

TEST(IndexFile, WholeTokensInFileAndMemory) {
  TempDir dir;
  // The index keeps 30 bytes of a token: a 40-byte one is kept cut, a
  // 30-byte one fills them, a 29-byte one is whole.
  const std::string long_token =
      "#" + std::string(30, '1') + "#5" + std::string(7, '2');
  const std::string full = "#" + std::string(29, '7');
  const std::string short_token = "#" + std::string(28, '8');
  dir.Write("ACC", "#12 a\r\n#0\r\n#1/05 x\r\n" + long_token + " x\r\n" +
                       std::string("#\0z x\r\n", 7) + "#cr\r\r\n" + full +
                       "\r\n" + short_token + "\r\n#9\x1a\r\n");
  IndexTokens tokens;
  ASSERT_TRUE(BuildIndexFile(dir.File("ACC"), dir.File("IDX"), &tokens));
  struct Case {
    std::string line;
    bool stored;
  };
  const Case cases[] = {
      {"#12 x\n", true},
      {"#12\n", true},
      {"#12/05 x\n", true},  // "/" ends the token
      {"#12", true},         // a number line at the end of the log
      {"#123 x\n", false},   // #12 is not #123
      {"#1 x\n", true},
      {"#10 x\n", false},
      {"#100\n", false},
      {"#0\n", true},
      {"#05\n", false},  // tokens are bytes, not values
      {long_token.substr(0, 31) + "\n", true},
      {long_token.substr(0, 30) + "\n", true},
      {long_token.substr(0, 29) + "\n", false},
      {long_token + "9 x\n", true},
      {"#52222222\n", false},  // the tail of a long line is no token
      {full + "\n", true},
      {full + "9 x\n", true},  // a full token matches as a prefix
      {short_token + "\n", true},
      {short_token + "9\n", false},
      {std::string("#\0z\n", 4), true},  // NUL is a byte like any other
      {"#\n", false},
      {"#cr\r\n", true},
      {"#cr\n", false},
      {"#9\x1a\n", true},  // 0x1A too
      {"#9\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IsAlreadyStored(c.line, dir.File("IDX")), c.stored);
    EXPECT_EQ(tokens.Matches(c.line), c.stored);
  }
}

TEST(IndexFile, NumbersInAnyOrderAndOfAnyLength) {
  // Numbers are held by value where they fit; lookups climb, fall back
  // and jump. Every answer is the index file's.
  TempDir dir;
  const std::string numbers[] = {"#5",
                                 "#3",
                                 "#9",
                                 "#3",
                                 "#100",
                                 "#0",
                                 "#007",
                                 "#10",
                                 "#99999999999999999",
                                 "#999999999999999999",
                                 "#1000000000000000000",
                                 "#18446744073709551616",
                                 "#2"};
  std::string acc;
  for (const std::string& n : numbers) acc += n + " x\r\n";
  dir.Write("ACC", acc);
  IndexTokens tokens;
  ASSERT_TRUE(BuildIndexFile(dir.File("ACC"), dir.File("IDX"), &tokens));
  EXPECT_EQ(tokens.size(), 12u);
  const std::string keys[] = {"#1",
                              "#2",
                              "#3",
                              "#4",
                              "#5",
                              "#9",
                              "#10",
                              "#100",
                              "#101",
                              "#2",
                              "#0",
                              "#00",
                              "#7",
                              "#007",
                              "#99999999999999999",
                              "#999999999999999999",
                              "#999999999999999998",
                              "#1000000000000000000",
                              "#18446744073709551616",
                              "#18446744073709551617",
                              "#5",
                              "#1"};
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(tokens.Matches(key + " y\n"),
              IsAlreadyStored(key + " y\n", dir.File("IDX")));
  }
  EXPECT_TRUE(tokens.Matches("#10\n"));
  EXPECT_FALSE(tokens.Matches("#7\n"));
}

TEST(IndexFile, IndexWrittenByHand) {
  // Blanks before a token are passed over; a 0x1A inside the index is a
  // byte of its token, the final one is dropped.
  TempDir dir;
  dir.Write("IDX", "  #3\r\n\x1a\r\n#4\x1a\r\n/#5\r\n#6\x1a");
  EXPECT_TRUE(IsAlreadyStored("#3\n", dir.File("IDX")));
  EXPECT_FALSE(IsAlreadyStored("#4\n", dir.File("IDX")));
  EXPECT_TRUE(IsAlreadyStored("#4\x1a x\n", dir.File("IDX")));
  EXPECT_TRUE(IsAlreadyStored("#5\n", dir.File("IDX")));
  EXPECT_TRUE(IsAlreadyStored("#6\n", dir.File("IDX")));
}

TEST(IndexFile, NoAccumulationFileStoresNothing) {
  TempDir dir;
  dir.Write("IDX", "#1\r\n");
  IndexTokens tokens;
  EXPECT_TRUE(BuildIndexFile(dir.File("NONE"), dir.File("IDX"), &tokens));
  EXPECT_EQ(tokens.size(), 0u);
  EXPECT_EQ(dir.Read("IDX"), "");
  EXPECT_FALSE(IsAlreadyStored("#1\n", dir.File("IDX")));
  // An index that cannot be written fails the first run already (a
  // directory in its place passed it and failed only the second).
  EXPECT_FALSE(BuildIndexFile(dir.File("NONE"), dir.File("no/IDX"), &tokens));
  std::filesystem::create_directory(dir.File("DIR.IDX"));
  EXPECT_FALSE(BuildIndexFile(dir.File("NONE"), dir.File("DIR.IDX"), &tokens));
}

TEST(IndexFile, FailsWhenTheIndexCannotBeWritten) {
  TempDir dir;
  dir.Write("ACC", "#1\r\n");
  EXPECT_FALSE(BuildIndexFile(dir.File("ACC"), dir.File("no/IDX")));
  EXPECT_FALSE(BuildIndexFile(dir.File("ACC"), "/dev/full"));
  EXPECT_FALSE(
      BuildIndexFile(dir.File("ACC"), dir.File(std::string(kMaxPath, 'i'))));
  EXPECT_FALSE(IsAlreadyStored("#1\n", dir.File("missing")));
}

}  // namespace
}  // namespace zv::test
