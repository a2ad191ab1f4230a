/*
 * Computes descriptive statistics of number and text lists: sums, moments, order statistics,
 * ranks, modes, counts, entropies and extremes. The public functions are mostly thin wrappers that
 * unpack a list and hand it to a helper working on plain vectors, with integer lists widened to
 * double where the result is a double. Statistics that cannot be formed give NaN, while modes and
 * extremes of an empty list and two lists of unequal length throw. Helpers that need to reorder
 * values do so on a copy, so the caller's list keeps its order. The one object that outlives a
 * call is the constant list of percentile levels.
 */
#include "platform/pellum/UtilStatistics.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/NormalDistribution.h"
#include "platform/pellum/NumberWorkingCopy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace Vexaro::Util {
namespace {

// Also stands for "no number met yet" in runningExtreme.
constexpr double kNoStatistic = std::numeric_limits<double>::quiet_NaN();
using Numbers = std::vector<double>;

// Lossless, since a double holds every 32-bit integer exactly.
Numbers asNumbers(const IntVector& values) {
  return Numbers(values.items().begin(), values.items().end());
}

// Used where the result must be an element of the list or its position, since an integer, a text
// or an index has no NaN to return.
void requireValues(std::size_t count, const char* what) {
  if (count == 0)
    throw Exception(std::string("No values to take the ") + what + " of.", InvalidData);
}

// Must run before a loop that indexes both lists by the size of the first.
void requireSameLength(std::size_t left, std::size_t right) {
  if (left != right) {
    throw Exception(
        "Lists of " + std::to_string(left) + " and " + std::to_string(right) + " values.",
        InvalidData);
  }
}

double meanOf(const Numbers& v) {
  if (v.empty()) return kNoStatistic;
  // The start value 0.0 makes the accumulation run in double.
  return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// sum (v - m)^power over the values.
double centralSum(const Numbers& v, double m, int power) {
  double total = 0.0;
  for (double x : v) total += std::pow(x - m, power);
  return total;
}

// The divisor n - 1 needs at least two values. For 2, 4 and 6 the squared deviations add up to 8
// and the variance is 4.
double varianceOf(const Numbers& v) {
  if (v.size() < 2) return kNoStatistic;
  return centralSum(v, meanOf(v), 2) / static_cast<double>(v.size() - 1);
}

// sum d^power / (n s^power).
double standardizedMoment(const Numbers& v, int power) {
  if (v.size() < 2) return kNoStatistic;
  const double s = std::sqrt(varianceOf(v));
  // The deviation s uses n - 1 while this division uses n: for 1, 2 and 3, s is 1 and the fourth
  // moment is 2 / 3. Equal values such as 5, 5, 5 give 0 / 0, which is NaN.
  return centralSum(v, meanOf(v), power) / (static_cast<double>(v.size()) * std::pow(s, power));
}

// The k-th smallest value (from 0), selected on a copy.
double orderStatistic(Numbers copy, std::size_t k) {
  // Takes the list by value because nth_element reorders it; k must be below the size.
  std::nth_element(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(k), copy.end());
  return copy[k];
}

double percentileOf(const Numbers& v, double p) {
  // The negated range test rejects a NaN p too, which would otherwise reach the conversion to an
  // index.
  if (v.empty() || !(p >= 0.0 && p <= 1.0)) return kNoStatistic;
  // Splits the position into a whole index k and a fraction f. For 10, 20, 30, 40 and p = 0.5, r
  // is 1.5, so k is 1, f is 0.5 and the result is 20 + (30 - 20) * 0.5 = 25.
  const double r = static_cast<double>(v.size() - 1) * p;
  const auto k = static_cast<std::size_t>(std::floor(r));
  const double f = r - static_cast<double>(k);
  NumberWorkingCopy copy(v);
  std::nth_element(copy.begin(), copy.begin() + k, copy.end());
  const double a = copy[k];
  // Needed for more than speed: at p = 1, k is the last index, the range behind it is empty, and
  // the next line would dereference the end.
  if (f == 0.0) return a;
  // After nth_element the values behind k are not sorted but none is smaller than a, so their
  // minimum is the next order statistic.
  const double b = *std::min_element(copy.begin() + k + 1, copy.end());
  return a + (b - a) * f;
}

double medianOf(const Numbers& v) {
  if (v.empty()) return kNoStatistic;
  const std::size_t h = v.size() / 2;
  if (v.size() % 2 == 1) return orderStatistic(v, h);
  // For 1, 2, 3, 4 the index h is 2 and the result (3 + 2) / 2 = 2.5. Each selection works on its
  // own copy.
  return (orderStatistic(v, h) + orderStatistic(v, h - 1)) * 0.5;
}

// The centre of the narrowest half of the sorted values, halved until at
// most three remain.
double halfSampleMode(Numbers sorted) {
  // Expects at least one value in ascending order. The window is kept as a start and a length
  // within the list, so nothing is moved.
  std::size_t first = 0, count = sorted.size();
  while (count > 3) {
    // Rounds up, so 5 values shrink to 3 and 4 to 2; above 3 this is below count, which ends the
    // loop.
    const std::size_t half = (count + 1) / 2;
    std::size_t best = first;
    double bestWidth = sorted[first + count - 1] - sorted[first];
    for (std::size_t start = first; start + half <= first + count; ++start) {
      const double width = sorted[start + half - 1] - sorted[start];
      // The strict comparison keeps the leftmost of equally narrow windows.
      if (width < bestWidth) bestWidth = width, best = start;
    }
    first = best;
    count = half;
  }
  // Worked case: 1, 4, 5, 5.5, 9 has its narrowest three at 4, 5, 5.5. The upper gap 0.5 is
  // smaller than the lower gap 1, so the result is (5 + 5.5) / 2 = 5.25. Equal gaps give the
  // middle value.
  const double* w = sorted.data() + first;
  if (count == 1) return w[0];
  if (count == 2) return (w[0] + w[1]) / 2.0;
  if (w[2] - w[1] > w[1] - w[0]) return (w[0] + w[1]) / 2.0;
  if (w[1] - w[0] > w[2] - w[1]) return (w[1] + w[2]) / 2.0;
  return w[1];
}

// The value of the longest run of equal neighbours in the sorted list, the
// first on equal lengths, and that run's length.
template <typename T>
std::pair<T, std::size_t> longestRun(const std::vector<T>& sorted) {
  // Reads the front element, so the list must not be empty. The length 0 lets the first run win.
  std::pair<T, std::size_t> best{sorted.front(), 0};
  for (std::size_t start = 0, end = 0; start < sorted.size(); start = end) {
    end = start + 1;
    while (end < sorted.size() && sorted[end] == sorted[start]) ++end;
    // The strict comparison keeps the earlier run, which in ascending order is the smaller value:
    // 1, 1, 2, 2 gives 1 with length 2.
    if (end - start > best.second) best = {sorted[start], end - start};
  }
  return best;
}

template <typename T>
std::size_t extremeIndex(const std::vector<T>& values, bool largest, const char* what) {
  requireValues(values.size(), what);
  // The size serves as "nothing chosen yet", as it is not a valid position.
  std::size_t best = values.size();
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Resolved at compile time, so the NaN test exists for floating-point lists and integer lists
    // skip it.
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(values[i])) continue;
    }
    // Strict comparisons keep the first position among equal extremes.
    if (best == values.size() || (largest ? values[i] > values[best] : values[i] < values[best]))
      best = i;
  }
  // A list of nothing but NaN yields position 0, so maxValue and minValue then return NaN.
  return best == values.size() ? 0 : best;
}

