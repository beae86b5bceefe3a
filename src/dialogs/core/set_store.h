// Storing a whole keyword set from a dialog: the set's section of the
// keyword file and its count key of the settings file change together
// or not at all. When any write fails, on whichever file and at
// whichever step, both files stay as they were (a new set with the old
// count would list, and extract, entries the user never stored), and
// the file that could not be written is named for the box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/core/keyword_sets.h"

namespace zv {

KeywordWrite StoreSetKeepingFilesAgreed(
    std::string_view settings_file, std::string_view keyword_file,
    KeywordSet set, const std::vector<std::string>& entry_lines,
    ReplacementFaults* faults = nullptr);

}  // namespace zv
