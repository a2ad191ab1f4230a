#include "platform/vexarosdk/SuccessRule.h"

#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>

namespace Vexaro {

std::size_t classBySuccessRule(const std::vector<double>& shares, const StringVector& classes,
                               const WString& successClass, double successProbability) {
  const auto success = std::find(classes.begin(), classes.end(), successClass);
  if (success == classes.end()) {
    return static_cast<std::size_t>(std::max_element(shares.begin(), shares.end()) -
                                    shares.begin());
  }
  const auto successIndex = static_cast<std::size_t>(success - classes.begin());
  if (shares[successIndex] >= successProbability) return successIndex;
  std::size_t best = successIndex == 0 ? 1 : 0;
  for (std::size_t c = 0; c < shares.size(); ++c) {
    if (c != successIndex && shares[c] > shares[best]) best = c;
  }
  return best;
}

double checkedSuccessProbability(double probability) {
  if (!(probability > 0.0 && probability < 1.0))
    throwBadModelInput("The success probability must lie in (0, 1).");
  return probability;
}

}  // namespace Vexaro
