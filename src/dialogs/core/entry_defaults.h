// What a new keyword entry holds until the user says otherwise, the same
// in the keyword dialogs, in zorvik-cli's "entries" and in a workspace
// made new: No. "0000" (board and other), the set's title and keyword,
// its accumulation file template and the store mode "ADD". And which
// field an entry's presence is read from.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "settings/core/keyword_sets.h"

namespace zv {

// The fields in entry-line order, the store mode last (Shift-JIS texts,
// the file template in file-system bytes).
std::vector<std::string> DefaultEntryFields(KeywordSet set);

// The index of the field that marks an entry present (the title for
// mail and other, the No. for board): it may not begin with "*".
std::size_t EntryStarField(KeywordSet set);

}  // namespace zv
