// The KIND and N operands of the commands that name a keyword entry
// (entries, titles, show): "mail", "board" or "other", and an entry
// number of 1 to 999.
#pragma once

#include <optional>
#include <string>

#include "settings/core/keyword_sets.h"

namespace zv::cli {

std::optional<KeywordSet> KindOf(const std::string& word);
std::optional<int> EntryNumberOf(const std::string& text);

}  // namespace zv::cli
