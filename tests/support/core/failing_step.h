// A disk that fails one step of the file replacements it is passed to:
// the step-th (counted from 0) after it was made, as a full disk would.
// Once that step has failed, nothing more fails.
#pragma once

#include "foundation/core/file_replacement.h"

namespace zv::test {

class FailingStep final : public ReplacementFaults {
 public:
  explicit FailingStep(int step) : steps_before_failure_(step) {}
  bool StepFails() override {
    if (steps_before_failure_ < 0) return false;
    return steps_before_failure_-- == 0;
  }

 private:
  int steps_before_failure_;
};

}  // namespace zv::test
