/*
 * Picks a class for each row from its class shares and a threshold on one chosen class.
 * predictionsBySuccessRule gathers a row's shares in the order of classes, and classBySuccessRule
 * turns them into an index into that same list, so both must run in the same order. The two
 * checked functions hand their argument back when it passes, so a setter can test and store in one
 * expression.
 */
#include "platform/vexarosdk/SuccessRule.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/ModelData.h"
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
  // The threshold comes before the comparison of shares: with shares 0.3, 0.5, 0.2 and the first
  // class as success, a probability of 0.25 gives the first class, while 0.4 gives the second.
  if (shares[successIndex] >= successProbability) return successIndex;
  // Starting at the first other class and replacing it only on a strictly larger share keeps the
  // earliest on ties.
  std::size_t best = successIndex == 0 ? 1 : 0;
  for (std::size_t c = 0; c < shares.size(); ++c) {
    if (c != successIndex && shares[c] > shares[best]) best = c;
  }
  return best;
}

double checkedSuccessProbability(double probability) {
  // Negating the range test also rejects NaN, for which both comparisons are false.
  if (!(probability > 0.0 && probability < 1.0))
    throwBadModelInput("The success probability must lie in (0, 1).");
  return probability;
}

// The result refers to the className passed in, not to the entry in classes, so it lives only as
// long as that argument.
const WString& checkedSuccessClass(const StringVector& classes, const WString& className) {
  if (std::find(classes.begin(), classes.end(), className) == classes.end()) {
    throwBadModelInput("The model knows no class " + quoted(className) + ".");
  }
  return className;
}

DataFrame predictionsBySuccessRule(const DataFrame& shares, const StringVector& classes,
                                   const WString& successClass, double successProbability) {
  StringVector labels;
  for (std::size_t row = 0; row < shares.getNumRows(); ++row) {
    std::vector<double> rowShares;
    for (std::size_t c = 0; c < classes.size(); ++c) rowShares.push_back(shares(row, c).toDouble());
    labels.push_back(
        classes[classBySuccessRule(rowShares, classes, successClass, successProbability)]);
  }
  return textColumnFrame(L"predictions", std::move(labels));
}

DataFrame priorFrame(const StringVector& classes, const std::vector<double>& priors) {
  DataFrame frame;
  if (classes.empty()) return frame;
  frame.append(DataFrameColumn(L"class", classes));
  frame.append(DataFrameColumn(L"prior", Vector(priors)));
  return frame;
}

}  // namespace Vexaro
