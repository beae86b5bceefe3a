// The archive program: export and search, the two commands that need the
// mail (GMime) and folding (ICU) libraries, in a program of their own, so
// that every other run of zorvik-cli loads neither. zorvik-cli starts it
// in its own place (execv, the same arguments): its standard streams, its
// terminal, its signals and its exit status are the command's own.
//
// It is found from zorvik-cli's own file only, never from PATH or the
// environment, since outside input must not choose what runs: first in
// the installed program folder (the relative path from the bin folder to
// it, fixed when the build was configured), then beside zorvik-cli (a
// build tree, moved or copied too). A file there is taken only when
// nobody else could have put it there: each folder on its path that is
// not zorvik-cli's own (or one above it) and the file itself belong to
// root, to the user or to zorvik-cli's owner, and are not writable by
// everyone.
#pragma once

#include <string>
#include <vector>

namespace zv::cli {

// The places of the archive program, in the order they are tried, for
// zorvik-cli at `own_file` (an absolute path without symbolic links).
std::vector<std::string> ArchiveProgramPaths(const std::string& own_file);

// Starts the archive program for argv (argv[1] the command) in this
// process's place. Returns only when it could not: after a line on
// standard error naming the places tried and what to do, with `failure`.
int StartArchiveProgram(char** argv, int failure);

}  // namespace zv::cli
