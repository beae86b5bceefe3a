// The index file: its format, and the duplicate test read from the file
// against the same test on the tokens held in memory.
#include "extraction/core/index_file.h"

#include <gtest/gtest.h>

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
                long_body + "\r\n# blank\r\n\x1a#99\r\n");
  IndexTokens tokens;
  ASSERT_TRUE(BuildIndexFile(dir.File("ACC"), dir.File("IDX"), &tokens));
  EXPECT_EQ(dir.Read("IDX"), "#12\r\n#13\r\n#14\r\n#15\rcr\r\n#77\r\n#\r\n");
  EXPECT_EQ(tokens.size(), 6u);
}

TEST(IndexFile, FileAndMemoryGiveTheSameAnswers) {
  TempDir dir;
  // A 40-byte token is read back as a 31-byte piece and the rest.
  const std::string long_token =
      "#" + std::string(30, '1') + "#5" + std::string(7, '2');
  dir.Write("ACC", "#12 a\r\n#0\r\n" + long_token + " x\r\n" +
                       std::string("#\0z x\r\n", 7) + "#cr\r\r\n");
  IndexTokens tokens;
  ASSERT_TRUE(BuildIndexFile(dir.File("ACC"), dir.File("IDX"), &tokens));
  struct Case {
    std::string line;
    bool stored;
  };
  const Case cases[] = {
      {"#12 x\n", true},
      {"#123 x\n", true},  // the token is a prefix
      {"#1 x\n", false},
      {"#0\n", true},
      {"#05\n", true},
      {long_token.substr(0, 31) + "\n", true},
      {"#5222 x\n", false},  // the tail piece begins "#52222222"
      {"#52222222\n", true},
      {std::string("#\0z\n", 4), true},  // NUL is a byte like any other
      {"#\n", false},
      {"#cr\r\n", true},
      {"#cr\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IsAlreadyStored(c.line, dir.File("IDX")), c.stored);
    EXPECT_EQ(tokens.Matches(c.line), c.stored);
  }
}

TEST(IndexFile, NoAccumulationFileStoresNothing) {
  TempDir dir;
  dir.Write("IDX", "#1\r\n");
  IndexTokens tokens;
  EXPECT_TRUE(BuildIndexFile(dir.File("NONE"), dir.File("IDX"), &tokens));
  EXPECT_EQ(tokens.size(), 0u);
  EXPECT_EQ(dir.Read("IDX"), "");
  EXPECT_FALSE(IsAlreadyStored("#1\n", dir.File("IDX")));
  // Even when the index cannot be written.
  EXPECT_TRUE(BuildIndexFile(dir.File("NONE"), dir.File("no/IDX"), &tokens));
}

TEST(IndexFile, FailsWhenTheIndexCannotBeWritten) {
  TempDir dir;
  dir.Write("ACC", "#1\r\n");
  EXPECT_FALSE(BuildIndexFile(dir.File("ACC"), dir.File("no/IDX")));
  EXPECT_FALSE(BuildIndexFile(dir.File("ACC"), "/dev/full"));
  EXPECT_FALSE(BuildIndexFile(dir.File("ACC"), dir.File(std::string(60, 'i'))));
  EXPECT_FALSE(IsAlreadyStored("#1\n", dir.File("missing")));
}

}  // namespace
}  // namespace zv::test
