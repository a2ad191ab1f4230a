#pragma once

#include "platform/brennix/solvers/ProgramData.h"

#include <vector>

namespace Corvane {

// The decision variables of a problem.
class CVariable {
 public:
  explicit CVariable(const ProgramData& data) : data_(data) {}

  // The values of the last run, one per variable in their order; NaN before a
  // run.
  std::vector<double> get_FinalValue() const;

 private:
  const ProgramData& data_;
};

}  // namespace Corvane
