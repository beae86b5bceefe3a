#include "dialogs/core/set_store.h"

#include <gtest/gtest.h>

#include "settings/core/profile.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

using test::TempDir;

TEST(SetStore, StoresTheSetAndItsCount) {
  TempDir dir;
  const std::string words = dir.File("ZVWORD.INI");
  const std::string ini = dir.File("ZVFILE.INI");
  const KeywordWrite w = StoreSetKeepingFilesAgreed(
      ini, words, KeywordSet::kBoard, {"1,a,k,F,ADD", "2,b,k,F,NEW"});
  ASSERT_TRUE(w);
  EXPECT_EQ("2,b,k,F,NEW", ReadBoardEntry(words, 2).value_or("-"));
  EXPECT_EQ("2", ReadProfileString(ini, "Count", "Msg", "", 8));
}

TEST(SetStore, ACountThatCannotBeWrittenPutsTheSetBack) {
  struct Case {
    const char* name;
    std::string before;  // the keyword file ("" when there is none)
  } cases[] = {
      {"stored set",
       "[Message]\r\nSEQ1=1\r\nTTL1=a\r\nKEY1=k\r\nFIL1=F\r\nFLG1=ADD\r\n"
       "SEQ2=2\r\nTTL2=b\r\nKEY2=k\r\nFIL2=F\r\nFLG2=ADD\r\n"
       "[Other]\r\nSEQ1=9\r\nTTL1=o\r\nKEY1=k\r\nFIL1=F\r\nFLG1=ADD\r\n"},
      {"no section", "[Other]\r\nSEQ1=9\r\nTTL1=o\r\n"},
      {"no file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string words = dir.File("ZVWORD.INI");
    if (!c.before.empty()) dir.Write("ZVWORD.INI", c.before);
    const ProfileBatch before(words);
    // The settings file lies in a directory that does not exist.
    const std::string ini = dir.File("missing/ZVFILE.INI");
    const KeywordWrite w = StoreSetKeepingFilesAgreed(
        ini, words, KeywordSet::kBoard, {"5,new,k,F,ADD"});
    EXPECT_FALSE(w);
    EXPECT_EQ(ini, w.failed_file);
    const ProfileBatch after(words);
    for (const char* section : {"Message", "Other"}) {
      const auto keys = before.Keys(section);
      ASSERT_EQ(keys, after.Keys(section)) << section;
      for (const std::string& key : keys)
        EXPECT_EQ(before.Find(section, key), after.Find(section, key)) << key;
    }
  }
}

TEST(SetStore, AKeywordFileThatCannotBeWrittenLeavesTheCount) {
  TempDir dir;
  const std::string ini = dir.File("ZVFILE.INI");
  WriteProfileString(ini, "Count", "Msg", "3");
  const KeywordWrite w = StoreSetKeepingFilesAgreed(
      ini, dir.File("missing/ZVWORD.INI"), KeywordSet::kBoard, {"1,a,k,F,ADD"});
  EXPECT_FALSE(w);
  EXPECT_EQ(dir.File("missing/ZVWORD.INI"), w.failed_file);
  EXPECT_EQ("3", ReadProfileString(ini, "Count", "Msg", "", 8));
}

}  // namespace
}  // namespace zv