// Sorting first is essential, because std::unique collapses only neighbouring duplicates.
template <typename T>
std::int32_t distinctCount(const std::vector<T>& values) {
  std::vector<T> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  return static_cast<std::int32_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

Vector runningExtreme(const Vector& values, bool largest) {
  Numbers result;
  result.reserve(values.size());
  double best = kNoStatistic;
  for (double v : values.items()) {
    // A NaN value leaves best as it is, and a NaN best gives way to the first number. The running
    // maximum of NaN, 3, 1, 5 is NaN, 3, 3, 5.
    if (!std::isnan(v) && (std::isnan(best) || (largest ? v > best : v < best))) best = v;
    result.push_back(best);
  }
  return Vector(std::move(result));
}

// The weights need not add up to 1, since each is divided by the total. Weights 1, 1 and 2 become
// 0.25, 0.25 and 0.5 and give about 1.04.
double entropyOfCounts(const std::vector<double>& weights) {
  const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
  if (weights.empty() || !(total > 0.0)) return kNoStatistic;
  double h = 0.0;
  for (double w : weights) {
    if (w < 0.0) return kNoStatistic;
    // A zero weight is skipped because 0 times log 0 would turn the sum into NaN; its contribution
    // is taken as 0.
    if (w > 0.0) h -= w / total * std::log(w / total);
  }
  return h;
}

// The length check comes before the test for two values, so unequal lists throw even when one is
// very short. For 1, 2, 3 and 2, 4, 6 the products add up to 4 and the covariance is 2.
double covarianceOf(const Numbers& x, const Numbers& y) {
  requireSameLength(x.size(), y.size());
  if (x.size() < 2) return kNoStatistic;
  const double mx = meanOf(x), my = meanOf(y);
  double total = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) total += (x[i] - mx) * (y[i] - my);
  return total / static_cast<double>(x.size() - 1);
}

