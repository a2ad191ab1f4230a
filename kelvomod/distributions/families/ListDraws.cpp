// Draws from lists of values, members of CVariateGenerator: weighted value
// lists, and the empirical and resample draws of sample values.

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/PlottingPositions.h"
#include "kelvomod/distributions/families/ValueList.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>
#include <vector>

namespace kelvo {

namespace {

// The walking order of a list draw: the given index, the given order when
// the values never decrease, else a sort of its own (false when it fails).
class ListOrder {
 public:
  ListOrder(std::int32_t n, const double* values, const std::int32_t* index) : index_(index) {
    if (index_) return;
    for (std::int32_t i = 2; i <= n; ++i)
      if (values[i] < values[i - 1]) {
        own_.resize(static_cast<std::size_t>(n) + 1);
        ok_ = quickSortIndex(n, values, own_.data()) == 1;
        index_ = own_.data();
        return;
      }
  }
  bool ok() const { return ok_; }
  // The position of the k-th entry in the order.
  std::int32_t operator[](std::int32_t k) const { return index_ ? index_[k] : k; }

 private:
  const std::int32_t* index_;
  std::vector<std::int32_t> own_;
  bool ok_ = true;
};

}  // namespace

double CVariateGenerator::drawDiscrete(std::int32_t n, const double* values,
                                       const double* weights, const std::int32_t* index,
                                       double lower, double upper, double shift, double u,
                                       bool boundShift) {
  if (!values || n <= 0) return kNaN;
  const ListOrder order(n, values, index);
  if (!order.ok()) return kNaN;
  const auto weight = [weights](std::int32_t j) { return weights ? weights[j] : 1.0; };
  double m = 0.0;
  for (std::int32_t j = 1; j <= n; ++j) {
    if (!(weight(j) >= 0.0)) return kNaN;
    m += weight(j);
  }
  if (!(m > 0.0 && std::isfinite(m))) return kNaN;
  double target = m * uniformOrGiven(u);

  // The window keeps the values v with lower <= v < upper: fLo is the weight
  // before the first value reaching lower (all of it when none does), fHi
  // the weight before the first value reaching upper.
  const DrawWindow window(lower, upper, shift, boundShift);
  double fLo = 0.0;
  double fHi = m;
  if (window.lowerInForce() || window.upperInForce()) {
    if (window.lowerInForce() && window.upperInForce() && window.upper() < window.lower())
      return kNaN;
    double before = 0.0;
    bool lowerReached = !window.lowerInForce();
    bool upperReached = !window.upperInForce();
    for (std::int32_t k = 1; k <= n; ++k) {
      const double v = values[order[k]];
      if (!lowerReached && v >= window.lower()) {
        lowerReached = true;
        fLo = before;
      }
      if (!upperReached && v >= window.upper()) {
        upperReached = true;
        fHi = before;
      }
      before += weight(order[k]);
    }
    if (!lowerReached) fLo = m;
    if (!(fLo < fHi)) return kNaN;
    target = fLo + (fHi - fLo) * target / m;
  }

  // The first value whose running weight exceeds the target; at the top of
  // the window (u = 1) the last value inside it.
  double running = 0.0;
  double last = kNaN;
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t j = order[k];
    const double before = running;
    running += weight(j);
    if (!(weight(j) > 0.0) || before < fLo) continue;
    if (before >= fHi) break;
    last = values[j];
    if (running > target) break;
  }
  return std::isnan(last) ? kNaN : window.finish(last);
}

double CVariateGenerator::sumDiscrete(std::int32_t n, const double* values,
                                      const double* weights, const std::int32_t* index,
                                      double lower, double upper, double shift,
                                      std::int32_t count, double deductible, double limit,
                                      bool boundShift) {
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawDiscrete(n, values, weights, index, lower, upper, shift, fresh, boundShift);
  });
}

double CVariateGenerator::drawEmpirical(std::int32_t n, const double* values, double u) {
  if (!values || n <= 0) return kNaN;
  return plottingPositionQuantile(n, values, uniformOrGiven(u));
}

double CVariateGenerator::drawResample(std::int32_t n, const double* values, double u) {
  if (!values || n <= 0) return kNaN;
  return values[resamplePosition(n, uniformOrGiven(u))];
}

namespace {

// The sum of draws of sample values: above the threshold with no limit one
// normal draw with the sample's mean and spread, else draw by draw.
template <typename Draw>
double sampleValueSum(CVariateGenerator& generator, std::int32_t n, const double* values,
                      double u, std::int32_t count, double deductible, double limit, Draw draw) {
  if (count <= 0) return 0.0;
  if (values && n > 0) {
    const double s = std::sqrt(trialVariance(nullptr, n, values, false));
    if (generator.approximatesSum(count, -kInf, kInf, limit, s))
      return generator.normalApproximation(count, trialMean(nullptr, n, values, false), s, 0.0,
                                           deductible, u);
  }
  return generator.sumOfDraws(count, deductible, limit, draw);
}

}  // namespace

double CVariateGenerator::sumEmpirical(std::int32_t n, const double* values, double u,
                                       std::int32_t count, double deductible, double limit) {
  return sampleValueSum(*this, n, values, u, count, deductible, limit,
                        [&](double fresh) { return drawEmpirical(n, values, fresh); });
}

double CVariateGenerator::sumResample(std::int32_t n, const double* values, double u,
                                      std::int32_t count, double deductible, double limit) {
  return sampleValueSum(*this, n, values, u, count, deductible, limit,
                        [&](double fresh) { return drawResample(n, values, fresh); });
}

}  // namespace kelvo
