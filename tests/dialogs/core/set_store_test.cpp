/*
 * Checks that storing a keyword set and its count, which lie in two files, acts as one change:
 * both are written or both stay as they were. Some tests make one file unwritable by placing it in
 * a missing directory. The last test lets the disk fail at step 0, 1, 2 and so on until a store
 * gets through, and compares snapshots of the whole directory from before and after each failed
 * run.
 */
#include "dialogs/core/set_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "foundation/core/file_replacement.h"
#include "settings/core/profile.h"
#include "support/core/failing_step.h"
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
    // An empty text creates no file at all, which is a different start from a file without the
    // section.
    if (!c.before.empty()) dir.Write("ZVWORD.INI", c.before);
    // Built before the store runs, because the comparison below needs the old keys and values.
    const ProfileBatch before(words);
    // The settings file lies in a directory that does not exist.
    const std::string ini = dir.File("missing/ZVFILE.INI");
    const KeywordWrite w = StoreSetKeepingFilesAgreed(
        ini, words, KeywordSet::kBoard, {"5,new,k,F,ADD"});
    EXPECT_FALSE(w);
    // The result names the file that stopped the store, not the keyword file whose old contents
    // must be back.
    EXPECT_EQ(ini, w.failed_file);
    const ProfileBatch after(words);
    for (const char* section : {"Message", "Other"}) {
      // The key lists are compared whole, order included, so a lost or added key fails as well as
      // a changed value. Bytes are not compared here; the step-by-step test below does that.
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
  // A count of 3 that a set of one entry would change, so a count stored in spite of the failure
  // would show.
  WriteProfileString(ini, "Count", "Msg", "3");
  const KeywordWrite w = StoreSetKeepingFilesAgreed(
      ini, dir.File("missing/ZVWORD.INI"), KeywordSet::kBoard, {"1,a,k,F,ADD"});
  EXPECT_FALSE(w);
  EXPECT_EQ(dir.File("missing/ZVWORD.INI"), w.failed_file);
  EXPECT_EQ("3", ReadProfileString(ini, "Count", "Msg", "", 8));
}

// Every file of the directory with its bytes (links by their targets'
// names), so that a stray temporary file shows as well as a changed one.
std::map<std::string, std::string> Snapshot(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e :
       std::filesystem::recursive_directory_iterator(dir.path())) {
    const std::string name =
        std::filesystem::relative(e.path(), dir.path()).string();
    // Asked before is_regular_file, which follows links: otherwise a link would be recorded by its
    // target's bytes, and a link replaced by a plain copy would go unnoticed.
    if (e.is_symlink())
      files[name] = "-> " + std::filesystem::read_symlink(e.path()).string();
    else if (e.is_regular_file() && name != "ZVLOCK.LCK")  // not settings
      files[name] = dir.Read(name);
  }
  return files;
}

TEST(SetStore, AWriteFailingAtAnyStepLeavesBothFilesAsTheyWere) {
  // Odd bytes a rewrite would not give back: a comment, a lone LF, no
  // line end at the end.
  const std::string words =
      "; mine\r\n[Message]\r\nSEQ1=1\r\nTTL1=a\nKEY1=k\r\nFIL1=F\r\n"
      "FLG1=ADD\r\n[Other]\r\nSEQ1=9\r\nTTL1=o";
  const std::string ini = "[DefLog]\r\nFlag=2\r\n[Count]\r\nMsg=5\r\nOth=1";
  struct Case {
    const char* name;
    bool words_file;  // ZVWORD.INI is there
    std::string ini;  // ZVFILE.INI ("" when there is none)
    bool words_link;  // ZVWORD.INI links to real/WORDS.INI
  } cases[] = {
      {"both files", true, ini, false},
      {"no keyword file", false, ini, false},
      {"no settings file", true, "", false},
      {"keyword file behind a link", true, ini, true},
      // Only the keyword file changes for the whole set of three.
      {"count as it was", true, "[Count]\r\nMsg=3\r\n", false},
  };
  using Store = KeywordWrite (*)(const std::string&, const std::string&,
                                 ReplacementFaults*);
  // The lambdas capture nothing and so convert to the plain function pointer Store, which lets
  // both ways of storing run through the same cases and steps.
  const struct {
    const char* name;
    Store store;
    int count;  // the count it stores, also its last entry's number
  } stores[] = {
      {"whole set",
       [](const std::string& ini_path, const std::string& words_path,
          ReplacementFaults* disk) {
         return StoreSetKeepingFilesAgreed(
             ini_path, words_path, KeywordSet::kBoard,
             {"1,a,k,F,ADD", "2,b,k,F,NEW", "3,c,k,F,ADD"}, disk);
       },
       3},
      {"one entry",
       [](const std::string& ini_path, const std::string& words_path,
          ReplacementFaults* disk) {
         return WriteBoardEntry("4,d,k,F,ADD", ini_path, words_path, 4, disk);
       },
       4},
  };
  for (const auto& store : stores) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(store.name) + ", " + c.name);
      const std::string count = std::to_string(store.count);
      std::set<std::string> failed_files;
      // Each pass starts in a fresh directory and fails one step later than the last. The loop
      // ends at the first store that succeeds; the limit of 100 at the bottom ends it if none
      // does.
      for (int step = 0;; ++step) {
        SCOPED_TRACE(step);
        TempDir dir;
        if (c.words_link) {
          std::filesystem::create_directory(dir.File("real"));
          dir.Write("real/WORDS.INI", words);
          // A relative link target is resolved from the link's own directory, so it stays inside
          // the temporary one.
          std::filesystem::create_symlink("real/WORDS.INI",
                                          dir.File("ZVWORD.INI"));
        } else if (c.words_file) {
          dir.Write("ZVWORD.INI", words);
        }
        if (!c.ini.empty()) dir.Write("ZVFILE.INI", c.ini);
        const auto before = Snapshot(dir);

        test::FailingStep disk(step);
        const KeywordWrite w =
            store.store(dir.File("ZVFILE.INI"), dir.File("ZVWORD.INI"), &disk);
        if (w) {
          // The step lay beyond the store's last one: everything written,
          // and each file written was named by some failing step.
          EXPECT_GT(step, 2);
          std::set<std::string> written = {"ZVWORD.INI"};
          // The settings file is expected among the written ones only if its count changes.
          // "Msg=3" already suits the set of three, but the single entry stores 4 and must write
          // it.
          if (c.ini.find("Msg=" + count) == std::string::npos)
            written.insert("ZVFILE.INI");
          EXPECT_EQ(failed_files, written);
          EXPECT_TRUE(ReadBoardEntry(dir.File("ZVWORD.INI"), store.count));
          EXPECT_EQ(
              ReadProfileString(dir.File("ZVFILE.INI"), "Count", "Msg", "", 8),
              count);
          // A store has to write through the link to its target; replacing the link by a plain
          // file would fail here.
          EXPECT_EQ(c.words_link,
                    std::filesystem::is_symlink(dir.File("ZVWORD.INI")));
          break;
        }
        EXPECT_EQ(before, Snapshot(dir));
        // Cuts off the directory and its slash, as the directory differs in each pass. Behind a
        // link, too, the name must be ZVWORD.INI and not that of the target.
        failed_files.insert(w.failed_file.substr(dir.path().size() + 1));
        ASSERT_LT(step, 100);
      }
    }
  }
}

}  // namespace
}  // namespace zv
