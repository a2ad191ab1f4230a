#pragma once
// The list of values of the discrete list and sample-based classes: the
// values as given and in ascending order, and for a weighted list the
// weights as given and the probabilities in the order of the sorted values.
// Arrays hold entry i at element i (element 0 unused). An unweighted list
// gives each value the probability 1/n.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/ZeroedDoubles.h"

namespace kelvo {

class ValueList {
 public:
  explicit ValueList(bool weighted) : weighted_(weighted) {}

  // The custom set-up of the list classes: kind, continuity, data-defined,
  // the natural range (-inf, +inf), the parameter counts (n values, and n
  // weights when weighted; minimum one per argument group), the list (see
  // assign) and the support [smallest, largest]; weights normalised.
  void setup(CDist& dist, DistKind kind, bool continuous, std::int32_t n,
             const double* givenValues, const double* givenWeights);
  // n > 0, the arrays there, the sort succeeded and paramCount is one per
  // scalar parameter; weighted: a finite positive total weight and no
  // negative probability.
  bool valid(const CDist& dist) const;
  // Ignored below minParamCount or at the current count (minParamCount or
  // paramCount is returned); else the list is made ready for k scalar
  // parameters (an odd k of a weighted list rounded down), and the new
  // paramCount returned; a list that cannot be had changes nothing.
  std::int32_t setParamCount(CDist& dist, std::int32_t k);
  // Nothing unless paramCount is one per scalar parameter.
  void getParams(const CDist& dist, double* dst) const;
  // Nothing for a null source or a paramCount below minParamCount; a
  // paramCount that does not match the list first resizes it. Then reads,
  // sorts and sets the support (and normalises).
  void setParams(CDist& dist, const double* src);
  double variance() const { return centralMoment(2); }
  double skewness() const { return centralMoment(3) / std::pow(centralMoment(2), 1.5); }
  double kurtosis() const {
    const double m2 = centralMoment(2);
    return centralMoment(4) / (m2 * m2);
  }

  // The weighted list's probabilities divided by their total.
  void normalise();

  bool weighted() const { return weighted_; }
  std::int32_t count() const { return count_; }
  bool sortOk() const { return sortOk_; }
  double totalWeight() const { return totalWeight_; }
  const double* sortedValues() const { return sortedValues_.get(); }
  const double* values() const { return values_.get(); }
  const double* sortedProbs() const { return sortedProbs_.get(); }
  const double* weights() const { return weights_.get(); }
  // The probability of sorted entry i.
  double probability(std::int32_t i) const {
    return weighted_ ? sortedProbs_[i] : 1.0 / count_;
  }

  // The total probability of the entries equal to x (0 for none).
  double pdf(double x) const;
  // The total probability of the entries <= x.
  double cdf(double x) const;
  // The smallest value whose cumulative probability reaches p (the largest
  // when rounding keeps the total below p); NaN outside [0, 1].
  double inverseCdf(double p) const;
  // CVariateGenerator::drawDiscrete over the sorted values and their
  // probabilities, found by bisection of the kept running sums (the same
  // sums the walk adds up, so the same draws); a list whose sort failed is
  // walked.
  double draw(CVariateGenerator& generator, double lower, double upper, double shift, double u,
              bool boundShift) const;
  // sum q_i (v_i - mu)^k with the probabilities q_i (k = 1: mu itself).
  double mean() const;
  double centralMoment(int k) const;
  // The value of the largest total probability, the smallest on ties; NaN
  // when no probability is a number.
  double mode() const;

 private:
  // n values from the 0-based arrays; a length <= 0 or no values array
  // selects the default list (v_i = i, w_i = floor(i / 2) + 1), weights are
  // read only with values. Then sorts. Throws std::bad_alloc when the arrays
  // cannot be had.
  void assign(std::int32_t n, const double* givenValues, const double* givenWeights);
  // Fresh arrays of n + 1 elements (zeros), to be filled by readParams;
  // false, and nothing changed, when they cannot be had.
  bool reallocate(std::int32_t n);
  // values then (weighted) weights from src, as writeParams lays them out;
  // then sorts.
  void readParams(const double* src);
  void writeParams(double* dst) const;
  void sort(bool given);
  // running_[i]: the weights of sorted entries 1..i added in order, as the
  // draws add them (the probabilities, or 1 each for an unweighted list).
  void keepRunningSums();
  void setSupport(CDist& dist) const;
  std::int32_t paramsPerValue() const { return weighted_ ? 2 : 1; }

  bool weighted_;
  std::int32_t count_ = 0;
  ZeroedDoubles sortedValues_;
  ZeroedDoubles values_;
  ZeroedDoubles sortedProbs_;
  ZeroedDoubles weights_;
  double totalWeight_ = 0.0;
  bool sortOk_ = false;
  std::vector<double> running_;
  bool nonNegative_ = true;  // no probability is negative (or NaN)
};

// The 1-based position that the resample rule picks at p among n values:
// floor(n p) + 1, n at p = 1.
std::int32_t resamplePosition(std::int32_t n, double p);

}  // namespace kelvo
