// zorvik-cli init: makes a folder a workspace, the way in for a new user
// with a folder of old logs.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/command_line.h"
#include "cli/scan_lines.h"
#include "cli/sjis_text.h"
#include "dialogs/core/new_workspace.h"
#include "settings/core/settings.h"

namespace zv::cli {

namespace {

// Makes a folder a workspace and prints the command that imports its logs. ParseOptions fills a
// NewWorkspace request with absolute directories, RunInitCommand adds the workspace folder itself,
// and MakeWorkspace does the work on disk. Its status then decides between an error on standard
// error and the lines of what was made. A current directory that cannot be read is only noted
// while parsing, and must be checked before the request is used.
constexpr const char* kInitUsage =
    "usage: zorvik-cli init [--logs DIR] [--archive DIR] [--work DIR]\n"
    "                       [--after keep|rename|delete] [DIR]\n"
    "\n"
    "Makes DIR (default: the current directory) a workspace: ZVFILE.INI\n"
    "with the directories below (stored absolute, made where missing) and\n"
    "ZVWORD.INI with the mail entry (受信メール, 発信者：, MAILyymm.ADD,\n"
    "ADD). A folder that holds ZVFILE.INI or ZVWORD.INI already is left\n"
    "as it is.\n"
    "\n"
    "  --logs DIR     where the capture logs are (default: DIR)\n"
    "  --archive DIR  where the accumulation files go (default: DIR/archive)\n"
    "  --work DIR     where the index files go (default: DIR/work)\n"
    "  --after H      what an extract does with its log afterwards: keep\n"
    "                 it (the default), rename it to its backup name, or\n"
    "                 delete it\n"
    "\n"
    "One line per thing made on standard output, TAB-separated:\n"
    "  made  path\n"
    "and last the command to run next:\n"
    "  next  command\n"
    "\n"
    "Exit status: 0 made; 1 DIR is a workspace already, a folder or file\n"
    "could not be made (its path and the reason on standard error), or\n"
    "the output cannot be written; 2 bad usage.\n";

struct InitOptions {
  NewWorkspace request;
  std::optional<std::string> dir;
  bool unreadable = false;  // a relative path, and no current directory
};

constexpr CommandHelp kHelp{"init", kInitUsage};

// An argument's directory as the settings hold it: absolute, from the
// current directory, without "." and ".." steps or a trailing "/";
// nullopt when it is relative and the current directory cannot be read.
std::optional<std::string> Absolute(const std::string& dir) {
  // With /home/u current, "../logs/" becomes "/home/u/../logs/" and then "/home/logs/" before
  // AsStartDirectory. The normalising works on the text alone, so the folder need not exist yet.
  // If the current directory cannot be read, the path arrives here still relative.
  return AsStartDirectory(std::filesystem::path(FromCurrentDirectory(dir))
                              .lexically_normal()
                              .string());
}

int CurrentDirectoryUnreadable() {
  std::fputs("zorvik-cli init: the current directory cannot be read\n", stderr);
  return kExitFailed;
}

// The option table, and DIR checked; nullopt after a usage error.
std::optional<ParsedCommandLine> ParseOptions(const Args& args,
                                              InitOptions* options) {
  std::vector<CommandOption> table = {
      {"--after", true, [options](const std::string& value) {
         if (value.empty()) return std::string("--after needs a value");
         if (value == "keep")
           options->request.after_run = std::string(kAfterRunKeep);
         else if (value == "rename")
           options->request.after_run = std::string(kAfterRunRename);
         else if (value == "delete")
           options->request.after_run = std::string(kAfterRunDelete);
         else
           return "--after is keep, rename or delete, not '" + value + "'";
         return std::string();
       }}};
  // Pointers to members let one callback body serve the three directory options.
  const std::pair<const char*, std::string NewWorkspace::*> dirs[] = {
      {"--logs", &NewWorkspace::log_dir},
      {"--archive", &NewWorkspace::accumulation_dir},
      {"--work", &NewWorkspace::work_dir}};
  for (const auto& [name, field] : dirs) {
    table.push_back(
        {name, true, [options, name, field](const std::string& value) {
           if (value.empty()) return std::string(name) + " needs a value";
           const auto absolute = Absolute(value);
           // The argument itself is not at fault, so this is no usage error. The flag sticks: a
           // later absolute path does not clear it. The empty string stored below is never used,
           // since RunInitCommand returns on the flag first.
           options->unreadable |= !absolute;
           options->request.*field = absolute.value_or("");
           return std::string();
         }});
  }
  auto line = ParseCommandLine(kHelp, table, args, {.takes_operands = true});
  if (!line || line->help) return line;
  if (line->operands.size() > 1) {
    CommandUsageError(kHelp, "give one DIR");
    return std::nullopt;
  }
  if (!line->operands.empty()) {
    // An empty DIR would otherwise resolve to the current directory, so an unset variable in a
    // script would make the wrong folder a workspace.
    if (line->operands[0].empty()) {
      CommandUsageError(kHelp, "DIR is empty");
      return std::nullopt;
    }
    options->dir = line->operands[0];
  }
  return line;
}

// A path as one field of a line.
std::string Shown(const std::string& path) {
  // The root without its trailing "/" is an empty string, which would leave the field blank.
  return ReplaceControlCharacters(path.empty() ? "/" : path,
                                  KeptControls::kNone);
}

// A path quoted for a POSIX shell.
std::string Quoted(const std::string& path) {
  // Inside single quotes only the quote itself is special, so each one closes the string, adds an
  // escaped quote and reopens it: it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : path)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

int RunInitCommand(const Args& args) {
  InitOptions options;
  const auto line = ParseOptions(args, &options);
  if (!line) return kExitUsage;
  if (line->help) return PrintCommandHelp(kHelp);
  // Without a DIR, "." resolves to the current directory.
  const auto dir = Absolute(options.dir.value_or("."));
  if (!dir || options.unreadable) return CurrentDirectoryUnreadable();
  options.request.dir = *dir;
  const MadeWorkspace made = MakeWorkspace(options.request);
  if (made.status == MakeStatus::kWorkspaceThere) {
    std::fprintf(stderr,
                 "zorvik-cli init: %s is a workspace already (%s is there); "
                 "nothing was changed\n",
                 Shown(options.request.dir).c_str(), Shown(made.error).c_str());
    return kExitFailed;
  }
  // Printed before the failure test, so that folders made before something failed are still
  // listed.
  for (const std::string& dir : made.made_dirs)
    PrintLine("made\t" + Shown(dir));
  if (made.status == MakeStatus::kFailed) {
    std::fprintf(stderr, "zorvik-cli init: cannot make %s\n",
                 Shown(made.error).c_str());
    return kExitFailed;
  }
  PrintLine("made\t" + Shown(made.settings_file));
  PrintLine("made\t" + Shown(made.keyword_file));
  // The command changes directory first because import takes the current directory as its
  // workspace.
  PrintLine("next\tcd " + Quoted(Shown(options.request.dir)) +
            " && zorvik-cli import " + Quoted(Shown(made.log_dir)));
  return AfterCommandOutput("init", kExitDone);
}

}  // namespace zv::cli
