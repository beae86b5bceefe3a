// zorvik-cli titles and show: the title list
// and the message display of the desktop program, on the same core, in
// the current directory. They read only: no display file is written, no
// work file removed (a desktop program may be showing them) and no
// first-run settings written.
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cli/cli_clock.h"
#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/entry_operands.h"
#include "cli/sjis_text.h"
#include "cli/start_directory.h"
#include "foundation/core/clock.h"
#include "settings/core/settings.h"
#include "viewing/core/browse.h"
#include "viewing/core/display_file.h"

namespace zv::cli {

namespace {

constexpr const char* kTitlesUsage =
    "usage: zorvik-cli titles [--accumulated] [--base-date MM/DD/YY]\n"
    "                         [--now \"MM/DD/YY HH:MM:SS\"] [--raw] KIND N\n"
    "\n"
    "Prints the title-list label, then one line per stored message of\n"
    "entry N of KIND (mail, board or other): the messages extracted under\n"
    "today's date, or with --accumulated those of the base date's file.\n"
    "Output is UTF-8, control characters of the texts shown as U+FFFD.\n"
    "  --base-date D  the base date (default: today)\n"
    "  --now T        take T as the computer clock\n"
    "  --raw          print the Shift-JIS bytes unchanged\n"
    "Exit status: 0 listed (an accumulation file that is not there lists\n"
    "nothing); 1 the entry does not exist, the current directory cannot\n"
    "be read or the output cannot be written; 2 bad usage.\n";

constexpr const char* kShowUsage =
    "usage: zorvik-cli show [--accumulated] [--base-date MM/DD/YY]\n"
    "                       [--now \"MM/DD/YY HH:MM:SS\"] [--raw] KIND N KEY\n"
    "\n"
    "Prints the stored message(s) whose number is KEY (#123, or 123 for\n"
    "#123; the whole number: #12 does not show #123) from the title\n"
    "list's file of entry N of KIND, as the message display shows them,\n"
    "in UTF-8 with the control characters of the texts shown as U+FFFD.\n"
    "  --raw  print the display's Shift-JIS bytes with CR LF line ends\n"
    "Exit status: 0 shown; 1 the entry does not exist, no stored message\n"
    "has KEY, its file cannot be read, the current directory cannot be\n"
    "read or the output cannot be written; 2 bad usage.\n";

struct BrowseOptions {
  bool raw = false;
  bool accumulated = false;
  bool help = false;
  std::optional<FixedMoment> now;
  std::optional<std::string> base_date;
  std::vector<std::string> operands;
};

int UsageError(const char* command, const std::string& what,
               const char* usage) {
  return CommandUsageError(CommandHelp{command, usage}, what);
}

// Fills options from the option table; 0, or the exit status of a usage
// error.
int ParseOptions(const char* command, const char* usage, const Args& args,
                 BrowseOptions* options) {
  const auto flag = [](bool* to) {
    return [to](const std::string&) {
      *to = true;
      return std::string();
    };
  };
  const CommandOption table[] = {
      {"--raw", false, flag(&options->raw)},
      {"--accumulated", false, flag(&options->accumulated)},
      {"--now", true,
       [options](const std::string& value) {
         options->now = ParseNowOption(value);
         if (options->now) return std::string();
         return "--now takes \"MM/DD/YY HH:MM:SS\" of a day the month has, "
                "not '" +
                value + "'";
       }},
      {"--base-date", true,
       [options](const std::string& value) {
         // The same date rules as the date of --now.
         if (!ParseNowOption(value + " 00:00:00"))
           return "--base-date takes MM/DD/YY of a day the month has, not '" +
                  value + "'";
         options->base_date = value;
         return std::string();
       }},
  };
  auto line = ParseCommandLine(CommandHelp{command, usage}, table, args,
                               {.takes_operands = true});
  if (!line) return kExitUsage;
  options->help = line->help;
  options->operands = std::move(line->operands);
  return 0;
}

// Loads the settings of the current directory with the command's clock.
// A directory without settings is not made a workspace by a look at it:
// the first-run values are used, and nothing is written.
void LoadForBrowse(const char* command, const BrowseOptions& options,
                   const std::string& start, Settings* record) {
  std::unique_ptr<Clock> clock;
  if (options.now)
    clock = std::make_unique<FixedClock>(options.now->date, options.now->time);
  else
    clock = std::make_unique<SystemClock>();
  Settings& settings = *record;
  if (LoadSettingsIn(settings, *clock, start, FirstRunValues::kInMemory) ==
      LoadStatus::kFirstRunInMemory) {
    std::fprintf(
        stderr, "zorvik-cli %s: no settings in %s: nothing is set up here\n",
        command,
        ReplaceControlCharacters(settings.settings_file, KeptControls::kNone)
            .c_str());
  }
  if (options.base_date) settings.base_date = *options.base_date;
}

// List lines, gathered into large writes: each its bytes and a LF, or
// UTF-8 for the terminal. A number token may carry its line end; the
// terminal, like the list box, does not show it, so each title stays on
// one line.
class ListOutput {
 public:
  explicit ListOutput(bool raw) : raw_(raw) {}
  ~ListOutput() { Flush(); }
  ListOutput(const ListOutput&) = delete;
  ListOutput& operator=(const ListOutput&) = delete;

