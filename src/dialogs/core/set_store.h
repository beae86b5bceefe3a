// Storing a whole keyword set from a dialog. The keyword file is written
// first and the count key after it; when the count cannot be written,
// the set's section of the keyword file is put back as it was, so that
// the two files still agree (a new set with the old count would list,
// and extract, entries the user never stored).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/core/keyword_sets.h"

namespace zv {

KeywordWrite StoreSetKeepingFilesAgreed(
    std::string_view settings_file, std::string_view keyword_file,
    KeywordSet set, const std::vector<std::string>& entry_lines);

}  // namespace zv
