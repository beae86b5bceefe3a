// Runs the built zorvik-cli as a user would: in a start-up directory of the
// test's own, standard input from a file (never a terminal), and collects
// its exit status and both output streams.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/sjis_text.h"
#include "support/core/temp_dir.h"

namespace zv::test {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline CliResult RunCli(const TempDir& dir, const std::string& args,
                        const std::string& input = "") {
  TempDir io;
  io.Write("in", input);
  const std::string command = "cd '" + dir.path() + "' && '" + ZORVIK_CLI_PATH +
                              "' " + args + " <'" + io.File("in") + "' >'" +
                              io.File("out") + "' 2>'" + io.File("err") + "'";
  const int raw = std::system(command.c_str());
  CliResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = io.Read("out");
  r.err = io.Read("err");
  return r;
}

// Shift-JIS bytes of a UTF-8 fixture text.
inline std::string Sjis(std::string_view utf8) {
  return *cli::Utf8ToSjis(utf8);
}

// The text with every "\n" written as CR LF, as a DOS text file holds it.
inline std::string Dos(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace zv::test
