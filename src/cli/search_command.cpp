// zorvik-cli search: the stored messages that hold every word, found on
// the characters of the Shift-JIS text (never a trail byte and the next
// lead byte), with full- and half-width forms and letter case folded.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/archive_options.h"
#include "cli/cli_commands.h"
#include "cli/terminal_ui.h"
#include "foundation/core/sjis_utf8.h"
#include "search/core/search_run.h"
#include "settings/core/settings.h"

namespace zv::cli {

namespace {

constexpr const char* kSearchUsageHead =
    "usage: zorvik-cli search [--exact] [--raw] [--jobs N] [--file PATH]\n"
    "                         [--kind KIND] [--from YYMM] [--to YYMM] WORD...\n"
    "\n"
    "Lists the stored messages of the keyword entries' accumulation files\n"
    "(every month present) that hold every WORD. Words match on whole\n"
    "characters, with full- and half-width forms and letter case folded\n"
    "(Ａ = A = a, ｶﾅ = カナ).\n"
    "\n"
    "  --exact       match the bytes of each word, nothing folded\n"
    "  --raw         print the Shift-JIS bytes unchanged\n"
    "  --jobs N      search N parts of the files at once (default: one per\n"
    "                processor, at most 8); the output stays in file order\n";

constexpr const char* kSearchUsageTail =
    "\n"
    "One line per message on standard output, TAB-separated:\n"
    "  file  header-date  number  title  first-line-with-a-word\n"
    "(the words marked in colour when the output is a terminal).\n"
    "\n"
    "Exit status, as grep's: 0 some message matched; 1 none; 2 bad usage,\n"
    "a file that could not be read, output that could not be written, or a\n"
    "current directory that cannot be the workspace.\n";

constexpr CommandHelp kUsage{"search", kSearchUsageHead, kArchiveOptionsUsage,
                             kSearchUsageTail};

struct SearchOptions {
  ArchiveQuery query;
  bool exact = false;
  bool raw = false;
  int jobs = DefaultSearchJobs();
};

// A count of 1 to 1024, digits only.
std::optional<int> ParseJobs(std::string_view text) {
  int n = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < 1 ||
      n > 1024 || text.starts_with('+'))
    return std::nullopt;
  return n;
}

// The option table; nullopt after a usage error.
std::optional<ParsedCommandLine> ParseOptions(const Args& args,
                                              SearchOptions* options) {
  std::vector<CommandOption> table = {
      {"--exact", false,
       [options](const std::string&) {
         options->exact = true;
         return std::string();
       }},
      {"--raw", false,
       [options](const std::string&) {
         options->raw = true;
         return std::string();
       }},
      {"--jobs", true,
       [options](const std::string& value) {
         const auto jobs = ParseJobs(value);
         if (!jobs)
           return "--jobs takes a count from 1 to 1024, not '" + value + "'";
         options->jobs = *jobs;
         return std::string();
       }},
  };
  AppendArchiveOptions(&options->query, &table);
  return ParseCommandLine(
      kUsage, table, args,
      {.takes_operands = true,
       .double_dash = true,
       .unknown_hint = " (give '--' before a WORD that begins with '-')"});
}

// Appends a Shift-JIS field as UTF-8 with control characters replaced,
// or its bytes with --raw; its TABs and line ends as blanks, so that it
// stays one field of one line (neither byte is ever part of a
// double-byte character).
void AppendField(std::string_view sjis, bool raw, std::string* out) {
  if (!raw) {
    AppendTerminalText(sjis, KeptControls::kLineBreaksAsBlanks, out);
    return;
  }
  const std::size_t at = out->size();
  out->append(sjis);
  std::replace_if(
      out->begin() + static_cast<std::ptrdiff_t>(at), out->end(),
      [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
}

// Appends the output line of a result: file-system bytes for the path,
// then the Shift-JIS fields, the words of the last one in colour.
void AppendResultLine(const SearchResult& r, bool raw, bool colour,
                      std::string* out) {
  // The path, converted once for all results of its file.
  thread_local std::string path, path_text;
  if (path != r.file.path || path_text.empty()) {
    path = r.file.path;
    path_text =
        ReplaceControlCharacters(path, KeptControls::kLineBreaksAsBlanks);
  }
  out->append(path_text);
  for (const std::string* field : {&r.header_date, &r.token, &r.title}) {
    *out += '\t';
    AppendField(*field, raw, out);
  }
  *out += '\t';
  const std::string_view line = r.line;
  if (!colour) {
    AppendField(line, raw, out);
    *out += '\n';
    return;
  }
  std::size_t at = 0;
  for (const MatchRange& m : r.matches) {
    AppendField(line.substr(at, m.begin - at), raw, out);
    *out += "\033[01;31m";
    AppendField(line.substr(m.begin, m.end - m.begin), raw, out);
    *out += "\033[m";
    at = m.end;
  }
  AppendField(line.substr(at), raw, out);
  *out += '\n';
}

}  // namespace

int RunSearchCommand(const Args& args) {
  SearchOptions options;
  const auto line = ParseOptions(args, &options);
  if (!line) return kExitUsage;
  if (line->help) return PrintCommandHelp(kUsage);
  const std::vector<std::string>& words_given = line->operands;
  if (words_given.empty())
    return CommandUsageError(kUsage, "give at least one WORD");
  if (words_given.size() > 64)
    return CommandUsageError(kUsage, "give at most 64 WORDs");
  std::string error;
  const auto words = WordMatcher::Make(words_given, options.exact, &error);
  if (!words) return CommandUsageError(kUsage, error);

  TerminalUi ui(false, ProcessStreams());
  const bool colour = ::isatty(STDOUT_FILENO) == 1;
  Settings settings;  // this command's own record, no program-wide one
  if (!LoadArchiveSettings(kUsage.command, &settings)) return kExitTrouble;
  SearchOutput output;
  output.format = [&](const SearchResult& r, std::string* out) {
    AppendResultLine(r, options.raw, colour, out);
  };
  output.write = [&ui](std::string_view text) {
    ui.EndProgress();
    std::fwrite(text.data(), 1, text.size(), stdout);
  };
  const SearchReport report = RunSearch(
      settings, options.query, *words, output, options.jobs,
      [&ui](std::uint64_t done, std::uint64_t total) {
        ui.ShowProgress(
            "search", total == 0 ? 100 : static_cast<int>(done * 100 / total));
      });
  ui.EndProgress();
  if (report.no_files) ui.ShowMessage(NoSearchFilesBox());
  for (const MessageBoxRequest& box : report.errors) ui.ShowMessage(box);
  // Lines that did not reach the caller are trouble, never "no match".
  if (!report.errors.empty())
    return AfterCommandOutput(kUsage.command, kExitTrouble, kExitTrouble);
  return AfterCommandOutput(kUsage.command,
                            report.matches > 0 ? kExitDone : kExitNoMatch,
                            kExitTrouble);
}

}  // namespace zv::cli
