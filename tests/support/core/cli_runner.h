// Runs the built zorvik-cli as a user would: in a start-up directory of the
// test's own, standard input from a file (never a terminal), and collects
// its exit status and both output streams.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "support/core/sjis_fixture.h"
#include "support/core/temp_dir.h"

namespace zv::test {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

// `out` names where standard output goes; empty: a file of its own,
// whose bytes the result holds. `cwd` is the start-up directory,
// `program` a zorvik-cli (the built one, or a copy of it).
inline CliResult RunProgramInDirectory(const std::string& program,
                                       const std::string& cwd,
                                       const std::string& args,
                                       const std::string& input,
                                       const std::string& out) {
  TempDir io;
  io.Write("in", input);
  const std::string out_path = out.empty() ? io.File("out") : out;
  const std::string command = "cd '" + cwd + "' && '" + program + "' " + args +
                              " <'" + io.File("in") + "' >'" + out_path +
                              "' 2>'" + io.File("err") + "'";
  const int raw = std::system(command.c_str());
  CliResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (out.empty()) r.out = io.Read("out");
  r.err = io.Read("err");
  return r;
}

inline CliResult RunCliInDirectory(const std::string& cwd,
                                   const std::string& args,
                                   const std::string& input,
                                   const std::string& out) {
  return RunProgramInDirectory(ZORVIK_CLI_PATH, cwd, args, input, out);
}

inline CliResult RunCliWithOutput(const TempDir& dir, const std::string& args,
                                  const std::string& input,
                                  const std::string& out) {
  return RunCliInDirectory(dir.path(), args, input, out);
}

inline CliResult RunCli(const TempDir& dir, const std::string& args,
                        const std::string& input = "") {
  return RunCliWithOutput(dir, args, input, "");
}

// Standard output to a disk that takes nothing.
inline CliResult RunCliToFullDisk(const TempDir& dir, const std::string& args) {
  return RunCliWithOutput(dir, args, "", "/dev/full");
}

}  // namespace zv::test
