/*
 * Serves discrete distributions defined by a list of values, with or without weights. The list is
 * kept twice: as given, for reading the parameters back, and sorted with its probabilities, for
 * everything computed from it. Setting parameters fills the given arrays, sorts them, refreshes
 * the support and normalises the weights, in that order. Running sums over the sorted entries then
 * serve both the draws and the weighted inverse. The arrays count from 1, while the caller's
 * arrays count from 0.
 */
#include "kelvomod/distributions/families/ValueList.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace kelvo {
namespace {

// The first entry of the sorted range [begin, end) above target, the entry
// std::upper_bound finds, by halving with a conditional move instead of a
// branch: random draw targets would mispredict a branching search at every
// level of a long list.
std::vector<double>::const_iterator upperBoundByHalving(std::vector<double>::const_iterator begin,
                                                        std::vector<double>::const_iterator end,
                                                        double target) {
  auto n = end - begin;
  if (n == 0) return end;
  auto base = begin;
  // The entry sought stays between base and base + n throughout. For 1, 2, 3 and target 1.5, base
  // stays on the first entry until n is 1, and the last line then steps to the second.
  while (n > 1) {
    const auto half = n / 2;
    base = !(target < base[half]) ? base + half : base;
    n -= half;
  }
  return base + !(target < *base);
}

}  // namespace

void ValueList::setup(CDist& dist, DistKind kind, bool continuous, std::int32_t n,
                      const double* givenValues, const double* givenWeights) {
  // The list must exist before the fields below are set, since count_ and the support come from
  // it.
  assign(n, givenValues, givenWeights);
  dist.kind = kind;
  dist.isContinuous = continuous;
  dist.isDataDefined = true;
  dist.domainLower = -kInf;
  dist.domainUpper = kInf;
  dist.paramCount = count_ * paramsPerValue();
  dist.minParamCount = paramsPerValue();
  setSupport(dist);
  if (weighted_) normalise();
}

void ValueList::setSupport(CDist& dist) const {
  dist.supportLower = trialMin(nullptr, count_, sortedValues_.get(), false);
  dist.supportUpper = trialMax(nullptr, count_, sortedValues_.get(), false);
}

bool ValueList::valid(const CDist& dist) const {
  if (!(count_ > 0 && sortedValues_ && sortOk_ && dist.paramCount == count_ * paramsPerValue() &&
        dist.paramCount >= dist.minParamCount))
    return false;
  if (!weighted_) return true;
  // A positive total can hide a negative weight, so the probabilities are also tested one by one
  // below.
  if (!(sortedProbs_ && std::isfinite(totalWeight_) && totalWeight_ > 0.0)) return false;
  for (std::int32_t i = 1; i <= count_; ++i)
    if (!(sortedProbs_[i] >= 0.0)) return false;
  return true;
}

std::int32_t ValueList::setParamCount(CDist& dist, std::int32_t k) {
  if (k < dist.minParamCount) return dist.minParamCount;
  if (k == dist.paramCount) return dist.paramCount;
  // A count that is not a whole number of values is rounded down: with two parameters per value, k
  // = 7 gives 3 values and a count of 6. The new list holds zeros and counts as unsorted, so valid
  // fails until setParams fills it.
  const std::int32_t n = k / paramsPerValue();
  if (!reallocate(n)) return dist.paramCount;
  dist.paramCount = n * paramsPerValue();
  return dist.paramCount;
}

void ValueList::getParams(const CDist& dist, double* dst) const {
  if (!dst || dist.paramCount != count_ * paramsPerValue()) return;
  writeParams(dst);
}

void ValueList::setParams(CDist& dist, const double* src) {
  if (!src || dist.paramCount < dist.minParamCount) return;
  // The distribution's count may have moved away from the list's size, so the list is brought into
  // line before src is read by that size.
  if (dist.paramCount > 0 && dist.paramCount != count_ * paramsPerValue()) {
    const std::int32_t n = dist.paramCount / paramsPerValue();
    if (!reallocate(n)) return;
    dist.paramCount = n * paramsPerValue();
  }
  readParams(src);
  setSupport(dist);
  if (weighted_) normalise();
}

// All the new arrays are obtained before any member changes, so a failure leaves the old list
// whole.
bool ValueList::reallocate(std::int32_t n) {
  if (n < 0) return false;
  ZeroedDoubles sorted = zeroedEntries(n);
  ZeroedDoubles given = zeroedEntries(n);
  ZeroedDoubles probs = weighted_ ? zeroedEntries(n) : nullptr;
  ZeroedDoubles givenWeights = weighted_ ? zeroedEntries(n) : nullptr;
  if (!sorted || !given || (weighted_ && (!probs || !givenWeights))) return false;
  count_ = n;
  sortedValues_ = std::move(sorted);
  values_ = std::move(given);
  sortedProbs_ = std::move(probs);
  weights_ = std::move(givenWeights);
  totalWeight_ = 0.0;
  sortOk_ = false;
  return true;
}

