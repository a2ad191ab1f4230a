/*
 * Manages the two trial matrices of one uncertain function; allocTrials makes or keeps them, and
 * when an allocation fails it frees both, so that neither stays without the other.
 */
#include "kelvomod/model/variables/UncertainFunction.h"

#include "kelvomod/numeric/linalg/DoubleMatrix.h"

#include <cstddef>
#include <limits>

namespace kelvo {

UncertainFunction::~UncertainFunction() { releaseTrials(); }

void UncertainFunction::releaseTrials() {
  freeDoubleMatrix(auxiliaryTrials);
  freeDoubleMatrix(trialValues);
}

bool UncertainFunction::allocTrials(std::int32_t trials) {
  if (trials < 0 || cellCount < 0) return false;
  const std::size_t rows = static_cast<std::size_t>(trials) + 1;
  const std::size_t columns = static_cast<std::size_t>(cellCount) + 1;
  // Dividing the limit avoids forming a product that could itself overflow; 1000 trials and 2
  // cells need 1001 * 3 = 3003 doubles per matrix.
  if (rows > std::numeric_limits<std::size_t>::max() / sizeof(double) / columns) {
    releaseTrials();
    return false;
  }
  const bool sameCount = trials == trialCount;
  if (!sameCount || !auxiliaryTrials) {
    freeDoubleMatrix(auxiliaryTrials);
    if (!allocDoubleMatrix(trials, cellCount, auxiliaryTrials)) {
      releaseTrials();
      return false;
    }
  }
  if (!sameCount || !trialValues) {
    freeDoubleMatrix(trialValues);
    if (!allocDoubleMatrix(trials, cellCount, trialValues)) {
      releaseTrials();
      return false;
    }
    // Runs only for a newly made matrix, so a repeated call with the same trial count keeps the
    // values already stored.
    for (std::int32_t i = 0; i <= trials; ++i)
      for (std::int32_t j = 0; j <= cellCount; ++j)
        trialValues[i][j] = std::numeric_limits<double>::quiet_NaN();
  }
  trialCount = trials;
  return true;
}

}  // namespace kelvo
