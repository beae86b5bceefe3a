/*
 * Turns the archive commands' options into an ArchiveQuery and loads the settings those commands
 * read. Each table entry carries a handler that checks one value and writes it into the query,
 * returning an empty string when it took the value and the usage message otherwise. The handlers
 * keep the query's pointer, so the query must outlive the table.
 */
#include "cli/archive_options.h"

#include <optional>

#include "cli/start_directory.h"
#include "cli/terminal_ui.h"
#include "foundation/core/clock.h"
#include "foundation/core/sjis_utf8.h"
#include "settings/core/settings.h"

namespace zv::cli {

void AppendArchiveOptions(ArchiveQuery* query,
                          std::vector<CommandOption>* table) {
  table->push_back({"--file", true, [query](const std::string& value) {
                      if (value.empty())
                        return std::string("--file needs a path");
                      query->files.push_back(value);
                      return std::string();
                    }});
  table->push_back(
      {"--kind", true, [query](const std::string& value) {
         // Cleared first, so the last --kind wins and an unknown word, matching no set, leaves it
         // empty for the test below.
         query->kind.reset();
         for (KeywordSet set :
              {KeywordSet::kMail, KeywordSet::kBoard, KeywordSet::kOther})
           if (value == SetWord(set)) query->kind = set;
         if (query->kind) return std::string();
         return "--kind is mail, board or other, not '" + value + "'";
       }});
  for (const char* name : {"--from", "--to"}) {
    // `name` is copied as a pointer to a string literal, which stays valid after the loop.
    table->push_back(
        {name, true, [query, name](const std::string& value) {
           // "2513" (month 13) is refused before the query is touched.
           const auto month = ParseYymm(value);
           if (!month)
             return std::string(name) + " takes YYMM (month 01 to 12), not '" +
                    value + "'";
           (std::string_view(name) == "--from" ? query->from : query->to) =
               month;
           return std::string();
         }});
  }
}

bool LoadArchiveSettings(const char* command, Settings* record) {
  const auto start = CheckStartDirectory(command);
  if (!start) return false;
  const SystemClock clock;
  Settings& settings = *record;
  // They only read, as the browsing commands do: a directory with no
  // settings gets none written, only the defaults in memory.
  if (LoadSettingsIn(settings, clock, *start, FirstRunValues::kInMemory) ==
      LoadStatus::kFirstRunInMemory)
    std::fprintf(
        stderr, "zorvik-cli %s: no settings in %s: nothing is set up here\n",
        command,
        ReplaceControlCharacters(settings.settings_file, KeptControls::kNone)
            .c_str());
  // Missing settings still count as success: the command goes on with the defaults.
  return true;
}

}  // namespace zv::cli