void ValueList::assign(std::int32_t n, const double* givenValues, const double* givenWeights) {
  // This is decided before n is replaced, so that a count of zero or less selects the default list
  // even when an array was passed.
  const bool given = n > 0 && givenValues;
  if (n <= 0) n = 4;
  if (!reallocate(n)) throw std::bad_alloc();
  for (std::int32_t i = 1; i <= n; ++i) {
    values_[i] = given ? givenValues[i - 1] : i;
    // Values given without weights get the default ones: 1, 2, 2, 3 for four entries.
    if (weighted_) weights_[i] = given && givenWeights ? givenWeights[i - 1] : i / 2 + 1;
  }
  sort(given);
}

void ValueList::readParams(const double* src) {
  for (std::int32_t i = 1; i <= count_; ++i) {
    values_[i] = src[i - 1];
    // The weights follow all the values in src, which must therefore hold 2 * count_ numbers when
    // weighted.
    if (weighted_) weights_[i] = src[count_ + i - 1];
  }
  sort(true);
}

void ValueList::writeParams(double* dst) const {
  for (std::int32_t i = 1; i <= count_; ++i) {
    dst[i - 1] = values_[i];
    if (weighted_) dst[count_ + i - 1] = weights_[i];
  }
}

void ValueList::sort(bool given) {
  std::vector<std::int32_t> index;
  // The default values 1, 2, 3 and so on are already ascending, so they count as sorted without a
  // sort.
  sortOk_ = !given;
  if (given) {
    index.resize(static_cast<std::size_t>(count_) + 1);
    sortOk_ = quickSortIndex(count_, values_.get(), index.data()) == 1;
  }
  // Without a sort the copies keep the given order.
  for (std::int32_t i = 1; i <= count_; ++i) {
    // The index leads from a sorted position to the given one, so each weight moves together with
    // its value.
    const std::int32_t from = sortOk_ && given ? index[static_cast<std::size_t>(i)] : i;
    sortedValues_[i] = values_[from];
    if (weighted_) sortedProbs_[i] = weights_[from];
  }
  keepRunningSums();
}

// Element 0 stays 0, so the mass before entry i is running_[i - 1]. The weighted list passes
// through here twice, first with raw weights from sort and then with probabilities from normalise.
void ValueList::keepRunningSums() {
  running_.assign(static_cast<std::size_t>(count_) + 1, 0.0);
  double sum = 0.0;
  nonNegative_ = true;
  for (std::int32_t i = 1; weighted_ && i <= count_; ++i)
    if (!(sortedProbs_[i] >= 0.0)) nonNegative_ = false;
  // In the units of the draws: the probabilities, or one per value.
  for (std::int32_t i = 1; i <= count_; ++i)
    running_[static_cast<std::size_t>(i)] = sum += weighted_ ? sortedProbs_[i] : 1.0;
}

// Weights 1, 2, 2, 3 become 0.125, 0.25, 0.25, 0.375, with running sums 0.125, 0.375, 0.625, 1.
// Only the sorted copy is scaled, so getParams still returns the weights as given.
void ValueList::normalise() {
  totalWeight_ = 0.0;
  for (std::int32_t i = 1; i <= count_; ++i) totalWeight_ += sortedProbs_[i];
  for (std::int32_t i = 1; i <= count_; ++i) sortedProbs_[i] /= totalWeight_;
  keepRunningSums();
}

// The loop does not stop at the first match, because a value listed more than once has the
// probability of all its entries.
double ValueList::pdf(double x) const {
  double p = 0.0;
  for (std::int32_t i = 1; i <= count_; ++i)
    if (sortedValues_[i] == x) p += probability(i);
  return p;
}

double ValueList::cdf(double x) const {
  double p = 0.0;
  for (std::int32_t i = 1; i <= count_; ++i)
    if (sortedValues_[i] <= x) p += probability(i);
  return p;
}

double ValueList::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0) || count_ <= 0) return kNaN;
  if (!weighted_) {
    // The least k whose cumulative count k / n reaches p.
    const double n = count_;
    // Rounding in n * p can land one step off, which the two loops below correct. For n = 100 and
    // p = 0.07 the product comes out just above 7 and rounds up to 8, and the first loop takes k
    // back to 7.
    double k = std::clamp(std::ceil(n * p), 1.0, n);
    while (k > 1.0 && (k - 1.0) / n >= p) k -= 1.0;
    while (k < n && k / n < p) k += 1.0;
    return sortedValues_[static_cast<std::int32_t>(k)];
  }
  const auto first = running_.begin() + 1;
  // The search finds the first running sum that reaches p. Rounding can leave the last sum just
  // below 1, so a p that none reaches takes the last value.
  const auto reached = std::lower_bound(first, running_.end(), p);
  return sortedValues_[reached == running_.end() ? count_ : 1 + (reached - first)];
}

