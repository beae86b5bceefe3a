/*
 * Lists the paths a workspace uses for itself and tests whether a given path leads to one of them.
 * The list is built from the settings and the keyword file's entries, and is made anew for each
 * test, so changed dates or counts take effect at once. The overloads without a ProfileBatch read
 * the keyword file on every call.
 */
#include "extraction/core/own_files.h"

#include <sys/stat.h>

#include "extraction/core/scan_journal.h"
#include "extraction/core/scanners.h"
#include "extraction/core/work_files.h"
#include "foundation/core/workspace_lock.h"
#include "settings/core/date_templates.h"
#include "settings/core/keyword_sets.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"

namespace zv {

namespace {

void AddAccumulationFiles(const Settings& settings, const ProfileBatch& words,
                          KeywordSet set, int count,
                          std::vector<std::string>* files) {
  const std::size_t fields = SetFieldCount(set);
  for (int n = 1; n <= count; ++n) {
    const auto entry = ReadEntry(words, set, n);
    // An entry missing from the keyword file is passed over without ending the loop, so later
    // numbers are still covered.
    if (!entry) continue;
    // The name template is the last field but one: index 3 of 5 fields. The field count must be at
    // least 2.
    const std::string name_template =
        SplitEntryLine(*entry, fields)[fields - 2];
    // Both dates can give the same path; the duplicate does no harm in a list that is just
    // compared against.
    for (const std::string& date : {settings.system_date, settings.base_date})
      files->push_back(JoinPath(settings.accumulation_directory,
                                ExpandDateTemplate(name_template, date)));
  }
}

}  // namespace

std::vector<std::string> OwnFiles(const Settings& settings) {
  return OwnFiles(settings, ProfileBatch(settings.keyword_file));
}

std::vector<std::string> OwnFiles(const Settings& settings,
                                  const ProfileBatch& words) {
  std::vector<std::string> files = {
      settings.settings_file, settings.keyword_file,
      WorkspaceLockPath(settings.start_directory)};
  for (std::string_view name :
       {kMailIndexName, kBoardIndexName, kOtherIndexName, kDisplayFileName,
        kScanJournalName})
    files.push_back(JoinPath(settings.work_directory, name));
  // Only mail entry 1 is ever scanned.
  AddAccumulationFiles(settings, words, KeywordSet::kMail,
                       CountValue(settings.mail_count) > 0 ? 1 : 0, &files);
  AddAccumulationFiles(settings, words, KeywordSet::kBoard,
                       CountValue(settings.board_count), &files);
  AddAccumulationFiles(settings, words, KeywordSet::kOther,
                       CountValue(settings.other_count), &files);
  return files;
}

bool IsOwnFile(const Settings& settings, std::string_view path) {
  return IsOwnFile(settings, ProfileBatch(settings.keyword_file), path);
}

bool IsOwnFile(const Settings& settings, const ProfileBatch& keyword_file,
               std::string_view path) {
  struct stat log {};
  // stat follows symbolic links, so a link is judged by its target. A path that cannot be examined
  // is reported as not own.
  if (::stat(std::string(path).c_str(), &log) != 0) return false;
  for (const std::string& file : OwnFiles(settings, keyword_file)) {
    struct stat own {};
    // Inode numbers are unique only within one device, so both must agree. Listed files that do
    // not exist yet are skipped.
    if (::stat(file.c_str(), &own) == 0 && own.st_dev == log.st_dev &&
        own.st_ino == log.st_ino)
      return true;
  }
  return false;
}

}  // namespace zv
