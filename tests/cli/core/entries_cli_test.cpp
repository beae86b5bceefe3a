// zorvik-cli entries add, set and remove on a workspace made by init:
// the keyword dialogs' rules from the command line.
#include <gtest/gtest.h>

#include <string>

#include "support/core/child_process.h"
#include "support/core/cli_runner.h"
#include "support/core/temp_dir.h"

namespace zv::cli {
namespace {

using test::CliResult;
using test::RunCli;
using test::Sjis;
using test::TempDir;

std::string Repeated(const std::string& text, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

class EntriesCli : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunCli(dir, "init").status, 0);
    ASSERT_EQ(RunCli(dir, "entries add board --title T --keyword K").status, 0);
  }
  std::string Files() const {
    return dir.Read("ZVFILE.INI") + dir.Read("ZVWORD.INI");
  }
  TempDir dir;
};

TEST_F(EntriesCli, BadArgumentsSayWhatAndChangeNothing) {
  const std::string usage_error = "\n\nusage: zorvik-cli entries";
  struct Case {
    std::string args;
    int status;
    std::string message;  // the first line of standard error
    bool usage = false;   // the usage follows: the command line is wrong
  };
  const Case cases[] = {
      {"add other --title 'é' --keyword x", 2,
       "--title holds 'é' (U+00E9), which Shift-JIS cannot write"},
      {"add other --title x --keyword '😀'", 2,
       "--keyword holds '😀' (U+1F600), which Shift-JIS cannot write"},
      {"add board --title T --keyword ''", 2,
       "入力エラー: 空欄やカンマ（,）を含む項目、前後に空白のある項目は設定で"
       "きません"},
      {"add board --title T --keyword 'a,b'", 2,
       "入力エラー: 空欄やカンマ（,）を含む項目、前後に空白のある項目は設定で"
       "きません"},
      {"add board --title T --keyword K --file ../x.ADD", 2,
       "入力エラー: ファイル名に / は使えません"},
      {"add board --no '*1' --title T --keyword K", 2,
       "入力エラー: 先頭に＊は使えません"},
      {"add board --title T --keyword K --mode add", 2,
       "--mode is ADD or NEW, not 'add'"},
      {"add news --title T --keyword K", 2,
       "KIND is mail, board or other, not 'news'", true},
      {"add mail --title T --keyword K", 2,
       "the mail set holds one entry: change it with 'entries set mail'", true},
      {"add board --title T", 2, "add needs --title and --keyword", true},
      {"remove board 2", 1, "there is no board entry 2"},
      {"remove other 1", 1, "there is no other entry 1"},
      {"set board 9 --title x", 1, "there is no board entry 9"},
      {"remove board 0", 2, "N is an entry number of 1 to 999, not '0'", true},
      {"remove board 1000", 2, "N is an entry number of 1 to 999, not '1000'",
       true},
      {"remove board", 2, "give KIND and N", true},
      {"set mail --no 1", 2, "the mail entry has no --no"},
      // 127 Shift-JIS bytes a field, the file name counted so too.
      {"set mail --title " + std::string(64, 'x') + std::string(64, 'y'), 2,
       "入力エラー: 入力が長すぎます"},
      {"add board --no 12345678 --title T --keyword K", 2,
       "入力エラー: 入力が長すぎます"},
      {"add other --title T --keyword K --file " + Repeated("メ", 64), 2,
       "入力エラー: 入力が長すぎます"},
  };
  const std::string before = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CliResult r = RunCli(dir, std::string("entries ") + c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    const std::string first = "zorvik-cli entries: " + c.message + "\n";
    EXPECT_EQ(r.err.substr(0, first.size()), first) << r.err;
    // Bad usage shows the usage; a refused value or entry says only why.
    EXPECT_EQ(c.usage, r.err.find(usage_error) != std::string::npos);
  }
  EXPECT_EQ(before, Files());
}

TEST_F(EntriesCli, EditsKeepTheSetSortedAndTheCountInStep) {
  // The No. orders the list as in the list dialog.
  CliResult r =
      RunCli(dir, "entries add board --no 0000 --title A --keyword 〜");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "add\tboard\t1\tA\n");  // "0000,A" before "0000,T"
  EXPECT_NE(dir.Read("ZVFILE.INI").find("Msg=2\r\n"), std::string::npos);
  // The wave dash of input methods is stored as code page 932 has it.
  EXPECT_NE(dir.Read("ZVWORD.INI").find("KEY1=\x81\x60\r\n"),
            std::string::npos);
  r = RunCli(dir, "entries set board 2 --no 0001 --mode NEW");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "set\tboard\t2\tT\n");
  EXPECT_NE(dir.Read("ZVWORD.INI")
                .find("SEQ2=0001\r\nTTL2=T\r\nKEY2=K\r\n"
                      "FIL2=MSG0yymm.ADD\r\nFLG2=NEW\r\n"),
            std::string::npos);
  r = RunCli(dir, "entries remove board 1");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "remove\tboard\t1\t1\n");
  EXPECT_NE(dir.Read("ZVFILE.INI").find("Msg=1\r\n"), std::string::npos);
  EXPECT_EQ(dir.Read("ZVWORD.INI").find("SEQ2"), std::string::npos);
  // 126 Shift-JIS bytes of a name (189 of UTF-8) are taken whole.
  r = RunCli(dir, "entries set board 1 --file " + Repeated("メ", 63));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.Read("ZVWORD.INI").find("FIL1=" + Repeated("メ", 63) + "\r\n"),
            std::string::npos);
  r = RunCli(dir, "entries set mail --title " + std::string("受信") +
                      " --file 'メールyymm.ADD'");
  ASSERT_EQ(r.status, 0) << r.err;
  // The title in Shift-JIS, the file name as the file system spells it.
  EXPECT_NE(dir.Read("ZVWORD.INI")
                .find("TTL1=" + Sjis("受信") + "\r\nKEY1=" + Sjis("発信者：") +
                      "\r\nFIL1=メールyymm.ADD\r\n"),
            std::string::npos);
  r = RunCli(dir, "entries");
  EXPECT_EQ(r.out, "ﾒｰﾙ\t1:\t受信\nﾒｯｾｰｼﾞ\t1:\tT\n");
}

TEST_F(EntriesCli, AnEditBesideARunStoresNothing) {
  // The set is read and stored under the workspace lock: beside another
  // program's run the edit waits as a settings write does, then fails.
  const std::string before = Files();
  const test::OtherLockHolder run(dir.path());
  ASSERT_TRUE(run.held());
  const CliResult r = RunCli(dir, "entries add board --title U --keyword V");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "zorvik-cli entries: 設定エラー: 設定ファイルに書き込めません " +
                dir.path() + "/ZVWORD.INI\n");
  EXPECT_EQ(before, Files());
}

TEST(EntriesCliWithoutWorkspace, SaysToMakeOneFirst) {
  TempDir dir;
  const CliResult r = RunCli(dir, "entries add board --title T --keyword K");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zorvik-cli entries: no settings in " + dir.path() +
                       "/ZVFILE.INI: make the workspace with 'zorvik-cli "
                       "init' first\n");
  EXPECT_FALSE(dir.Exists("ZVFILE.INI"));
  EXPECT_FALSE(dir.Exists("ZVWORD.INI"));
}

}  // namespace
}  // namespace zv::cli
