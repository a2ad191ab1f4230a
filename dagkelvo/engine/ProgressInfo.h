#pragma once
// Progress of the optimization that is running now, as the progress
// evaluator copies it from the engine statistics.

#include "platform/pellum/StringExportable.h"

#include <cstdint>
#include <limits>

namespace DAG::Kelvo {

struct ProgressInfo : public virtual Vexaro::StringExportable {
  std::int32_t elapsedMilliseconds = 0;
  std::int32_t iterations = 0;
  std::int32_t subProblems = 0;
  std::int32_t localSolutions = 0;
  double objective = 0.0;
  // NaN until an integer-gap statistic arrives.
  double integerGap = std::numeric_limits<double>::quiet_NaN();

  Vexaro::WString toString() const override;
};

}  // namespace DAG::Kelvo
