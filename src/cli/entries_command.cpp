// zorvik-cli entries: the keyword entries as the message lists show them,
// and add, set and remove, the keyword dialogs' work from the command
// line with their checks and their one store of the whole set (keyword
// file and count together, in the list's byte order).
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/entry_operands.h"
#include "cli/scan_lines.h"
#include "cli/sjis_text.h"
#include "cli/start_directory.h"
#include "dialogs/core/entry_checks.h"
#include "dialogs/core/entry_defaults.h"
#include "dialogs/core/keyword_list_model.h"
#include "dialogs/core/set_store.h"
#include "foundation/core/clock.h"
#include "settings/core/keyword_sets.h"
#include "settings/core/settings.h"
#include "viewing/core/browse.h"

namespace zv::cli {

namespace {

constexpr const char* kEntriesUsage =
    "usage: zorvik-cli entries [--raw]\n"
    "       zorvik-cli entries add board|other --title T --keyword K\n"
    "                          [--file TEMPLATE] [--mode ADD|NEW] [--no NO]\n"
    "       zorvik-cli entries set mail [--title T] [--keyword K]\n"
    "                          [--file TEMPLATE] [--mode ADD|NEW]\n"
    "       zorvik-cli entries set board|other N [same options]\n"
    "       zorvik-cli entries remove KIND N\n"
    "\n"
    "Without an action, prints the keyword entries as the message lists\n"
    "show them, one per line: kind word, TAB, number \":\", TAB, title.\n"
    "Output is UTF-8, control characters of the texts shown as U+FFFD.\n"
    "  --raw  print the Shift-JIS bytes unchanged\n"
    "\n"
    "add, set and remove change ZVWORD.INI and the count in ZVFILE.INI of\n"
    "the workspace in the current directory, as the keyword dialogs do:\n"
    "the whole set is stored again in the byte order of its lines, so\n"
    "entries are numbered by their place. Texts are given in UTF-8 and\n"
    "stored in Shift-JIS; the file template stays a file name.\n"
    "  --title T      the title in the message lists\n"
    "  --keyword K    the text searched for in the capture log\n"
    "  --file NAME    the accumulation file template (default MSG0yymm.ADD,\n"
    "                 OTH0yymm.ADD; yy, mm replaced by the date)\n"
    "  --mode M       ADD: append to it; NEW: write it anew every run\n"
    "  --no NO        the No. that orders the list (default 0000)\n"
    "set keeps the fields not given. One line on standard output, TAB-\n"
    "separated: the action, the kind, the entry's number and its title\n"
    "(for remove: the number removed and the entries left).\n"
    "\n"
    "Exit status: 0 done; 1 no such entry, the set is full, no workspace\n"
    "here, a file could not be written, the current directory cannot be\n"
    "read or the output cannot be written; 2 bad usage, or a value that\n"
    "cannot be stored (a character Shift-JIS lacks, an empty field, a\n"
    "comma, a \"/\" in the file name).\n";

// What one add, set or remove command line gave. A field left nullopt was not given, which is not
// the same as one given empty: set keeps the old value for the first and puts the empty text in
// its place for the second.
struct EditOptions {
  std::string action;                 // add, set, remove
  std::vector<std::string> operands;  // KIND [N]
  // Given fields, UTF-8 (the file template in file-system bytes).
  std::optional<std::string> no, title, keyword, file, mode;
  bool help = false;
};

constexpr CommandHelp kHelp{"entries", kEntriesUsage};

int UsageError(const std::string& what) {
  return CommandUsageError(kHelp, what);
}

// 0, or 1 after a line on standard error when the output did not get
// through (a full disk, a closed pipe).
int OutputDone() { return AfterCommandOutput("entries", kExitDone); }

// Gives the same status as UsageError but leaves out the help text, for a command line that is
// well formed and only holds a value that cannot be stored.
int ValueError(const std::string& what) {
  std::fprintf(stderr, "zorvik-cli entries: %s\n", what.c_str());
  return kExitUsage;
}

// Fills options from the option table (remove takes none); 0, or the
// exit status of a usage error.
int ParseOptions(const Args& args, EditOptions* options) {
  // Needs at least one argument; RunEntriesCommand comes here only when the first one is add, set
  // or remove.
  options->action = args[0];
  std::vector<CommandOption> table;
  // For remove the table stays empty, so the parser refuses every option but the help ones as an
  // unknown argument.
  if (options->action != "remove") {
    const std::pair<const char*, std::optional<std::string>*> fields[] = {
        {"--no", &options->no},
        {"--title", &options->title},
        {"--keyword", &options->keyword},
        {"--file", &options->file},
        {"--mode", &options->mode}};
    // The lambda copies the pointer, which leads into *options and so outlives the loop. An option
    // given twice overwrites its field, and the last value counts.
    for (const auto& [name, field] : fields)
      table.push_back({name, true, [field](const std::string& value) {
                         *field = value;
                         return std::string();
                       }});
  }
  // The action word is left out, so operands[0] is KIND and operands[1], where there is one, is N.
  auto line = ParseCommandLine(kHelp, table, Args(args.begin() + 1, args.end()),
                               {.takes_operands = true});
  if (!line) return kExitUsage;
  options->help = line->help;
  options->operands = std::move(line->operands);
  return 0;
}

// "U+00E9" for a UTF-8 character.
std::string CodePoint(const std::string& utf8) {
  if (utf8.empty()) return "";
  // Reads bytes as unsigned, since a plain char of 0x80 or above may be negative and would spoil
  // the shifts below.
  const auto b = [&](std::size_t i) {
    return static_cast<unsigned char>(utf8[i]);
  };
  // A single byte stands for itself. In longer sequences the marker bits of the first byte are
  // masked off and each following byte adds six bits: C3 A9 gives 0x03 << 6 | 0x29 = 0xE9, printed
  // as "U+00E9".
  unsigned long cp = b(0);
  if (utf8.size() == 2) cp = (cp & 0x1F) << 6 | (b(1) & 0x3F);
  if (utf8.size() == 3)
    cp = (cp & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
  if (utf8.size() == 4)
    cp = (cp & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 |
         (b(3) & 0x3F);
  char text[16];
  std::snprintf(text, sizeof text, "U+%04lX", cp);
  return text;
}

// A text field in Shift-JIS; nullopt after the message naming the first
// character Shift-JIS cannot write.
std::optional<std::string> SjisField(const char* option,
                                     const std::string& utf8) {
  UserTextSjis sjis = UserTextToSjis(utf8);
  if (!sjis.bytes) {
    // A lone byte of 0x80 or above is no whole UTF-8 character, so it has no code point to print
    // and is reported as "(no UTF-8)".
    const bool utf8_char =
        sjis.unencodable.size() > 1 ||
        static_cast<unsigned char>(sjis.unencodable[0]) < 0x80;
    std::fprintf(
        stderr,
        "zorvik-cli entries: %s holds '%s'%s, which Shift-JIS cannot "
        "write\n",
        option,
        ReplaceControlCharacters(sjis.unencodable, KeptControls::kNone).c_str(),
        utf8_char ? (" (" + CodePoint(sjis.unencodable) + ")").c_str()
                  : " (no UTF-8)");
  }
  return sjis.bytes;
}

// The entry's fields: the ones given over `base` (the entry as it is,
// or the defaults), in entry-line order, the store mode last; nullopt
// (after the message) when one cannot be stored.
std::optional<std::vector<std::string>> FieldsOf(
    const EditOptions& options, KeywordSet set, std::vector<std::string> base) {
  const bool mail = set == KeywordSet::kMail;
  // A mail line has no No. field, so the option is refused rather than silently dropped.
  if (mail && options.no) {
    ValueError("the mail entry has no --no");
    return std::nullopt;
  }
  // Pads a line that held too few fields with empty ones, or cuts one that held too many, so that
  // the positions counted below exist.
  base.resize(SetFieldCount(set));
  // The position in the entry line. For mail the title is 0, the keyword 1, the file 2 and the
  // mode 3; for board and other the No. takes 0 and the rest move up by one, which puts the mode
  // at 4.
  std::size_t at = 0;
  struct Given {
    const char* option;
    const std::optional<std::string>* value;
    bool sjis;
  };
  std::vector<Given> given;
  if (!mail) given.push_back({"--no", &options.no, true});
  given.push_back({"--title", &options.title, true});
  given.push_back({"--keyword", &options.keyword, true});
  given.push_back({"--file", &options.file, false});
  for (const Given& g : given) {
    if (*g.value) {
      if (g.sjis) {
        auto bytes = SjisField(g.option, **g.value);
        if (!bytes) return std::nullopt;
        // base changes only after the conversion succeeded; a text that fails ends the whole edit,
        // with its message already printed.
        base[at] = std::move(*bytes);
      } else {
        base[at] = **g.value;  // a file name: file-system bytes
      }
    }
    // Moves on for a field not given too: base keeps its value there and the next field still
    // lands in its own place.
    ++at;
  }
  if (options.mode) {
    // The comparison is exact, so a lower-case "new" is refused.
    if (*options.mode != kStoreModeAdd && *options.mode != kStoreModeNew) {
      ValueError("--mode is ADD or NEW, not '" + *options.mode + "'");
      return std::nullopt;
    }
    base[at] = *options.mode;
  }
  // Anything but NEW stores as ADD, as the dialogs' radio buttons do.
  if (base[at] != kStoreModeNew) base[at] = std::string(kStoreModeAdd);
  return base;
}

// The checked entry line of fields (mode last); nullopt after the
// dialogs' input error.
std::optional<std::string> CheckedLine(std::vector<std::string> fields,
                                       KeywordSet set) {
  // Relies on FieldsOf leaving the mode last, so fields must not be empty. The mode is taken off
  // because both the check and the joining want it apart from the other fields.
  const std::string mode = fields.back();
  fields.pop_back();
  const EntryProblem problem =
      CheckEntryFields(fields, EntryStarField(set), mode);
  if (problem != EntryProblem::kNone) {
    std::fprintf(stderr, "zorvik-cli entries: 入力エラー: %s\n",
                 EntryProblemText(problem));
    return std::nullopt;
  }
  return JoinEntryLine(fields, mode);
}

// Reads the title back out of the finished entry line, so the output shows the text as it went
// into Shift-JIS and not as it was typed. The title comes first in a mail line and after the No.
// in the others.
std::string TitleShown(const std::string& line, KeywordSet set) {
  const std::vector<std::string> fields =
      SplitEntryLine(line, SetFieldCount(set));
  return SjisToTerminalText(fields[set == KeywordSet::kMail ? 0 : 1],
                            KeptControls::kNone);
}

// The common end of add, set and remove: turns the result of the store into a message or the
// output line, and into the exit status. An empty edit means a full set for add and a missing
// entry for the other two; an edit whose written is false names the file that failed.
int Written(const std::optional<SetEdit>& edit, const EditOptions& options,
            KeywordSet set, int n, const std::string& line) {
  if (!edit) {
    if (options.action == "add")
      std::fprintf(stderr, "zorvik-cli entries: %s\n", kSetFullError);
    else
      std::fprintf(stderr, "zorvik-cli entries: there is no %s entry %d\n",
                   options.operands[0].c_str(), n);
    return kExitFailed;
  }
  if (!edit->written) {
    std::fprintf(
        stderr, "zorvik-cli entries: 設定エラー: %s %s\n",
        "設定ファイルに書き込めません",
        ReplaceControlCharacters(edit->written.failed_file, KeptControls::kNone)
            .c_str());
    return kExitFailed;
  }
  // Adding a board entry that sorts into third place prints "add", "board", "3" and the title.
  // Removing entry 2 of 5 prints "remove", "board", "2" and "4". For set the number is the new
  // place, which can differ from the N given, as a changed line may sort elsewhere.
  std::string out = options.action + "\t" + std::string(SetWord(set)) + "\t";
  if (options.action == "remove")
    out += std::to_string(n) + "\t" + std::to_string(edit->count);
  else
    out += std::to_string(edit->placed) + "\t" + TitleShown(line, set);
  PrintLine(out);
  return OutputDone();
}

int ListEntries(const Args& args) {
  bool raw = false;
  const CommandOption table[] = {{"--raw", false, [&raw](const std::string&) {
                                    raw = true;
                                    return std::string();
                                  }}};
  const auto line = ParseCommandLine(kHelp, table, args);
  if (!line) return kExitUsage;
  if (line->help) return PrintCommandHelp(kHelp);
  const auto start = CheckStartDirectory("entries");
  if (!start) return kExitFailed;
  const SystemClock clock;
  Settings settings;  // this command's own record, no program-wide one
  // A first run is only worth a notice here: the list is still printed, from the values in memory,
  // and the status stays 0. EditEntries stops at the same result.
  if (LoadSettingsIn(settings, clock, *start, FirstRunValues::kInMemory) ==
      LoadStatus::kFirstRunInMemory)
    std::fprintf(
        stderr,
        "zorvik-cli entries: no settings in %s: nothing is set up here\n",
        ReplaceControlCharacters(settings.settings_file, KeptControls::kNone)
            .c_str());
  for (std::string line : BuildMessageListLines(settings)) {
    if (!raw) {
      // A title may carry a line end: the list box does not show it.
      std::erase(line, '\n');
      line = SjisToTerminalText(line);
    }
    line += '\n';
    // Written by length, so a null byte in a raw title does not cut the line short. The result is
    // not looked at here because a failed write sets the stream's error flag, which OutputDone
    // reads.
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  return OutputDone();
}

// Works in a fixed order: the command line is checked in full before the settings are read, then
// the given fields are laid over a base, the resulting line is checked, and the store comes last.
// An error at any earlier step therefore leaves the stored set as it was.
int EditEntries(const Args& args) {
  EditOptions options;
  if (const int bad = ParseOptions(args, &options)) return bad;
  if (options.help) return PrintCommandHelp(kHelp);
  if (options.operands.empty()) return UsageError("give KIND");
  const auto set = KindOf(options.operands[0]);
  const std::string& action = options.action;
  if (!set)
    return UsageError("KIND is mail, board or other, not '" +
                      options.operands[0] + "'");
  // Adding is refused for mail since its set has the single entry that "set mail" replaces.
  if (action == "add" && *set == KeywordSet::kMail)
    return UsageError(
        "the mail set holds one entry: change it with 'entries set mail'");
  // add KIND; set mail; set KIND N; remove KIND N.
  const bool numbered =
      action == "remove" || (action == "set" && *set != KeywordSet::kMail);
  // "remove mail 1" takes two operands, as remove always wants N, while "set mail" and "add board"
  // take one.
  const std::size_t operands = numbered ? 2 : 1;
  if (options.operands.size() != operands)
    return UsageError(numbered ? "give KIND and N" : "give KIND alone");
  // Mail means entry 1 without being told. For add, n stays 0 and is never shown: Written prints
  // the place the new entry got.
  int n = *set == KeywordSet::kMail ? 1 : 0;
  if (numbered) {
    const auto number = EntryNumberOf(options.operands[1]);
    if (!number)
      return UsageError("N is an entry number of 1 to 999, not '" +
                        options.operands[1] + "'");
    n = *number;
  }
  // Only these two are required, because the other fields can come from the defaults.
  if (action == "add" && (!options.title || !options.keyword))
    return UsageError("add needs --title and --keyword");

  const auto start = CheckStartDirectory("entries");
  if (!start) return kExitFailed;
  const SystemClock clock;
  Settings settings;  // this command's own record, no program-wide one
  if (LoadSettingsIn(settings, clock, *start, FirstRunValues::kInMemory) ==
      LoadStatus::kFirstRunInMemory) {
    std::fprintf(
        stderr,
        "zorvik-cli entries: no settings in %s: make the workspace "
        "with 'zorvik-cli init' first\n",
        ReplaceControlCharacters(settings.settings_file, KeptControls::kNone)
            .c_str());
    return kExitFailed;
  }

  // The empty line does no harm, as Written reads the line only to show a title and remove shows
  // none.
  if (action == "remove")
    return Written(RemoveSetEntry(settings, *set, n), options, *set, n, "");

  // The starting point for add, and for "set mail" when no mail entry is listed.
  std::vector<std::string> base = DefaultEntryFields(*set);
  if (action == "set") {
    const auto line = ListedEntry(settings, *set, n);
    if (line) {
      // Splitting the stored line gives set its old values, in Shift-JIS already, so fields not
      // given go back without another conversion.
      base = SplitEntryLine(*line, SetFieldCount(*set));
    } else if (*set != KeywordSet::kMail) {
      // Only board and other stop at a missing entry; mail goes on with the defaults and so
      // creates its entry.
      std::fprintf(stderr, "zorvik-cli entries: there is no %s entry %d\n",
                   options.operands[0].c_str(), n);
      return kExitFailed;
    }
  }
  auto fields = FieldsOf(options, *set, std::move(base));
  if (!fields) return kExitUsage;
  const auto line = CheckedLine(std::move(*fields), *set);
  if (!line) return kExitUsage;
  if (action == "add")
    return Written(AddSetEntry(settings, *set, *line), options, *set, n, *line);
  if (*set == KeywordSet::kMail) {
    // The one mail entry is stored whole, whatever the file held.
    SetEdit edit;
    edit.written = StoreSetKeepingFilesAgreed(settings.settings_file,
                                              settings.keyword_file,
                                              KeywordSet::kMail, {*line});
    // This path bypasses the calls that report a count and a place, so both are filled in by hand:
    // one entry, in first place.
    edit.count = 1;
    edit.placed = 1;
    // The record in memory follows only a store that succeeded, so it does not claim an entry the
    // files lack.
    if (edit.written) settings.mail_count = "1";
    return Written(edit, options, *set, n, *line);
  }
  return Written(ChangeSetEntry(settings, *set, n, *line), options, *set, n,
                 *line);
}

}  // namespace

// Anything but the three exact action words goes to the list, which takes no operands: "entries
// mail" ends as an unknown argument.
int RunEntriesCommand(const Args& args) {
  if (!args.empty() &&
      (args[0] == "add" || args[0] == "set" || args[0] == "remove"))
    return EditEntries(args);
  return ListEntries(args);
}

}  // namespace zv::cli
