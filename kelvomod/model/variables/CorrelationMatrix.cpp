/*
 * Sizes the 1-based tables of a correlation matrix and collects its owner's members without
 * duplicates.
 */
#include "kelvomod/model/variables/CorrelationMatrix.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace kelvo {

CorrelationMatrix::CorrelationMatrix(std::int32_t n) {
  if (n <= 1) return;
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  if (size > coefficients.max_size() / size) return;
  try {
    coefficients.assign(size, std::vector<double>(size, 0.0));
    variableAt.assign(size, 0);
    positionFlags.assign(size, 1);
    positionVariables.resize(size);
  } catch (const std::bad_alloc&) {
    // Drops the tables allocated before the failure, so that none stays filled while memberCount
    // is 0.
    coefficients = {};
    variableAt = {};
    positionFlags = {};
    positionVariables = {};
    return;
  }
  memberCount = n;
}

void CorrelationMatrix::addMember(std::int32_t variable, double coefficient) {
  // A repeated variable keeps its first coefficient, and both lists stay parallel.
  if (std::find(memberVariables.begin(), memberVariables.end(), variable) != memberVariables.end())
    return;
  memberVariables.push_back(variable);
  memberCoefficients.push_back(coefficient);
}

}  // namespace kelvo
