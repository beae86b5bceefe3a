#include "settings/core/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "foundation/core/file_replacement.h"
#include "foundation/core/workspace_lock.h"
#include "support/core/failing_step.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

TEST(ReadProfileString, NamesWithoutCaseBlanksIgnoredValuesCut) {
  test::TempDir dir;
  dir.Write("Z.INI",
            "; comment\r\n"
            "[DefLog]\r\n"
            "  Path = /work/log  \r\n"
            "File=KZyymmdd.LOG.TOOLONG\n"  // lone LF too
            "[Other]\r\n"
            "TTL1=\x94\x43\x88\xd3,x\r\n"
            "[deflog]\r\n"
            "Back=second section of the same name is not read\r\n");
  const std::string f = dir.File("Z.INI");
  struct Case {
    const char* section;
    const char* key;
    std::size_t size;
    std::string expected;
  };
  const Case cases[] = {
      {"DefLog", "Path", 48, "/work/log"},
      {"DEFLOG", "path", 48, "/work/log"},
      {"DefLog", "File", 16, "KZyymmdd.LOG.TO"},  // 15 bytes kept
      {"DefLog", "Flag", 2, "*"},                 // missing key
      {"DefLog", "Back", 16, "*"},
      {"None", "Path", 48, "*"},                     // missing section
      {"Other", "TTL1", 128, "\x94\x43\x88\xd3,x"},  // bytes unchanged
      {"DefLog", "Path", 4, "/wo"},
      {"DefLog", "Path", 0, ""},
      {"DefLog", "; comment", 48, "*"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, ReadProfileString(f, c.section, c.key, "*", c.size))
        << c.section << " " << c.key << " " << c.size;
  EXPECT_EQ("de", ReadProfileString(dir.File("NONE.INI"), "A", "B", "def", 3));
}

TEST(ReadProfileString, AValueEndsAtItsFirstNul) {
  using namespace std::string_literals;
  test::TempDir dir;
  dir.Write("Z.INI",
            "[Mail]\r\nFIL1=ZVWORD.INI\0yymm\r\n"
            "KEY1=\0hidden\r\n"
            "TTL1=a \0 b\r\n"
            "FLG1=ADD\r\n"s);
  const std::string f = dir.File("Z.INI");
  struct Case {
    const char* key;
    std::string expected;
  } cases[] = {
      {"FIL1", "ZVWORD.INI"},  // what is opened is what is shown
      {"KEY1", ""},            // present, so not the default
      {"TTL1", "a"},           // blanks before the NUL go as at a line end
      {"FLG1", "ADD"},         // the lines after it are read as usual
  };
  const ProfileBatch batch(f);
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, ReadProfileString(f, "Mail", c.key, "*", 128))
        << c.key;
    EXPECT_EQ(c.expected, batch.Find("Mail", c.key).value_or("*")) << c.key;
  }
  // A write takes the value up to its NUL too, and reads back the same.
  ASSERT_TRUE(WriteProfileString(f, "Mail", "FIL2", "MAIL\0yymm"s));
  EXPECT_EQ("MAIL", ReadProfileString(f, "Mail", "FIL2", "*", 128));
  EXPECT_NE(std::string::npos, dir.Read("Z.INI").find("FIL2=MAIL\r\n"));
}

TEST(WriteProfileString, KeepsOtherLinesAndAddsWhereItBelongs) {
  test::TempDir dir;
  dir.Write("Z.INI",
            "; keep me\r\n"
            "[DefLog]\r\n"
            "path=/old\r\n"
            "File=KZyymmdd.LOG\r\n"
            "\r\n"
            "[Count]\r\n"
            "Mal=1\r\n");
  const std::string f = dir.File("Z.INI");
  EXPECT_TRUE(WriteProfileString(f, "DEFLOG", "PATH", "/new"));
  EXPECT_TRUE(WriteProfileString(f, "DefLog", "Flag", "2"));
  EXPECT_TRUE(WriteProfileString(f, "DefWok", "Path", "/work"));
  EXPECT_EQ(
      "; keep me\r\n"
      "[DefLog]\r\n"
      "path=/new\r\n"
      "File=KZyymmdd.LOG\r\n"
      "Flag=2\r\n"
      "\r\n"
      "[Count]\r\n"
      "Mal=1\r\n"
      "[DefWok]\r\n"
      "Path=/work\r\n",
      dir.Read("Z.INI"));

  EXPECT_TRUE(RemoveProfileSection(f, "deflog"));
  EXPECT_EQ("; keep me\r\n[Count]\r\nMal=1\r\n[DefWok]\r\nPath=/work\r\n",
            dir.Read("Z.INI"));
  EXPECT_TRUE(RemoveProfileSection(f, "Absent"));
  EXPECT_TRUE(RemoveProfileSection(dir.File("NONE.INI"), "Mail"));
  EXPECT_FALSE(dir.Exists("NONE.INI"));  // nothing to remove, nothing made
}

TEST(WriteProfileString, FirstKeyOfANameCountsAndCommentsStayInPlace) {
  test::TempDir dir;
  dir.Write("Z.INI",
            "top=1\r\n"  // before any section: never a key of one
            "[A]\r\n"
            "k=first\r\n"
            "K=second\r\n"
            "; last comment\r\n"
            "\r\n");
  const std::string f = dir.File("Z.INI");
  EXPECT_EQ("first", ReadProfileString(f, "A", "K", "*", 16));
  EXPECT_EQ("*", ReadProfileString(f, "", "top", "*", 16));
  EXPECT_TRUE(WriteProfileString(f, "a", "k", "new"));
  EXPECT_TRUE(WriteProfileString(f, "A", "added", "x"));
  EXPECT_EQ(
      "top=1\r\n[A]\r\nk=new\r\nK=second\r\n; last comment\r\n"
      "added=x\r\n\r\n",
      dir.Read("Z.INI"));
}

