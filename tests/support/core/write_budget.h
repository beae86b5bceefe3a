// A disk that takes a number of bytes from all the writers it is passed
// to together and refuses every write that would go beyond them. A
// write that does not fit leaves nothing of itself, or, with a last
// act given, hands the bytes that fit to the file and calls it (a test
// kills its child process there, mid-write).
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/core/write_faults.h"

namespace zv::test {

class WriteBudget final : public WriteFaults {
 public:
  explicit WriteBudget(std::uint64_t bytes, void (*at_spent)() = nullptr)
      : left_(bytes), at_spent_(at_spent) {}

  bool Take(std::size_t n, std::size_t* kept) override {
    if (n <= left_) {
      left_ -= n;
      return true;
    }
    *kept = at_spent_ ? static_cast<std::size_t>(left_) : 0;
    return false;
  }
  void Refused() override {
    if (at_spent_) at_spent_();
  }

 private:
  std::uint64_t left_;
  void (*at_spent_)();
};

}  // namespace zv::test
