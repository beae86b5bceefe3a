/*
 * Creates a workspace in a fixed order: the folder, its lock, the look for existing files, the
 * other directories, the settings file and last the keyword file. Each step that fails ends the
 * run with the path and reason in the result, which also carries the paths chosen so far.
 * Directories already made stay in place after a failure.
 */
#include "dialogs/core/new_workspace.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "dialogs/core/entry_checks.h"
#include "dialogs/core/entry_defaults.h"
#include "foundation/core/workspace_lock.h"
#include "settings/core/date_templates.h"
#include "settings/core/keyword_sets.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"

namespace zv {

namespace {

// lstat does not follow links, so a dangling link counts as taken. An error other than ENOENT
// counts too: when the look itself fails, the name is not treated as free.
bool NameTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Makes dir and its missing parents; the ones made are added to made.
bool MakeDirectories(const std::string& dir, MadeWorkspace* result) {
  // Collected from the deepest up to the first ancestor that exists, then made in reverse. For
  // /a/b/c with only /a there, the list is /a/b/c, /a/b, and /a/b is made first.
  std::vector<std::string> missing;
  for (std::filesystem::path p(dir); !p.empty() && p != p.root_path();
       p = p.parent_path()) {
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0) break;
    missing.push_back(p.string());
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is accepted because another program may have made the directory since the look above;
    // the stat after the loop decides whether the path really is a directory.
    if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST) {
      result->error = *it + ": " + std::strerror(errno);
      return false;
    }
    result->made_dirs.push_back(*it);
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    result->error = dir + ": " + std::strerror(errno ? errno : ENOTDIR);
    return false;
  }
  return true;
}

// Takes the result by value, so the error, paths and made directories gathered so far reach the
// caller.
MadeWorkspace Failed(MadeWorkspace result) {
  result.status = MakeStatus::kFailed;
  return result;
}

}  // namespace

bool HoldsWorkspace(const std::string& dir) {
  return NameTaken(JoinPath(dir, kSettingsFileName)) ||
         NameTaken(JoinPath(dir, kKeywordFileName));
}

// For dir "/ws" the empty fields become "/ws", "/ws/archive" and "/ws/work"; fields already given
// are kept.
NewWorkspace WithDefaultDirectories(NewWorkspace request) {
  if (request.log_dir.empty()) request.log_dir = request.dir;
  if (request.accumulation_dir.empty())
    request.accumulation_dir = JoinPath(request.dir, "archive");
  if (request.work_dir.empty())
    request.work_dir = JoinPath(request.dir, "work");
  return request;
}

MadeWorkspace MakeWorkspace(const NewWorkspace& given) {
  const NewWorkspace request = WithDefaultDirectories(given);
  MadeWorkspace result;
  result.settings_file = JoinPath(request.dir, kSettingsFileName);
  result.keyword_file = JoinPath(request.dir, kKeywordFileName);
  result.log_dir = request.log_dir;
  result.accumulation_dir = request.accumulation_dir;
  result.work_dir = request.work_dir;

  // The root is held as "", and made by nobody.
  if (!request.dir.empty() && !MakeDirectories(request.dir, &result))
    return Failed(result);
  WorkspaceLock lock;
  // Comes after the folder is made and before the look for files, so that what the look finds
  // still holds when the files are written.
  if (!lock.TryAcquire(request.dir)) {
    result.error =
        WorkspaceLockPath(request.dir) + ": " +
        (lock.error().empty() ? "another program works here" : lock.error());
    return Failed(result);
  }
  for (const std::string* file : {&result.settings_file, &result.keyword_file})
    if (NameTaken(*file)) {
      result.status = MakeStatus::kWorkspaceThere;
      result.error = *file;
      return result;
    }
  // Made before the settings file is written, so a failure here leaves no settings that name
  // missing directories.
  for (const std::string& dir :
       {request.log_dir, request.accumulation_dir, request.work_dir})
    if (!MakeDirectories(dir, &result)) return Failed(result);

  // The keys of the settings file in the order a first run writes them.
  ProfileBatch settings(result.settings_file);
  settings.Set(kLogDirectoryKey.section, kLogDirectoryKey.key, request.log_dir);
  settings.Set(kLogTemplateKey.section, kLogTemplateKey.key,
               kDefaultLogTemplate);
  settings.Set(kBackupTemplateKey.section, kBackupTemplateKey.key,
               kDefaultBackupTemplate);
  settings.Set(kAfterRunKey.section, kAfterRunKey.key, request.after_run);
  settings.Set(kAccumulationDirectoryKey.section, kAccumulationDirectoryKey.key,
               request.accumulation_dir);
  settings.Set(kWorkDirectoryKey.section, kWorkDirectoryKey.key,
               request.work_dir);
  for (const SettingsKey* key :
       {&kMailCountKey, &kBoardCountKey, &kOtherCountKey})
    settings.Set(key->section, key->key, kDefaultCount);
  if (!settings.Commit()) {
    result.error = result.settings_file + ": " + std::strerror(errno);
    return Failed(result);
  }
  // The defaults end with the store mode, but JoinEntryLine takes it separately, so it is split
  // off here; left in, it would appear twice in the line.
  std::vector<std::string> mail = DefaultEntryFields(KeywordSet::kMail);
  const std::string mode = mail.back();
  mail.pop_back();
  const KeywordWrite written =
      StoreKeywordSet(result.settings_file, result.keyword_file,
                      KeywordSet::kMail, {JoinEntryLine(mail, mode)});
  if (!written) {
    result.error = written.failed_file + ": " + std::strerror(errno);
    // The error text is built above because removing the file may change errno. Without the
    // removal, a second try would find the settings file and end as kWorkspaceThere. The
    // error_code form does not throw on a failed removal, so the first error is still the one
    // reported.
    std::error_code ec;
    std::filesystem::remove(result.settings_file, ec);  // ours, just made
    return Failed(result);
  }
  result.status = MakeStatus::kMade;
  return result;
}

}  // namespace zv
