/*
 * Checks how a start directory becomes a filled Settings record and, on a first run, a ZVFILE.INI
 * on disk. The LoadSettingsIn tests pair a temporary directory with a fixed clock, so paths, the
 * derived log name and the file's bytes can be compared exactly. Where a test loads twice, the
 * first load writes the file that the second one reads. The remaining tests call the helpers
 * directly, for the log path, the start directory, the count fields and the count texts.
 */
#include "settings/core/settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/core/clock.h"
#include "settings/core/date_templates.h"
#include "settings/core/profile.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

const FixedClock kJune12("06/12/95", "14:30:05");

// Compared byte for byte with the file, so the order of sections and keys counts as well as the
// values. The start directory appears three times: as log, accumulation and work directory.
std::string FirstRunFile(const std::string& dir) {
  return "[DefLog]\r\nPath=" + dir +
         "\r\nFile=KZyymmdd.LOG\r\nBack=KZyymmdd.***\r\nFlag=1\r\n"
         "[DefOld]\r\nPath=" +
         dir + "\r\n[DefWok]\r\nPath=" + dir +
         "\r\n[Count]\r\nMal=0\r\nMsg=0\r\nOth=0\r\n";
}

TEST(LoadSettings, FirstRunWritesNineKeysInTableOrder) {
  test::TempDir dir;
  Settings s;
  EXPECT_EQ(LoadStatus::kFirstRun, LoadSettingsIn(s, kJune12, dir.path()));
  EXPECT_EQ(FirstRunFile(dir.path()), dir.Read("ZVFILE.INI"));
  EXPECT_FALSE(dir.Exists("ZVWORD.INI"));

  EXPECT_EQ(dir.path(), s.start_directory);
  EXPECT_EQ(dir.File("ZVFILE.INI"), s.settings_file);
  EXPECT_EQ(dir.File("ZVWORD.INI"), s.keyword_file);
  EXPECT_EQ("06/12/95", s.system_date);
  EXPECT_EQ("06/12/95", s.base_date);
  EXPECT_EQ(dir.path(), s.log_directory);
  EXPECT_EQ("KZyymmdd.LOG", s.log_template);
  EXPECT_EQ("KZyymmdd.***", s.backup_template);
  EXPECT_EQ("1", s.after_run);
  EXPECT_EQ(dir.path(), s.accumulation_directory);
  EXPECT_EQ(dir.path(), s.work_directory);
  EXPECT_EQ("0", s.mail_count);
  EXPECT_EQ("0", s.board_count);
  EXPECT_EQ("0", s.other_count);
  EXPECT_EQ(dir.File("KZ950612.LOG"), s.capture_log);
  // The path is derived whether or not the log exists; only this flag tells the two cases apart.
  EXPECT_FALSE(s.capture_log_present);

  // The second start reads what the first wrote and finds today's log.
  dir.Write("KZ950612.LOG", "log\r\n");
  // A fresh record, so nothing checked below can be left over from the first load.
  Settings again;
  EXPECT_EQ(LoadStatus::kLoaded, LoadSettingsIn(again, kJune12, dir.path()));
  EXPECT_TRUE(again.capture_log_present);
}

TEST(LoadSettings, PathMissingOrStarIsAFirstRunThatOverwritesAll) {
  // The third text shows that a leading star is enough: "*old" counts as unset just like "*".
  for (const char* deflog :
       {"[DefLog]\r\nFile=X.LOG\r\n", "[DefLog]\r\nPath=*\r\nFile=X.LOG\r\n",
        "[DefLog]\r\nPath=*old\r\nFile=X.LOG\r\n"}) {
    test::TempDir dir;
    dir.Write("ZVFILE.INI",
              std::string(deflog) + "[Count]\r\nMal=1\r\nMsg=7\r\nOth=3\r\n");
    Settings s;
    EXPECT_EQ(LoadStatus::kFirstRun, LoadSettingsIn(s, kJune12, dir.path()));
    EXPECT_EQ("KZyymmdd.LOG", s.log_template) << deflog;
    EXPECT_EQ("0", s.mail_count) << deflog;
    EXPECT_EQ("0", s.board_count) << deflog;
    // Read from the file, not the record: Oth=3 must have been reset on disk too.
    EXPECT_EQ("0", ReadProfileString(s.settings_file, "Count", "Oth", "", 4));
  }
}

TEST(LoadSettings, FirstRunInMemoryHoldsTheValuesAndWritesNothing) {
  // Without a Path this counts as a first run. X.LOG and Mal=1 differ from the defaults, so the
  // checks would notice if either were taken over.
  const std::string partial = "[DefLog]\r\nFile=X.LOG\r\n[Count]\r\nMal=1\r\n";
  // With no file, none may be created; with a partial one, its bytes must stay as they are.
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists);
    test::TempDir dir;
    if (exists) dir.Write("ZVFILE.INI", partial);
    Settings s;
    EXPECT_EQ(
        LoadStatus::kFirstRunInMemory,
        LoadSettingsIn(s, kJune12, dir.path(), FirstRunValues::kInMemory));
    // The values a first run that writes would have read back.
    EXPECT_EQ("KZyymmdd.LOG", s.log_template);
    EXPECT_EQ(dir.path(), s.log_directory);
    EXPECT_EQ("0", s.mail_count);
    EXPECT_EQ(exists, dir.Exists("ZVFILE.INI"));
    if (exists) {
      EXPECT_EQ(partial, dir.Read("ZVFILE.INI"));
    }
  }
}

