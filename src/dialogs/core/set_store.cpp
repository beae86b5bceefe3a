#include "dialogs/core/set_store.h"

#include "settings/core/profile.h"

namespace zv {

namespace {

// Puts the keys of the set's section back as `before` held them.
void RestoreSection(const ProfileBatch& before, std::string_view keyword_file,
                    KeywordSet set) {
  const std::string_view section = SetSection(set);
  ProfileBatch now{std::string(keyword_file)};
  now.RemoveSection(section);
  for (const std::string& key : before.Keys(section))
    if (const auto value = before.Find(section, key))
      now.Set(section, key, *value);
  now.Commit();
}

}  // namespace

KeywordWrite StoreSetKeepingFilesAgreed(
    std::string_view settings_file, std::string_view keyword_file,
    KeywordSet set, const std::vector<std::string>& entry_lines) {
  const ProfileBatch before{std::string(keyword_file)};
  KeywordWrite written =
      StoreKeywordSet(settings_file, keyword_file, set, entry_lines);
  if (!written && written.failed_file == settings_file)
    RestoreSection(before, keyword_file, set);
  return written;
}

}  // namespace zv
