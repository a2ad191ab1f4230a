#pragma once
// Descriptive statistics of number lists. An empty list gives NaN for every
// statistic; the extremes, their positions and the modes of an empty list
// throw Vexaro::Exception. NaN and infinite values flow through sums and
// moments and never win an extreme. The spread is the sample one: variance
// sum d^2 / (n - 1), skewness sum d^3 / (n s^3), kurtosis sum d^4 / (n s^4)
// (3 not subtracted), with d the deviations from the mean and s^2 the
// variance.

#include "platform/pellum/IntVector.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"
#include "platform/pellum/WString.h"

#include <cstddef>
#include <cstdint>

namespace Vexaro::Util {

// With skipNaN set, NaN values are left out of the sum.
std::int32_t sum(const IntVector& values);  // throws past 32 bits
double sum(const Vector& values, bool skipNaN = false);
double absSum(const Vector& values, bool skipNaN = false);
Vector partialSum(const Vector& values);
// Each value as a percentage of the sum.
Vector percentage(const Vector& values);

double mean(const Vector& values);
double mean(const IntVector& values);
// sum w v / sum w; the lists must be equally long.
double weightedMean(const Vector& values, const Vector& weights);
double median(const Vector& values);
double median(const IntVector& values);
// The most frequent value; on equal counts the smallest. A list without
// repeated values gives its half-sample mode.
double mode(const Vector& values);
// The most frequent value, on equal counts the smallest.
std::int32_t mode(const IntVector& values);
// The most frequent text, on equal counts the one met first.
WString mode(const StringVector& values);

double variance(const Vector& values);
double variance(const IntVector& values);
double standardDeviation(const Vector& values);
double standardDeviation(const IntVector& values);
// sqrt(sum w (v - m_w)^2 / sum w) with m_w the weighted mean.
double standardDeviation(const Vector& values, const Vector& weights);
// s / sqrt(n).
double standardError(const Vector& values);
// s / m.
double coefficientOfVariation(const Vector& values);
double skewness(const Vector& values);
double kurtosis(const Vector& values);
// sum |d| / n.
double meanAbsDeviation(const Vector& values);
// The half-widths z s / sqrt(n) of the mean's interval and
// z sqrt(s^2 (K + 2) / (4 (n - 1))) of the standard deviation's (K the
// kurtosis), z the normal quantile of (1 + confidence) / 2; a confidence
// outside (0, 1) gives NaN.
double meanConfidence(const Vector& values, double confidence);
double meanConfidenceStdDeviation(const Vector& values, double confidence);
// Ranks from 1, tied values sharing the mean of their ranks.
Vector rank(const Vector& values);
// Covariance with divisor n - 1; the lists must be equally long.
double covariance(const Vector& x, const Vector& y);
double covariance(const IntVector& x, const IntVector& y);

// The order statistic at (n - 1) p, interpolated between its neighbours;
// p outside [0, 1] gives NaN.
double percentile(const Vector& values, double p);
// The percentiles at the levels percentileLevels() lists.
Vector percentiles(const Vector& values);
const Vector& percentileLevels();

std::int32_t countNaN(const Vector& values);
std::int32_t countInfinity(const Vector& values);
std::int32_t countNaNInfinity(const Vector& values);
std::int32_t countZero(const Vector& values);
std::int32_t numUniqueElements(const IntVector& values);
std::int32_t numUniqueElements(const Vector& values);
std::int32_t numUniqueElements(const StringVector& values);

// Shannon entropy (natural logarithm) of the values taken as weights of a
// distribution (scaled to sum 1), and of the distribution of the value
// pairs (x_i, y_i).
double entropy(const Vector& values);
double jointEntropy(const Vector& x, const Vector& y);

std::int32_t maxValue(const IntVector& values);
double maxValue(const Vector& values);
std::int32_t minValue(const IntVector& values);
double minValue(const Vector& values);
// The first position of the largest (smallest) value.
std::size_t maxIndex(const IntVector& values);
std::size_t maxIndex(const Vector& values);
std::size_t minIndex(const IntVector& values);
std::size_t minIndex(const Vector& values);
// The running largest (smallest) value: element i is the extreme of the
// first i + 1 values; NaN values never win (NaN until the first number).
Vector maximum(const Vector& values);
Vector minimum(const Vector& values);

}  // namespace Vexaro::Util