TEST(WriteProfileString, CreatesTheFileAndReadsBackWhatItWrote) {
  test::TempDir dir;
  const std::string f = dir.File("N.INI");
  EXPECT_TRUE(WriteProfileString(f, "Mail", "TTL1", "\x8e\xf3\x90\x4d"));
  EXPECT_EQ("[Mail]\r\nTTL1=\x8e\xf3\x90\x4d\r\n", dir.Read("N.INI"));
  EXPECT_EQ("\x8e\xf3\x90\x4d", ReadProfileString(f, "mail", "ttl1", "*", 128));
}

TEST(ProfileBatch, ReplacesTheLinkTargetAndKeepsTheLink) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.File("real"));
  dir.Write("real/Z.INI", "[A]\r\nk=1\r\n");
  ::chmod(dir.File("real/Z.INI").c_str(), 0640);
  std::filesystem::create_symlink("real/Z.INI", dir.File("Z.INI"));

  ProfileBatch batch(dir.File("Z.INI"));
  ASSERT_TRUE(batch.loaded());
  for (int i = 1; i <= 3; ++i) batch.Set("B", "k" + std::to_string(i), "v");
  batch.RemoveSection("A");
  EXPECT_EQ((std::vector<std::string>{"k1", "k2", "k3"}), batch.Keys("b"));
  EXPECT_EQ("[A]\r\nk=1\r\n", dir.Read("real/Z.INI"));  // not yet written
  EXPECT_TRUE(batch.Commit());

  EXPECT_TRUE(std::filesystem::is_symlink(dir.File("Z.INI")));
  EXPECT_EQ("[B]\r\nk1=v\r\nk2=v\r\nk3=v\r\n", dir.Read("real/Z.INI"));
  struct stat st {};
  ASSERT_EQ(0, ::stat(dir.File("real/Z.INI").c_str(), &st));
  EXPECT_EQ(0640u, st.st_mode & 0777);
  // No temporary file stays behind.
  EXPECT_EQ(1,
            std::distance(std::filesystem::directory_iterator(dir.File("real")),
                          std::filesystem::directory_iterator()));
}

TEST(ProfileBatch, FailedWritesAreReportedAndLeaveTheFileAlone) {
  test::TempDir dir;
  // The file's place is taken by a directory: it cannot be read, so it is
  // never replaced.
  std::filesystem::create_directory(dir.File("DIR.INI"));
  EXPECT_FALSE(WriteProfileString(dir.File("DIR.INI"), "A", "k", "v"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("DIR.INI")));
  EXPECT_EQ("d", ReadProfileString(dir.File("DIR.INI"), "A", "k", "d", 8));
  // A directory that is not there.
  EXPECT_FALSE(WriteProfileString(dir.File("NO/Z.INI"), "A", "k", "v"));
  // A batch without changes writes nothing and succeeds.
  ProfileBatch untouched(dir.File("NO/Z.INI"));
  EXPECT_TRUE(untouched.Commit());
}

TEST(ProfileBatch, AWriteFailingAtAnyStepLeavesTheFileWhole) {
  test::TempDir dir;
  const std::string before = "[Count]\r\nMsg=2\nOth=1";
  dir.Write("Z.INI", before);
  int step = 0;
  for (;; ++step) {
    SCOPED_TRACE(step);
    test::FailingStep disk(step);
    const bool written = WriteProfileString(dir.File("Z.INI"), "Count", "Msg",
                                            std::string(20000, '9'), &disk);
    if (written) break;
    EXPECT_EQ(before, dir.Read("Z.INI"));
    // No temporary file is left beside it (the workspace's lock file
    // stays, as it always does).
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_TRUE(e.path().filename() == "Z.INI" ||
                  e.path().filename() == kWorkspaceLockName)
          << e.path();
    ASSERT_LT(step, 100);
  }
  EXPECT_GE(step, 4);  // created, written, flushed, closed, renamed
  EXPECT_EQ(std::string(20000, '9'),
            ReadProfileString(dir.File("Z.INI"), "Count", "Msg", "", 30000));
}

TEST(ProfileBatch, LineBreaksInNamesOrValuesAreRefusedNotWritten) {
  test::TempDir dir;
  const std::string before = "[Count]\r\nMsg=2\r\n";
  dir.Write("Z.INI", before);
  const std::string f = dir.File("Z.INI");
  // A value with a line break would end its line and forge other keys.
  const char* forged[] = {"a\r\n[Count]\r\nMsg=999", "a\nMsg=999", "a\rb"};
  for (const char* value : forged) {
    EXPECT_FALSE(WriteProfileString(f, "Mail", "TTL1", value)) << value;
    EXPECT_FALSE(WriteProfileString(f, "Mail", value, "v")) << value;
    EXPECT_FALSE(WriteProfileString(f, value, "TTL1", "v")) << value;
  }
  // One refused change fails the whole batch; nothing of it is written.
  ProfileBatch batch(f);
  batch.Set("Mail", "TTL1", "fine");
  batch.Set("Mail", "KEY1", "bad\n");
  batch.Set("Count", "Msg", "3");
  EXPECT_FALSE(batch.Commit());
  EXPECT_EQ(before, dir.Read("Z.INI"));
  EXPECT_EQ("2", ReadProfileString(f, "Count", "Msg", "", 4));
}

}  // namespace
}  // namespace zv