double confidenceFactor(double confidence) { return normalQuantile((1.0 + confidence) / 2.0); }

}  // namespace

std::int32_t sum(const IntVector& values) {
  // The 0LL start makes the accumulation 64 bits wide, so an intermediate sum may leave the 32-bit
  // range and return: 2000000000 twice and then -2000000000 is accepted.
  const long long total = std::accumulate(values.items().begin(), values.items().end(), 0LL);
  // Must precede the narrowing cast, which would otherwise silently change the value.
  if (total > std::numeric_limits<std::int32_t>::max() ||
      total < std::numeric_limits<std::int32_t>::min()) {
    throw Exception("The sum " + std::to_string(total) + " does not fit an integer.", InvalidData);
  }
  return static_cast<std::int32_t>(total);
}

double sum(const Vector& values, bool skipNaN) {
  double total = 0.0;
  for (double v : values.items()) {
    // Without skipNaN a single NaN makes the whole sum NaN.
    if (!(skipNaN && std::isnan(v))) total += v;
  }
  return total;
}

double absSum(const Vector& values, bool skipNaN) {
  double total = 0.0;
  for (double v : values.items()) {
    if (!(skipNaN && std::isnan(v))) total += std::fabs(v);
  }
  return total;
}

Vector partialSum(const Vector& values) {
  // Sized in advance because partial_sum writes through the iterator without growing the list. For
  // 1, 2, 3 the result is 1, 3, 6, and a NaN spreads to the sums after it.
  Numbers sums(values.size());
  std::partial_sum(values.items().begin(), values.items().end(), sums.begin());
  return Vector(std::move(sums));
}

Vector percentage(const Vector& values) {
  const double total = sum(values);
  Numbers shares;
  shares.reserve(values.size());
  // Values 1 and 3 give 25 and 75. A total of 0 gives infinities or NaN rather than an exception.
  for (double v : values.items()) shares.push_back(v / total * 100.0);
  return Vector(std::move(shares));
}

double mean(const Vector& values) { return meanOf(values.items()); }
double mean(const IntVector& values) { return meanOf(asNumbers(values)); }

double weightedMean(const Vector& values, const Vector& weights) {
  requireSameLength(values.size(), weights.size());
  if (values.empty()) return kNoStatistic;
  double weighted = 0.0;
  for (std::size_t i = 0; i < values.size(); ++i)
    weighted += values.items()[i] * weights.items()[i];
  // Values 10 and 20 with weights 1 and 3 give 70 / 4 = 17.5. Weights adding up to 0 lead to a
  // division by zero and a non-finite result.
  return weighted / sum(weights);
}

double median(const Vector& values) { return medianOf(values.items()); }
double median(const IntVector& values) { return medianOf(asNumbers(values)); }

