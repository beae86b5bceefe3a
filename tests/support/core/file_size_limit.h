// A disk that refuses writes past a size, for as long as the object
// lives: the process's file-size limit, with SIGXFSZ ignored as the
// programs ignore it, so a write beyond it fails (EFBIG) like one on a
// full disk.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace zv::test {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    set_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    set_ = set_ && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    if (set_) ::setrlimit(RLIMIT_FSIZE, &old_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool set() const { return set_; }

 private:
  rlimit old_{};
  bool set_ = false;
};

}  // namespace zv::test
