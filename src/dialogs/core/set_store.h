// Storing a whole keyword set from a dialog or from zorvik-cli: the
// set's section of the keyword file and its count key of the settings
// file change together or not at all. When any write fails, on whichever
// file and at whichever step, both files stay as they were (a new set
// with the old count would list, and extract, entries the user never
// stored), and the file that could not be written is named for the box.
//
// A set is edited as the list dialog edits it: the entries the keyword
// file holds (1 to the count; absent ones are not listed), kept in
// ascending byte order of their lines, stored in that order and so
// numbered by their place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/core/keyword_sets.h"

namespace zv {

struct Settings;

KeywordWrite StoreSetKeepingFilesAgreed(
    std::string_view settings_file, std::string_view keyword_file,
    KeywordSet set, const std::vector<std::string>& entry_lines,
    ReplacementFaults* faults = nullptr);

// The entry lines of entries 1 to count that the keyword file holds, in
// file order (the file read once).
std::vector<std::string> ReadListedSet(std::string_view keyword_file,
                                       KeywordSet set, int count);

// Entry n when the list shows it (1 to the count, held by the file).
std::optional<std::string> ListedEntry(Settings& settings, KeywordSet set,
                                       int n);

// The outcome of one change to a set.
struct SetEdit {
  KeywordWrite written;
  int count = 0;   // entries stored
  int placed = 0;  // number of the added or changed entry (1-based); 0
                   // after a removal
};

// Adds the entry line at its sorted place (the set must hold fewer than
// kMaxSetEntries), replaces entry n (which must be listed), or removes
// entry n; then stores the whole set and brings the record's count up to
// date. nullopt when entry n is not listed (or the set is full), with
// nothing written.
std::optional<SetEdit> AddSetEntry(Settings& settings, KeywordSet set,
                                   const std::string& line);
std::optional<SetEdit> ChangeSetEntry(Settings& settings, KeywordSet set, int n,
                                      const std::string& line);
std::optional<SetEdit> RemoveSetEntry(Settings& settings, KeywordSet set,
                                      int n);

}  // namespace zv
