#include "dialogs/core/set_store.h"

namespace zv {

KeywordWrite StoreSetKeepingFilesAgreed(
    std::string_view settings_file, std::string_view keyword_file,
    KeywordSet set, const std::vector<std::string>& entry_lines,
    ReplacementFaults* faults) {
  // Both files are written before either is put in place.
  return StoreKeywordSet(settings_file, keyword_file, set, entry_lines, faults);
}

}  // namespace zv