TEST(LoadSettings, TemplatesKeepTheirShiftJisLength) {
  // A name is held to the 15 bytes it had in Shift-JIS, not to 15 bytes
  // of its UTF-8: "ﾛｸﾞ" is 3 bytes there and 9 here.
  test::TempDir dir;
  // The file name takes 3 + 6 + 4 = 13 bytes in Shift-JIS but 19 in UTF-8, so a limit counted in
  // UTF-8 would cut it. The backup name has 2 Shift-JIS bytes per character: seven make 14, and an
  // eighth would reach 16. Path is given so that this is not a first run, which would replace both
  // names.
  dir.Write("ZVFILE.INI",
            "[DefLog]\r\nPath=/logs\r\nFile=ﾛｸﾞyymmdd.LOG\r\n"
            "Back=ログファイルのバックアップ\r\n");
  Settings s;
  LoadSettingsIn(s, kJune12, dir.path());
  EXPECT_EQ("ﾛｸﾞyymmdd.LOG", s.log_template);  // whole: 15 Shift-JIS bytes
  EXPECT_EQ("/logs/ﾛｸﾞ950612.LOG", s.capture_log);
  EXPECT_EQ("ログファイルの", s.backup_template);  // 14: cut on a character
}

TEST(LoadSettings, MissingKeysReadAsDefaultsAndAreNotWritten) {
  test::TempDir dir;
  // Path alone makes this a normal load, although most of the other keys are missing.
  const std::string file =
      "[DefLog]\r\nPath=/var/log/bbs\r\nFile=12345678901234567890\r\n"
      "[Count]\r\nMsg=12\r\n";
  dir.Write("ZVFILE.INI", file);
  Settings s;
  EXPECT_EQ(LoadStatus::kLoaded, LoadSettingsIn(s, kJune12, dir.path()));
  EXPECT_EQ(file, dir.Read("ZVFILE.INI"));
  EXPECT_EQ("/var/log/bbs", s.log_directory);
  EXPECT_EQ("123456789012345", s.log_template);  // 20 in the file, 15 used
  EXPECT_EQ("KZyymmdd.***", s.backup_template);
  EXPECT_EQ("1", s.after_run);
  // A missing accumulation or work directory falls back to the start directory, not to the log
  // directory the file names.
  EXPECT_EQ(dir.path(), s.accumulation_directory);
  EXPECT_EQ(dir.path(), s.work_directory);
  EXPECT_EQ("0", s.mail_count);
  EXPECT_EQ("12", s.board_count);
  // A template without date letters is used as it stands, after its cut to 15 bytes.
  EXPECT_EQ("/var/log/bbs/123456789012345", s.capture_log);
}

TEST(DeriveCaptureLog, RootLogDirectory) {
  // The start-up directory at the root is held as "", which the first run
  // stores as the log directory. (No test writes at the root itself.)
  Settings s;
  s.log_directory = "";
  s.log_template = "KZyymmdd.LOG";
  s.base_date = "06/12/95";
  DeriveCaptureLog(s);
  // The empty directory plus the separator gives exactly one slash; holding the root as "/" would
  // risk two.
  EXPECT_EQ("/KZ950612.LOG", s.capture_log);
  EXPECT_EQ("/ZVFILE.INI", JoinPath("", kSettingsFileName));
}

TEST(LoadSettings, FirstRunWhoseFileCannotBeWrittenIsReported) {
  test::TempDir dir;
  // A directory under the file's name makes the write fail even for a user whom permission bits
  // would not stop.
  std::filesystem::create_directory(dir.File("ZVFILE.INI"));
  Settings s;
  EXPECT_EQ(LoadStatus::kFirstRunNotWritten,
            LoadSettingsIn(s, kJune12, dir.path()));
  EXPECT_EQ("KZyymmdd.LOG", s.log_template);  // defaults all the same
  EXPECT_EQ(dir.path(), s.log_directory);
  EXPECT_EQ("0", s.other_count);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("ZVFILE.INI")));

  // The path travels in its own field, apart from the fixed text.
  const MessageBoxRequest box = SettingsWriteErrorBox(s.settings_file);
  EXPECT_EQ("設定エラー", box.caption);
  EXPECT_EQ("設定ファイルに書き込めません ", box.text);
  EXPECT_EQ(s.settings_file, box.appended);
  EXPECT_EQ(MessageButtons::Ok, box.buttons);
  EXPECT_EQ(MessageIcon::Exclamation, box.icon);
}

