#include "cli/archive_options.h"

#include <optional>

#include "cli/cli_commands.h"
#include "cli/start_directory.h"
#include "cli/terminal_ui.h"
#include "foundation/core/clock.h"
#include "foundation/core/sjis_utf8.h"
#include "settings/core/settings.h"

namespace zv::cli {

void PrintArchiveUsage(const ArchiveUsage& usage, std::FILE* to) {
  std::fputs(usage.head, to);
  std::fputs(kArchiveOptionsUsage, to);
  std::fputs(usage.tail, to);
}

int ArchiveUsageError(const ArchiveUsage& usage, const std::string& what) {
  std::fprintf(stderr, "zorvik-cli %s: %s\n\n", usage.command, what.c_str());
  PrintArchiveUsage(usage, stderr);
  return 2;
}

int AfterOutput(const ArchiveUsage& usage, int status, int failure) {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "zorvik-cli %s: cannot write the standard output\n",
                 usage.command);
    return failure;
  }
  return status;
}

namespace {

OptionTaken TakeOption(const Args& args, std::size_t* i, ArchiveQuery* query,
                       std::string* error) {
  std::string arg = args[*i];
  std::optional<std::string> value = TakeAttachedValue(&arg);
  if (arg != "--file" && arg != "--kind" && arg != "--from" && arg != "--to")
    return OptionTaken::kNo;
  if (!value) {
    if (*i + 1 >= args.size()) {
      *error = arg + " needs a value";
      return OptionTaken::kBad;
    }
    value = args[++*i];
  }
  if (arg == "--file") {
    if (value->empty()) {
      *error = "--file needs a path";
      return OptionTaken::kBad;
    }
    query->files.push_back(*value);
  } else if (arg == "--kind") {
    query->kind.reset();
    for (KeywordSet set :
         {KeywordSet::kMail, KeywordSet::kBoard, KeywordSet::kOther})
      if (*value == SetWord(set)) query->kind = set;
    if (!query->kind) {
      *error = "--kind is mail, board or other, not '" + *value + "'";
      return OptionTaken::kBad;
    }
  } else {
    const auto month = ParseYymm(*value);
    if (!month) {
      *error = arg + " takes YYMM (month 01 to 12), not '" + *value + "'";
      return OptionTaken::kBad;
    }
    (arg == "--from" ? query->from : query->to) = month;
  }
  return OptionTaken::kYes;
}

}  // namespace

OptionTaken TakeArchiveOption(const ArchiveUsage& usage, const Args& args,
                              std::size_t* i, ArchiveQuery* query) {
  std::string error;
  const OptionTaken taken = TakeOption(args, i, query, &error);
  if (taken == OptionTaken::kBad) ArchiveUsageError(usage, error);
  return taken;
}

Settings* LoadArchiveSettings(const ArchiveUsage& usage) {
  const auto start = CheckStartDirectory(usage.command);
  if (!start) return nullptr;
  const SystemClock clock;
  Settings& settings = AppSettings();
  // They only read, as the browsing commands do: a directory with no
  // settings gets none written, only the defaults in memory.
  if (LoadSettingsIn(settings, clock, *start, FirstRunValues::kInMemory) ==
      LoadStatus::kFirstRunInMemory)
    std::fprintf(
        stderr, "zorvik-cli %s: no settings in %s: nothing is set up here\n",
        usage.command,
        ReplaceControlCharacters(settings.settings_file, KeptControls::kNone)
            .c_str());
  return &settings;
}

}  // namespace zv::cli
