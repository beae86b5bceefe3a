// The settings file "ZVFILE.INI" in the start-up directory and the one
// settings record of the program.
//
// LoadSettings runs once at start-up: system date and base date from the
// clock, the start-up directory, a first run (no DefLog Path, or one that
// begins with "*") writes the nine keys with their first-run values in
// table order, then every key is read with its default and its buffer
// size, and the selected capture log is derived from the log name
// template and the base date. Afterwards the record is the truth; the
// dialogs change a field and write its key at once.
//
// Texts are bytes: directories, paths and templates file-system bytes,
// the counts decimal texts of at most 3 digits.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/core/sjis_utf8.h"
#include "foundation/core/user_interface.h"
#include "settings/core/date_templates.h"

namespace zv {

class Clock;

inline constexpr std::string_view kSettingsFileName = "ZVFILE.INI";
inline constexpr std::string_view kKeywordFileName = "ZVWORD.INI";

// One key of the settings file with its read buffer size (longest value
// kept is size - 1). A name template's limit counts Shift-JIS bytes
// (name_limit): it is read whole and cut to that many on a character.
struct SettingsKey {
  std::string_view section;
  std::string_view key;
  std::size_t buffer_size;
  std::size_t name_limit = 0;
};

inline constexpr SettingsKey kLogDirectoryKey{"DefLog", "Path",
                                              kMaxDirectory + 1};
inline constexpr SettingsKey kLogTemplateKey{
    "DefLog", "File", NameBytesFor(kMaxTemplate) + 1, kMaxTemplate};
inline constexpr SettingsKey kBackupTemplateKey{
    "DefLog", "Back", NameBytesFor(kMaxTemplate) + 1, kMaxTemplate};
inline constexpr SettingsKey kAfterRunKey{"DefLog", "Flag", 2};
inline constexpr SettingsKey kAccumulationDirectoryKey{"DefOld", "Path",
                                                       kMaxDirectory + 1};
inline constexpr SettingsKey kWorkDirectoryKey{"DefWok", "Path",
                                               kMaxDirectory + 1};
inline constexpr SettingsKey kMailCountKey{"Count", "Mal", 4};
inline constexpr SettingsKey kBoardCountKey{"Count", "Msg", 4};
inline constexpr SettingsKey kOtherCountKey{"Count", "Oth", 4};

// First-run values and read defaults (the directories default to the
// start-up directory).
inline constexpr std::string_view kDefaultLogTemplate = "KZyymmdd.LOG";
inline constexpr std::string_view kDefaultBackupTemplate = "KZyymmdd.***";
inline constexpr std::string_view kDefaultAfterRun = "1";
inline constexpr std::string_view kDefaultCount = "0";

// After-run handling values.
inline constexpr std::string_view kAfterRunRename = "1";
inline constexpr std::string_view kAfterRunKeep = "2";
inline constexpr std::string_view kAfterRunDelete = "3";

struct Settings {
  std::string start_directory;         // no trailing "/"; the root is ""
  std::string settings_file;           // start_directory + "/ZVFILE.INI"
  std::string keyword_file;            // start_directory + "/ZVWORD.INI"
  std::string system_date;             // MM/DD/YY, fixed at start-up
  std::string base_date;               // MM/DD/YY
  std::string log_directory;           // DefLog Path
  std::string log_template;            // DefLog File
  std::string backup_template;         // DefLog Back
  std::string after_run;               // DefLog Flag: "1", "2" or "3"
  std::string accumulation_directory;  // DefOld Path
  std::string work_directory;          // DefWok Path
  std::string mail_count;              // Count Mal
  std::string board_count;             // Count Msg
  std::string other_count;             // Count Oth
  std::string capture_log;             // selected capture log, full path
  bool capture_log_present = false;    // the selected capture log exists
};

// A directory as the record holds it: no trailing "/", the root as "";
// nullopt when it is not an absolute path. Any length the system takes.
std::optional<std::string> AsStartDirectory(std::string_view dir);
// The process's current directory, or "" when it cannot be read.
std::string CurrentDirectory();
// The current directory as the start-up directory, of any length;
// nullopt when it cannot be read (the programs say so and work on no
// other directory instead).
std::optional<std::string> FindStartDirectory();

enum class LoadStatus {
  kLoaded,              // the settings file had DefLog Path
  kFirstRun,            // first-run values written
  kFirstRunNotWritten,  // first run, and the settings file could not be
                        // written: the programs tell the user
  kFirstRunInMemory,    // first run of a load that writes nothing
};

// Whether a first run writes its values (the programs' start) or only
// holds them in the record (zorvik-cli's browsing commands, which read).
enum class FirstRunValues { kWrite, kInMemory };

// Fills settings as described on top, for the given start-up directory.
LoadStatus LoadSettingsIn(Settings& settings, const Clock& clock,
                          std::string_view start_directory,
                          FirstRunValues first_run = FirstRunValues::kWrite);

// True when loading in this start-up directory would be a first run
// (and write the first-run values); reads only.
bool NeedsFirstRun(std::string_view start_directory);

// Selected capture log = JoinPath(log directory, log name template
// expanded for the base date); the flag = whether it exists (a path
// longer than the system takes counts as not there).
void DeriveCaptureLog(Settings& settings);

// The count field of the record for a count key.
std::string& CountField(Settings& settings, const SettingsKey& key);

// A count text as a number, as the C library reads a decimal: blanks at
// its start skipped, an optional sign, the digits up to the first other
// byte; no digits give 0.
int CountValue(std::string_view count);

// The box for a settings or keyword file that could not be written:
// caption "設定エラー", text "設定ファイルに書き込めません" and one blank,
// the path appended, OK, exclamation.
MessageBoxRequest SettingsWriteErrorBox(std::string_view path);

}  // namespace zv