TEST(LoadSettings, ReadsTheCurrentDirectory) {
  test::TempDir dir;
  test::ScopedCurrentDir cd(dir.path());
  Settings s;
  const auto start = FindStartDirectory();
  // Must stop the test here, since the optional is dereferenced on the next line.
  ASSERT_TRUE(start);
  EXPECT_EQ(LoadStatus::kFirstRun, LoadSettingsIn(s, kJune12, *start));
  // The temporary directory may itself be reached through a symbolic link, so the resolved path is
  // the one to compare.
  EXPECT_EQ(std::filesystem::canonical(dir.path()).string(), s.start_directory);
  EXPECT_TRUE(std::filesystem::exists(dir.File("ZVFILE.INI")));
}

TEST(DeriveCaptureLog, PathsOfAnyLengthTheSystemTakes) {
  test::TempDir dir;
  Settings s;
  s.log_directory = dir.path();
  s.base_date = "06/12/95";
  // Set directly on the record, so the 15-byte limit that applies to a loaded template does not
  // come into play.
  s.log_template = std::string(60, 'L');  // over the old 63 bytes
  dir.Write(s.log_template, "x");
  DeriveCaptureLog(s);
  EXPECT_EQ(dir.File(s.log_template), s.capture_log);  // never cut
  EXPECT_TRUE(s.capture_log_present);
  // The flag is still true from the call above, so this also shows that deriving again clears it
  // when the path is too long to exist.
  s.log_directory = dir.File(std::string(kMaxPath, 'd'));
  DeriveCaptureLog(s);
  EXPECT_FALSE(s.capture_log_present);
}

TEST(AsStartDirectory, AnyAbsoluteDirectoryWithoutItsTrailingSlash) {
  const std::string long_dir = "/" + std::string(300, 'd');
  struct Case {
    std::string dir;
    std::optional<std::string> expected;
  };
  // The empty text is a valid result, standing for the root, so a refusal needs nullopt to stay
  // distinct from it. A relative path is refused rather than completed.
  const Case cases[] = {
      {"/work/zv", "/work/zv"},
      {"/", ""},  // the root as the empty text
      {"/work/zv/", "/work/zv"},
      {long_dir, long_dir},  // any length: never another directory
      {"work/zv", std::nullopt},
      {"", std::nullopt},  // unreadable
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, AsStartDirectory(c.dir)) << c.dir;
}

TEST(FindStartDirectory, ALongJapaneseCurrentDirectoryIsTheWorkspace) {
  // A home of today is far over the 47 bytes of the old design: the
  // settings are read there, never in another directory.
  test::TempDir dir;
  std::string deep = dir.path();
  // Each step adds a slash and nine characters of 3 bytes, 28 bytes in UTF-8. Eight steps give
  // 224, which passes the 200 checked below however short the temporary path is.
  for (int i = 0; i < 8; ++i) deep += "/パソコン通信のログ";
  std::filesystem::create_directories(deep);
  test::ScopedCurrentDir cd(deep);
  const auto start = FindStartDirectory();
  ASSERT_TRUE(start);
  EXPECT_GT(start->size(), 200u);
  Settings s;
  EXPECT_EQ(LoadStatus::kFirstRun, LoadSettingsIn(s, kJune12, *start));
  EXPECT_EQ(*start, s.log_directory);  // stored and read back whole
  EXPECT_TRUE(std::filesystem::exists(deep + "/ZVFILE.INI"));
  Settings again;
  // kLoaded means the values now come from the file, so the two directories below show that long
  // paths survive storage there as well.
  EXPECT_EQ(LoadStatus::kLoaded, LoadSettingsIn(again, kJune12, *start));
  EXPECT_EQ(*start, again.accumulation_directory);
  EXPECT_EQ(*start, again.work_directory);
}

TEST(CountField, NamesTheRecordsCountFields) {
  Settings s;
  // Assigns through the returned reference. Three different values would reveal two keys that lead
  // to the same field.
  CountField(s, kMailCountKey) = "1";
  CountField(s, kBoardCountKey) = "2";
  CountField(s, kOtherCountKey) = "3";
  EXPECT_EQ("1", s.mail_count);
  EXPECT_EQ("2", s.board_count);
  EXPECT_EQ("3", s.other_count);
}

// Leading blanks and a sign are accepted, and reading stops at the first character that is no
// digit: "7x" gives 7. Text without a leading number, such as "x7" or "", gives 0 instead of an
// error.
TEST(CountValue, CountTextsReadAsTheStartupReadsThem) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"0", 0},   {"3", 3},  {"999", 999}, {" 12", 12}, {"+4", 4},
               {"-2", -2}, {"7x", 7}, {"", 0},      {"x7", 0}};
  for (const Case& c : cases) EXPECT_EQ(c.value, CountValue(c.text)) << c.text;
}

}  // namespace
}  // namespace zv