  void Line(std::string_view line) {
    if (raw_) {
      out_.append(line);
    } else {
      if (line.find('\n') != std::string_view::npos) {
        flat_.assign(line);
        std::erase(flat_, '\n');
        line = flat_;
      }
      // Field by field: a TAB is kept, and no control byte's fate hangs
      // on the byte after it but a CR's before a LF, which none holds.
      AppendTerminalFields(line, KeptControls::kTabAndLineEnds, &out_);
    }
    out_ += '\n';
    if (out_.size() >= kFlushAt) Flush();
  }
  void Flush() {
    std::fwrite(out_.data(), 1, out_.size(), stdout);
    out_.clear();
  }

 private:
  static constexpr std::size_t kFlushAt = 64 << 10;
  const bool raw_;
  std::string out_;
  std::string flat_;
};

// The title list of KIND N, or the exit status of an error.
// The chosen entry's list; with `take`, its lines go there as they are
// read (after `opened` had the list without them) and none is kept.
std::optional<TitleList> TitleListFor(
    const char* command, const char* usage, const BrowseOptions& options,
    int* exit_status, const TakeTitle& take = {},
    const std::function<void(const TitleList&)>& opened = {}) {
  const auto kind = KindOf(options.operands[0]);
  const auto n = EntryNumberOf(options.operands[1]);
  if (!kind) {
    *exit_status = UsageError(
        command,
        "KIND is mail, board or other, not '" + options.operands[0] + "'",
        usage);
    return std::nullopt;
  }
  if (!n) {
    *exit_status = UsageError(
        command,
        "N is an entry number of 1 to 999, not '" + options.operands[1] + "'",
        usage);
    return std::nullopt;
  }
  const auto start = CheckStartDirectory(command);
  if (!start) {
    *exit_status = kExitFailed;
    return std::nullopt;
  }
  Settings settings;  // this command's own record, no program-wide one
  LoadForBrowse(command, options, *start, &settings);
  const ListMode mode =
      options.accumulated ? ListMode::Accumulated : ListMode::Extracted;
  const std::string entry = EntryLineFor(settings, *kind, *n);
  std::optional<TitleList> list;
  if (!take) {
    list = BuildTitleList(settings, entry, mode);
  } else {
    StreamTitleList(
        settings, entry, mode,
        [&](const TitleList& found) {
          list = found;
          if (!found.entry_present) return false;
          opened(found);
          return true;
        },
        take);
  }
  if (!list || !list->entry_present) {
    std::fprintf(stderr, "zorvik-cli %s: there is no %s entry %d\n", command,
                 options.operands[0].c_str(), *n);
    *exit_status = kExitFailed;
    return std::nullopt;
  }
  return list;
}

// The exit status once the output is written: a pipe or file that did
// not take all of it (a full disk) is a failure, not a listing.
int Finished(const char* command) {
  return AfterCommandOutput(command, kExitDone);
}

}  // namespace

int RunTitlesCommand(const Args& args) {
  BrowseOptions options;
  if (const int bad = ParseOptions("titles", kTitlesUsage, args, &options))
    return bad;
  if (options.help)
    return PrintCommandHelp(CommandHelp{"titles", kTitlesUsage});
  if (options.operands.size() != 2)
    return UsageError("titles", "give KIND and N", kTitlesUsage);
  int status = kExitDone;
  // Each line is printed as it is read: a list of any length takes the
  // memory of one line (and of one write's worth of them).
  ListOutput out(options.raw);
  std::string line;
  const auto list = TitleListFor(
      "titles", kTitlesUsage, options, &status,
      [&](const TitleParts& title) {
        line.clear();
        AppendTitleListLine(title, &line);
        out.Line(line);
        return true;
      },
      [&](const TitleList& opened) { out.Line(opened.label); });
  out.Flush();
  if (!list) return status;
  return Finished("titles");
}

int RunShowCommand(const Args& args) {
  BrowseOptions options;
  if (const int bad = ParseOptions("show", kShowUsage, args, &options))
    return bad;
  if (options.help) return PrintCommandHelp(CommandHelp{"show", kShowUsage});
  if (options.operands.size() != 3)
    return UsageError("show", "give KIND, N and KEY", kShowUsage);
  std::string key = options.operands[2];
  if (key.empty()) return UsageError("show", "KEY is empty", kShowUsage);
  // An unquoted "#" starts a shell comment: 123 means #123.
  if (key[0] != '#') key.insert(0, 1, '#');
  int status = kExitDone;
  const auto list = TitleListFor("show", kShowUsage, options, &status);
  if (!list) return status;
  const auto bytes = CollectMessageDisplay(list->source, key);
  if (!bytes) {
    std::fprintf(
        stderr, "zorvik-cli show: cannot read %s\n",
        ReplaceControlCharacters(list->source, KeptControls::kNone).c_str());
    return kExitFailed;
  }
  // A key no stored message has is no success: the listing would be empty
  // and a script could not tell it from a message shown.
  if (bytes->empty()) {
    std::fprintf(
        stderr, "zorvik-cli show: no message %s in %s\n",
        ReplaceControlCharacters(key, KeptControls::kNone).c_str(),
        ReplaceControlCharacters(list->source, KeptControls::kNone).c_str());
    return kExitFailed;
  }
  if (options.raw) {
    std::fwrite(bytes->data(), 1, bytes->size(), stdout);
  } else {
    std::string text = SjisToTerminalText(*bytes);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
        out += text[i];
    std::fwrite(out.data(), 1, out.size(), stdout);
  }
  return Finished("show");
}

}  // namespace zv::cli