double ValueList::draw(CVariateGenerator& generator, double lower, double upper, double shift,
                       double u, bool boundShift) const {
  const double* probs = weighted_ ? sortedProbs_.get() : nullptr;
  // The searches below need ascending values, so an unsorted list goes to the generator's own
  // discrete draw instead.
  if (!sortOk_ || count_ <= 0)
    return generator.drawDiscrete(count_, sortedValues_.get(), probs, nullptr, lower, upper,
                                  shift, u, boundShift);
  // The checks of the walk: no negative probability, a positive total.
  if (!nonNegative_) return kNaN;
  const double m = running_.back();
  if (!(m > 0.0 && std::isfinite(m))) return kNaN;
  double target = m * generator.uniformOrGiven(u);

  // Entries first..last (1-based, last exclusive) make the window.
  const DrawWindow window(lower, upper, shift, boundShift);
  const double* v = sortedValues_.get();
  std::int32_t first = 1;
  std::int32_t last = count_ + 1;
  // The window holds values from lower up to but not including upper. With values 1 to 4,
  // probabilities 0.125, 0.25, 0.25, 0.375 and bounds 2 and 4, first is 2, last is 4 and the mass
  // runs from 0.125 to 0.625. A target of 0.5 becomes 0.375, which selects the value 3.
  if (window.lowerInForce() || window.upperInForce()) {
    if (window.lowerInForce() && window.upperInForce() && window.upper() < window.lower())
      return kNaN;
    if (window.lowerInForce())
      first =
          static_cast<std::int32_t>(std::lower_bound(v + 1, v + count_ + 1, window.lower()) - v);
    if (window.upperInForce())
      last = static_cast<std::int32_t>(std::lower_bound(v + 1, v + count_ + 1, window.upper()) - v);
    const double fLo = first > count_ ? m : running_[static_cast<std::size_t>(first - 1)];
    const double fHi = running_[static_cast<std::size_t>(last - 1)];
    // A window without entries, or whose entries all have probability zero, has nothing to draw.
    if (!(fLo < fHi)) return kNaN;
    target = fLo + (fHi - fLo) * target / m;
  }
  const auto begin = running_.begin() + first;
  const auto end = running_.begin() + last;
  // The sum must lie strictly above the target, which passes over entries of probability zero, as
  // their sum equals the one before.
  auto hit = upperBoundByHalving(begin, end, target);
  // At the top of the window: the last entry with a probability.
  if (hit == end) hit = std::lower_bound(begin, end, running_[static_cast<std::size_t>(last - 1)]);
  return window.finish(v[first + (hit - begin)]);
}

// The weighted sum needs no division because the probabilities already add up to 1.
double ValueList::mean() const {
  double sum = 0.0;
  for (std::int32_t i = 1; i <= count_; ++i)
    sum += weighted_ ? sortedProbs_[i] * sortedValues_[i] : sortedValues_[i];
  return weighted_ ? sum : sum / count_;
}

// The unweighted form divides by n, not n - 1: for 1, 2, 3, 4 and k = 2 it gives 5 / 4 = 1.25.
double ValueList::centralMoment(int k) const {
  const double mu = mean();
  double sum = 0.0;
  for (std::int32_t i = 1; i <= count_; ++i) {
    const double term = std::pow(sortedValues_[i] - mu, k);
    sum += weighted_ ? sortedProbs_[i] * term : term;
  }
  return weighted_ ? sum : sum / count_;
}

// Sorting puts equal values side by side, so one pass can add up each run. For values 1, 2, 2, 4
// with probabilities 0.125, 0.25, 0.25, 0.375 the two entries of 2 total 0.5 and win over 4. On a
// tie the smaller value stays.
double ValueList::mode() const {
  double best = kNaN;
  double bestProbability = -kInf;
  for (std::int32_t i = 1; i <= count_;) {
    // A run of equal sorted values counts with its total probability.
    double p = 0.0;
    std::int32_t j = i;
    for (; j <= count_ && sortedValues_[j] == sortedValues_[i]; ++j) p += probability(j);
    if (j == i) p = probability(j++);  // a NaN value is a run of one
    if (p > bestProbability) {
      bestProbability = p;
      best = sortedValues_[i];
    }
    i = j;
  }
  return best;
}

// Maps p in [0, 1] to a position from 1 to n: with n = 4, p = 0.5 gives 3. At p = 1 the product
// equals n, and the cap keeps the result at 4.
std::int32_t resamplePosition(std::int32_t n, double p) {
  std::int32_t k = static_cast<std::int32_t>(std::trunc(n * p));
  if (k >= n) k = n - 1;
  return k + 1;
}

}  // namespace kelvo