double mode(const Vector& values) {
  requireValues(values.size(), "mode");
  Numbers sorted = values.items();
  std::sort(sorted.begin(), sorted.end());
  const auto [value, length] = longestRun(sorted);
  // A longest run of 1 means no value repeats; the list is already sorted, as halfSampleMode
  // requires.
  return length > 1 ? value : halfSampleMode(sorted);
}

std::int32_t mode(const IntVector& values) {
  requireValues(values.size(), "mode");
  std::vector<std::int32_t> sorted = values.items();
  std::sort(sorted.begin(), sorted.end());
  // There is no half-sample step here, so a list without repeats gives its smallest value: 7, 3, 5
  // gives 3.
  return longestRun(sorted).first;
}

WString mode(const StringVector& values) {
  requireValues(values.size(), "mode");
  std::map<WString, std::size_t> counts;
  for (const WString& text : values.items()) ++counts[text];
  const WString* best = &values.items().front();
  // Walks the list rather than the map, whose order is that of the texts, so that the strict
  // comparison keeps the text met first on equal counts.
  for (const WString& text : values.items()) {
    if (counts[text] > counts[*best]) best = &text;
  }
  return *best;
}

double variance(const Vector& values) { return varianceOf(values.items()); }
double variance(const IntVector& values) { return varianceOf(asNumbers(values)); }
double standardDeviation(const Vector& values) { return std::sqrt(variance(values)); }
double standardDeviation(const IntVector& values) { return std::sqrt(variance(values)); }

double standardDeviation(const Vector& values, const Vector& weights) {
  // Also performs the length check that the loop below depends on, so it has to stay first.
  const double m = weightedMean(values, weights);
  double squares = 0.0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    squares += weights.items()[i] * (values.items()[i] - m) * (values.items()[i] - m);
  }
  // Divides by the sum of the weights, not n - 1, so equal weights give a smaller figure than the
  // unweighted overload: 2, 4, 6 give about 1.63 instead of 2.
  return std::sqrt(squares / sum(weights));
}

double standardError(const Vector& values) {
  return standardDeviation(values) / std::sqrt(static_cast<double>(values.size()));
}

double coefficientOfVariation(const Vector& values) {
  // Takes the sign of the mean and is not finite when the mean is 0.
  return standardDeviation(values) / mean(values);
}
double skewness(const Vector& values) { return standardizedMoment(values.items(), 3); }
double kurtosis(const Vector& values) { return standardizedMoment(values.items(), 4); }

double meanAbsDeviation(const Vector& values) {
  if (values.empty()) return kNoStatistic;
  const double m = mean(values);
  double total = 0.0;
  // For 1, 2 and 6 the mean is 3 and the distances 2, 1 and 3 average to 2.
  for (double v : values.items()) total += std::fabs(v - m);
  return total / static_cast<double>(values.size());
}

double meanConfidence(const Vector& values, double confidence) {
  // With variance 4, 16 values and confidence 0.95 this is about 1.96 * 0.5 = 0.98.
  return confidenceFactor(confidence) *
         std::sqrt(variance(values) / static_cast<double>(values.size()));
}

double meanConfidenceStdDeviation(const Vector& values, double confidence) {
  // Held as a double so that n - 1 below cannot wrap around as an unsigned size would.
  const double n = static_cast<double>(values.size());
  return confidenceFactor(confidence) *
         std::sqrt(variance(values) * (kurtosis(values) + 2.0) / (4.0 * (n - 1.0)));
}

