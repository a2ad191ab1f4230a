#pragma once
// The result of a solver of the alternate-parameter entries, which fills
// the natural parameters of a family from the quantities that a call gives.
// Any status but solved makes the entry answer #VALUE!.

#include <cstdint>

namespace kelvo {

enum class AltSolverStatus : std::int32_t {
  solved = 0,
  pairsRejected = 1,       // checkPercentilePairs refused the percentile pairs
  notPositive = 2,         // a quantity that must be positive is zero or negative
  boundsContradicted = 3,  // given bounds contradict given values
  underdetermined = 4,     // the given quantities leave a natural parameter open
  unusableSolution = 5,    // solutionIsUsable refused a solved parameter
};

}  // namespace kelvo
