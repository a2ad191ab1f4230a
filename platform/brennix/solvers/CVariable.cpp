/*
 * Returns the stored final values, or one NaN per variable when their number does not match the
 * variables.
 */
#include "platform/brennix/solvers/CVariable.h"

#include <cstddef>
#include <limits>

namespace Corvane {

std::vector<double> CVariable::get_FinalValue() const {
  if (data_.finalValues.size() == static_cast<std::size_t>(data_.variables))
    return data_.finalValues;
  return std::vector<double>(data_.variables, std::numeric_limits<double>::quiet_NaN());
}

}  // namespace Corvane