Vector rank(const Vector& values) {
  const Numbers& v = values.items();
  // Sorts positions instead of values, so that the ranks can be written back in the order of the
  // input.
  std::vector<std::size_t> order(v.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
  Numbers ranks(v.size());
  for (std::size_t start = 0, end = 0; start < order.size(); start = end) {
    end = start + 1;
    while (end < order.size() && v[order[end]] == v[order[start]]) ++end;
    // The tied positions start to end - 1 hold the ranks start + 1 to end, whose mean this is. For
    // 10, 20, 20, 30 the tie has start 1 and end 3, so both get 2.5 between ranks 1 and 4.
    const double shared = (static_cast<double>(start + end) + 1.0) / 2.0;
    for (std::size_t i = start; i < end; ++i) ranks[order[i]] = shared;
  }
  return Vector(std::move(ranks));
}

double covariance(const Vector& x, const Vector& y) { return covarianceOf(x.items(), y.items()); }
double covariance(const IntVector& x, const IntVector& y) {
  return covarianceOf(asNumbers(x), asNumbers(y));
}

double percentile(const Vector& values, double p) { return percentileOf(values.items(), p); }

const Vector& percentileLevels() {
  // Built once on the first call and kept for the rest of the program, so the returned reference
  // stays valid.
  static const Vector levels{0.0, 0.01, 0.05, 0.1, 0.25, 0.5, 0.75, 0.9, 0.95, 0.99, 1.0};
  return levels;
}

Vector percentiles(const Vector& values) {
  Numbers result;
  // Results follow the order of the levels, so element i belongs to level i; an empty list gives a
  // NaN for each level.
  for (double p : percentileLevels().items()) result.push_back(percentile(values, p));
  return Vector(std::move(result));
}

std::int32_t countNaN(const Vector& values) {
  return static_cast<std::int32_t>(std::count_if(values.items().begin(), values.items().end(),
                                                 [](double v) { return std::isnan(v); }));
}

std::int32_t countInfinity(const Vector& values) {
  return static_cast<std::int32_t>(std::count_if(values.items().begin(), values.items().end(),
                                                 [](double v) { return std::isinf(v); }));
}

std::int32_t countNaNInfinity(const Vector& values) {
  // No value is both NaN and infinite, so nothing is counted twice.
  return countNaN(values) + countInfinity(values);
}

std::int32_t countZero(const Vector& values) {
  // Exact comparison: -0.0 counts as zero, a tiny non-zero value does not.
  return static_cast<std::int32_t>(std::count(values.items().begin(), values.items().end(), 0.0));
}

std::int32_t numUniqueElements(const IntVector& values) { return distinctCount(values.items()); }
std::int32_t numUniqueElements(const StringVector& values) { return distinctCount(values.items()); }

std::int32_t numUniqueElements(const Vector& values) {
  // NaN values are set aside before sorting because they have no place in the ordering.
  Numbers numbers;
  for (double v : values.items()) {
    if (!std::isnan(v)) numbers.push_back(v);
  }
  // NaN equals nothing, itself included, so each one counts as distinct: 1, 1, NaN, NaN gives 1 +
  // 2 = 3.
  return distinctCount(numbers) + countNaN(values);
}

double entropy(const Vector& values) { return entropyOfCounts(values.items()); }

double jointEntropy(const Vector& x, const Vector& y) {
  requireSameLength(x.size(), y.size());
  std::map<std::pair<double, double>, double> counts;
  // Counts equal pairs, a new pair starting at 0. For x = 1, 1, 2, 2 and y = 1, 1, 1, 2 the counts
  // are 2, 1 and 1, giving about 1.04.
  for (std::size_t i = 0; i < x.size(); ++i) counts[{x.items()[i], y.items()[i]}] += 1.0;
  Numbers weights;
  for (const auto& [pair, count] : counts) weights.push_back(count);
  return entropyOfCounts(weights);
}

std::size_t maxIndex(const IntVector& values) {
  return extremeIndex(values.items(), true, "largest");
}
std::size_t maxIndex(const Vector& values) { return extremeIndex(values.items(), true, "largest"); }
std::size_t minIndex(const IntVector& values) {
  return extremeIndex(values.items(), false, "smallest");
}
std::size_t minIndex(const Vector& values) {
  return extremeIndex(values.items(), false, "smallest");
}
// The index lookup throws on an empty list, so in this function and the three after it no element
// is read from one.
std::int32_t maxValue(const IntVector& values) { return values.items()[maxIndex(values)]; }
double maxValue(const Vector& values) { return values.items()[maxIndex(values)]; }
std::int32_t minValue(const IntVector& values) { return values.items()[minIndex(values)]; }
double minValue(const Vector& values) { return values.items()[minIndex(values)]; }

Vector maximum(const Vector& values) { return runningExtreme(values, true); }
Vector minimum(const Vector& values) { return runningExtreme(values, false); }

}  // namespace Vexaro::Util
