/*
 * Computes moments of Q = P(u) + G(u) L by expanding its n-th power term by term and integrating
 * each product u^e L^m numerically. The terms are split into those with the factor L and those
 * without; for each way of sharing n between the two groups, the exponents inside each group run
 * over all weak compositions. Each combination gives a multinomial weight, a product of
 * coefficients and a power of u, and the weighted integrals add up to the raw moment. Central
 * moments are then assembled from raw moments by the binomial formula.
 */
#include "kelvomod/distributions/metalog/RawMoments.h"

#include <algorithm>
#include <cmath>

#include "kelvomod/numeric/solvers/MetalogLeastSquares.h"
#include "kelvomod/distributions/special/Factorials.h"
#include "kelvomod/numeric/solvers/GaussLegendre.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {
namespace {

// u^P L^m at y, with P and m carried as the two parameters.
double basisPowerIntegrand(double y, std::vector<double> parameters) {
  if (y == 0.0) return 0.0;
  if (y == 1.0) y = 0.99999;
  const auto P = static_cast<std::int32_t>(parameters[0]);
  const auto m = static_cast<std::int32_t>(parameters[1]);
  return powInt(y - 0.5, P) * powInt(metalogLogit(y), m);
}

// The term numbers j <= k of one group: j mod 4 in {0, 1} (powers of u) or in
// {2, 3} (powers of u times L).
std::vector<std::int32_t> metalogTermGroup(std::int32_t k, bool logit) {
  // For k = 5 the group without L is {1, 4, 5} and the one with L is {2, 3}.
  std::vector<std::int32_t> group;
  for (std::int32_t j = 1; j <= k; ++j)
    if (((j % 4 == 2) || (j % 4 == 3)) == logit) group.push_back(j);
  return group;
}

// Fills the map with (group[m], exponents[m]) and returns the product of
// a_j^e over it, the product of e! into divisor and the power of u into e.
double termGroupContribution(const std::vector<std::int32_t>& group,
                             const std::vector<std::int32_t>& exponents, const double* a,
                             TermExponentMap& map, double& divisor, std::int32_t& uPower) {
  // The map is reused between combinations, so the last one's entries must go first. In contrast,
  // divisor and uPower accumulate over the calls for both groups, and the caller has to start them
  // at 1 and 0.
  map.clear();
  for (std::size_t m = 0; m < group.size(); ++m) map.set(group[m], exponents[m]);
  double product = 1.0;
  for (std::size_t m = 0; m < group.size(); ++m) {
    std::int32_t e = 0;
    map.find(group[m], e);
    divisor *= factorial(e);
    product *= powInt(a[group[m] - 1], e);
    // Term j carries u^((j - 1) / 2) in integer division. Terms 1 and 4 with exponents 1 and 2
    // give a_1 a_4^2, a divisor of 2 and the power u^2.
    uPower += (group[m] - 1) / 2 * e;
  }
  return product;
}

}  // namespace

void TermExponentMap::clear() {
  keys_.clear();
  values_.clear();
}

std::int32_t TermExponentMap::size() const { return static_cast<std::int32_t>(keys_.size()); }

// keys_ and values_ run in parallel: position i of one belongs to position i of the other, so they
// must grow together.
void TermExponentMap::set(std::int32_t key, std::int32_t value) {
  const auto found = std::find(keys_.begin(), keys_.end(), key);
  if (found != keys_.end()) {
    values_[static_cast<std::size_t>(found - keys_.begin())] = value;
    return;
  }
  keys_.push_back(key);
  values_.push_back(value);
}

bool TermExponentMap::valueAt(std::int32_t position, std::int32_t& out) const {
  if (position < 0 || position >= size()) return false;
  out = values_[static_cast<std::size_t>(position)];
  return true;
}

bool TermExponentMap::find(std::int32_t key, std::int32_t& out) const {
  const auto found = std::find(keys_.begin(), keys_.end(), key);
  if (found == keys_.end()) return false;
  out = values_[static_cast<std::size_t>(found - keys_.begin())];
  return true;
}

CompositionList weakCompositions(std::int32_t value, std::size_t count) {
  CompositionList list;
  // No parts means no composition, even for value 0. A moment with an empty group would thus sum
  // to 0, which k >= 2 prevents.
  if (value < 0 || count == 0) return list;
  if (count == 1) {
    list.push_back({value});
    return list;
  }
  // Fixes the first part and recurses on the rest: value 2 in two parts gives (0, 2), (1, 1), (2,
  // 0).
  for (std::int32_t i = 0; i <= value; ++i)
    for (const auto& rest : weakCompositions(value - i, count - 1)) {
      std::vector<std::int32_t> composition{i};
      composition.insert(composition.end(), rest.begin(), rest.end());
      list.push_back(std::move(composition));
    }
  return list;
}

double basisIntegralNumeric(std::int32_t P, std::int32_t m) {
  // Replacing y by 1 - y flips the sign of both u and L, so with P + m odd the two halves of the
  // integral cancel.
  if (P % 2 != m % 2) return 0.0;
  return integrateGaussLegendre200({static_cast<double>(P), static_cast<double>(m)},
                                   basisPowerIntegrand, 0.0, 1.0);
}

double metalogRawMoment(std::int32_t n, std::int32_t k, const double* a) {
  if (a == nullptr || n < 0) return kNaN;
  const std::vector<std::int32_t> powers = metalogTermGroup(k, false);
  const std::vector<std::int32_t> logits = metalogTermGroup(k, true);
  TermExponentMap powerMap;
  TermExponentMap logitMap;
  const double nFactorial = factorial(n);
  double total = 0.0;
  // i is the total exponent of the terms without L, which leaves n - i as the power of L. For n =
  // 2 and k = 2 the weights are a_2^2 on L^2, 2 a_1 a_2 on L (integral 0) and a_1^2 on 1.
  for (std::int32_t i = 0; i <= n; ++i) {
    const CompositionList A = weakCompositions(i, powers.size());
    const CompositionList B = weakCompositions(n - i, logits.size());
    for (const auto& alpha : A)
      for (const auto& beta : B) {
        double divisor = 1.0;
        std::int32_t e = 0;
        const double cp = termGroupContribution(powers, alpha, a, powerMap, divisor, e);
        const double cg = termGroupContribution(logits, beta, a, logitMap, divisor, e);
        const double w = ((nFactorial / divisor) * cp) * cg;
        total += w * basisIntegralNumeric(e, n - i);
      }
  }
  return total;
}

double metalogCentralMoment(std::int32_t n, std::int32_t k, const double* a) {
  if (n < 0) return kNaN;
  const double mu = metalogRawMoment(1, k, a);
  if (n == 0) return 1.0;
  if (n == 1) return 0.0;
  double sum = 0.0;
  for (std::int32_t i = 0; i <= n; ++i) {
    double binomial = 0.0;
    binomialCoefficient(n, i, binomial);
    // Here i = 0 stands for E[X^0] = 1 and saves an expansion. For n = 2 the sum is mu^2 - 2 mu^2
    // + E[X^2].
    const double raw = i == 0 ? 1.0 : metalogRawMoment(i, k, a);
    sum += (binomial * raw) * powInt(-mu, n - i);
  }
  return sum;
}

}  // namespace kelvo
