// The disk as the text writers see it. The real disk needs none: a
// writer without WriteFaults writes what the file system takes. A test
// passes one in to refuse writes (a disk that fills up, a process that
// dies mid-write); the writers of one run share it, so that what it
// counts covers all their files.
#pragma once

#include <cstddef>

namespace zv {

class WriteFaults {
 public:
  virtual ~WriteFaults() = default;
  // True when the disk takes all n bytes of a write. False fails the
  // write; *kept is then how many of its first bytes still reach the
  // file (0: none).
  virtual bool Take(std::size_t n, std::size_t* kept) = 0;
  // After a refused write, once its kept bytes are in the file.
  virtual void Refused() {}
};

}  // namespace zv
