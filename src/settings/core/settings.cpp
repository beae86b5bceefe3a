/*
 * Fills a Settings object from the settings file in the start directory and supplies defaults on a
 * first run. LoadSettingsIn sets the dates and paths, puts the first-run values into a
 * ProfileBatch when needed, reads the fields back from that batch, and derives the capture log
 * path last, since it depends on the fields just read. The other functions find the start
 * directory, interpret count texts and build the error box for a failed write.
 */
#include "settings/core/settings.h"

#include <unistd.h>

#include <vector>

#include "foundation/core/clock.h"
#include "foundation/core/file_system.h"
#include "settings/core/date_templates.h"
#include "settings/core/profile.h"

namespace zv {

std::optional<std::string> AsStartDirectory(std::string_view dir) {
  // Relative and empty paths are refused. "/home/a//" becomes "/home/a", while "/" becomes the
  // empty text, which is still a value and not nullopt.
  if (dir.empty() || dir.front() != '/') return std::nullopt;
  while (!dir.empty() && dir.back() == '/') dir.remove_suffix(1);
  return std::string(dir);
}

std::string CurrentDirectory() {
  std::vector<char> buffer(kSystemPathMax + 1);
  const char* cwd = ::getcwd(buffer.data(), buffer.size());
  // A failed getcwd gives the empty text, which AsStartDirectory turns into nullopt.
  return cwd ? cwd : "";
}

std::optional<std::string> FindStartDirectory() {
  return AsStartDirectory(CurrentDirectory());
}

std::string& CountField(Settings& settings, const SettingsKey& key) {
  // Compares the key name alone; a key that is neither the mail nor the board count selects
  // other_count.
  if (key.key == kMailCountKey.key) return settings.mail_count;
  if (key.key == kBoardCountKey.key) return settings.board_count;
  return settings.other_count;
}

void DeriveCaptureLog(Settings& settings) {
  // Uses log_directory, log_template and base_date, so it has to run again after one of them
  // changes. The existence test is skipped for a path that does not fit.
  settings.capture_log =
      JoinPath(settings.log_directory,
               ExpandDateTemplate(settings.log_template, settings.base_date));
  settings.capture_log_present =
      PathFits(settings.capture_log) && FileExists(settings.capture_log);
}

namespace {

// No DefLog Path, or one that begins with "*".
bool IsFirstRun(const ProfileBatch& file) {
  // The default "*" makes a missing key look like a marked one. An unreadable file therefore
  // counts as a first run too, but its Commit fails and the file is left alone. An empty value is
  // not a first run.
  return file
      .Read(kLogDirectoryKey.section, kLogDirectoryKey.key, "*",
            kLogDirectoryKey.buffer_size)
      .starts_with('*');
}

}  // namespace

bool NeedsFirstRun(std::string_view start_directory) {
  return IsFirstRun(ProfileBatch(JoinPath(start_directory, kSettingsFileName)));
}

LoadStatus LoadSettingsIn(Settings& settings, const Clock& clock,
                          std::string_view start_directory,
                          FirstRunValues first_run) {
  settings.system_date = clock.DateText();
  settings.base_date = settings.system_date;
  settings.start_directory = std::string(start_directory);
  settings.settings_file = JoinPath(start_directory, kSettingsFileName);
  settings.keyword_file = JoinPath(start_directory, kKeywordFileName);

  // The table below holds views of this string, so start_directory must not change until the last
  // loop is done.
  const std::string& start = settings.start_directory;
  struct KeyValue {
    const SettingsKey& key;
    std::string_view value;  // first-run value and default when read
    std::string* field;
  };
  // In the order of the table: the first-run values are written so.
  const KeyValue keys[] = {
      {kLogDirectoryKey, start, &settings.log_directory},
      {kLogTemplateKey, kDefaultLogTemplate, &settings.log_template},
      {kBackupTemplateKey, kDefaultBackupTemplate, &settings.backup_template},
      {kAfterRunKey, kDefaultAfterRun, &settings.after_run},
      {kAccumulationDirectoryKey, start, &settings.accumulation_directory},
      {kWorkDirectoryKey, start, &settings.work_directory},
      {kMailCountKey, kDefaultCount, &settings.mail_count},
      {kBoardCountKey, kDefaultCount, &settings.board_count},
      {kOtherCountKey, kDefaultCount, &settings.other_count},
  };

  ProfileBatch file(settings.settings_file);
  LoadStatus status = LoadStatus::kLoaded;
  // All nine keys are set, so values already in the file are replaced when just the log path is
  // missing or starred.
  if (IsFirstRun(file)) {
    for (const KeyValue& kv : keys)
      file.Set(kv.key.section, kv.key.key, kv.value);
    // The copy in memory holds them either way.
    if (first_run == FirstRunValues::kInMemory)
      status = LoadStatus::kFirstRunInMemory;
    else
      status = file.Commit() ? LoadStatus::kFirstRun
                             : LoadStatus::kFirstRunNotWritten;
  }
  // After a failed first-run write the copy in memory still holds the
  // first-run values, which equal the defaults.
  for (const KeyValue& kv : keys) {
    *kv.field =
        file.Read(kv.key.section, kv.key.key, kv.value, kv.key.buffer_size);
    // A name_limit of 0 means no further cut after the one by buffer size.
    if (kv.key.name_limit)
      *kv.field = CutNameToSjisLength(*kv.field, kv.key.name_limit);
  }
  DeriveCaptureLog(settings);
  return status;
}

int CountValue(std::string_view count) {
  std::size_t i = 0;
  while (i < count.size() && (count[i] == ' ' || count[i] == '\t')) ++i;
  bool negative = false;
  if (i < count.size() && (count[i] == '+' || count[i] == '-'))
    negative = count[i++] == '-';
  long value = 0;
  // Digits are dropped once value reaches 1000000, so the result has at most seven digits and fits
  // an int: "12345678" gives 1234567. Parsing stops at the first other character: " -12x" gives
  // -12, and a text without digits gives 0.
  for (; i < count.size() && count[i] >= '0' && count[i] <= '9'; ++i)
    if (value < 1000000) value = value * 10 + (count[i] - '0');
  return static_cast<int>(negative ? -value : value);
}

MessageBoxRequest SettingsWriteErrorBox(std::string_view path) {
  // Just builds the request; showing it is up to the caller.
  MessageBoxRequest box;
  box.caption = "設定エラー";
  box.text = "設定ファイルに書き込めません ";
  box.appended = std::string(path);
  box.buttons = MessageButtons::Ok;
  box.icon = MessageIcon::Exclamation;
  return box;
}

}  // namespace zv
