// The TAB lines zorvik-cli prints for the scans of extract and import,
// and the path rule of their arguments.
#pragma once

#include <string>
#include <string_view>

#include "extraction/core/extraction_run.h"
#include "settings/core/keyword_sets.h"

namespace zv::cli {

// "set TAB entry TAB title TAB stored TAB skipped TAB file", the title in
// UTF-8; "set TAB entry TAB absent" for an entry the keyword file does
// not hold.
std::string EntryFields(const EntryScan& scan);

// Writes one line (a "\n" is added) to standard output at once, so that
// a reader sees each scan as it ends.
void PrintLine(const std::string& line);

// A relative path is taken from the current directory, bytes unchanged.
std::string FromCurrentDirectory(const std::string& path);

}  // namespace zv::cli
