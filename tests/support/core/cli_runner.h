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

}  // namespace zv::test
