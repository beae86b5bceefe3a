#include "cli/archive_program.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/terminal_ui.h"

namespace zv::cli {

namespace {

namespace fs = std::filesystem;

// An error beside the errno values: another user could have put the
// file, or a folder on its way, there.
constexpr int kNotTrusted = -1;

// The file this process runs, or "" with errno.
std::string OwnFile() {
  std::string buffer(1024, '\0');
  for (;;) {
    const ssize_t n =
        ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// `folder` is `dir` or a folder above it.
bool Holds(const fs::path& folder, const fs::path& dir) {
  auto f = folder.begin();
  for (auto d = dir.begin(); f != folder.end() && d != dir.end(); ++f, ++d) {
    if (*f != *d) return false;
  }
  return f == folder.end();
}

// 0 when nobody but root, the user or `owner` (zorvik-cli's) made `path`
// and each folder on its way below the folders of `own_dir`, and none of
// them is writable by everyone; else kNotTrusted or the errno of lstat.
int CheckPlace(const fs::path& path, const fs::path& own_dir, uid_t owner) {
  fs::path step;
  for (const fs::path& part : path) {
    step /= part;
    if (Holds(step, own_dir)) continue;
    struct stat st;
    if (::lstat(step.c_str(), &st) != 0) return errno;
    const bool known =
        st.st_uid == 0 || st.st_uid == ::geteuid() || st.st_uid == owner;
    // A symbolic link's own mode says nothing; its owner chose the target.
    const bool open = !S_ISLNK(st.st_mode) && (st.st_mode & S_IWOTH) != 0;
    if (!known || open) return kNotTrusted;
  }
  return 0;
}

std::string Reason(int error) {
  return error == kNotTrusted ? "another user could have put it there"
                              : std::strerror(error);
}

int CannotStart(const char* command, const std::string& text,
                const std::string& appended, int failure) {
  MessageBoxRequest box;
  box.caption = std::string("zorvik-cli ") + command;
  box.text = text;
  box.appended = appended;
  std::fputs((FormatBoxLine(box) + "\n").c_str(), stderr);
  std::fflush(stderr);
  return failure;
}

}  // namespace

std::vector<std::string> ArchiveProgramPaths(const std::string& own_file) {
  const fs::path dir = fs::path(own_file).parent_path();
  return {(dir / ZORVIK_ARCHIVE_PROGRAM_FROM_BINDIR / ZORVIK_ARCHIVE_PROGRAM)
              .lexically_normal()
              .string(),
          (dir / ZORVIK_ARCHIVE_PROGRAM).string()};
}

int StartArchiveProgram(char** argv, int failure) {
  const char* command = argv[1];
  const std::string own = OwnFile();
  if (own.empty()) {
    return CannotStart(command,
                       "cannot find its own program file, beside which the "
                       "program of export and search lies: ",
                       std::string("/proc/self/exe: ") + std::strerror(errno),
                       failure);
  }
  struct stat own_st;
  const uid_t owner = ::stat(own.c_str(), &own_st) == 0 ? own_st.st_uid : 0;
  const fs::path own_dir = fs::path(own).parent_path();
  std::string tried;
  for (const std::string& path : ArchiveProgramPaths(own)) {
    int error = CheckPlace(path, own_dir, owner);
    if (error == 0) {
      ::execv(path.c_str(), argv);
      error = errno;
    }
    tried += (tried.empty() ? "" : ", ") + path + " (" + Reason(error) + ")";
  }
  return CannotStart(command,
                     "the program of export and search, " ZORVIK_ARCHIVE_PROGRAM
                     ", cannot be started; tried ",
                     tried +
                         ". Reinstall ZORVIK: it is installed with "
                         "zorvik-cli.",
                     failure);
}

}  // namespace zv::cli
