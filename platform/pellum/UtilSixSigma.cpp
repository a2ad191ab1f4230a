/*
 * Derives risk, gain and process-capability figures from a sample, using the mean, spread,
 * extremes and percentiles of the statistics functions. Apart from the two bounds at k sigma from
 * the mean, the capability figures start from a Process, which holds the sample's mean and
 * deviation and the limits after missing ones are filled in. Two tail helpers turn a Process into
 * defect probabilities, on which the per-million figures, the yield and the sigma level are built.
 * No state is kept between calls, and a sample too small for a spread shows up as NaN carried
 * through the arithmetic.
 */
#include "platform/pellum/UtilSixSigma.h"

#include "platform/pellum/NormalDistribution.h"
#include "platform/pellum/UtilStatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexaro::Util {
namespace {

// One-sided functions also pass this as the limit they do not use.
constexpr double kNoMeasure = std::numeric_limits<double>::quiet_NaN();

// The sample's location and spread with its specification limits completed.
struct Process {
  // Member order matters, because processOf fills the struct by position.
  double mu, sigma, lsl, usl;
};

// Names the limits a caller will read, and so the ones processOf may fill in.
enum class Sides { Both, Lower, Upper };

// With Both, the two limits are replaced together, and only when usl is not finite and lsl is not
// finite or is 0. A lower limit of 0 therefore counts as unset next to a missing usl, but stays 0
// next to a finite one. Lower and Upper touch their own limit alone and accept 0 as a real limit.
Process processOf(const Vector& values, double lsl, double usl, Sides sides) {
  Process p{mean(values), values.size() < 2 ? kNoMeasure : standardDeviation(values), lsl, usl};
  if (sides == Sides::Both && !std::isfinite(usl) && (!std::isfinite(lsl) || lsl == 0.0)) {
    p.lsl = percentile(values, 0.05);
    p.usl = percentile(values, 0.95);
  }
  if (sides == Sides::Lower && !std::isfinite(lsl)) p.lsl = percentile(values, 0.05);
  if (sides == Sides::Upper && !std::isfinite(usl)) p.usl = percentile(values, 0.95);
  return p;
}

double finiteOr(double value, double otherwise) { return std::isfinite(value) ? value : otherwise; }

// The shift is subtracted in units of sigma. With mu 10, sigma 2 and lsl 4 the argument is -3, and
// a shift of 1.5 makes it -4.5, so a positive shift shrinks this tail.
double lowerTail(const Process& p, double shift) {
  return normalProbability((p.lsl - p.mu) / p.sigma - finiteOr(shift, 0.0));
}
// The same subtraction enlarges this tail: with usl 16 in that example the argument falls from 3
// to 1.5, as if the mean had moved towards the upper limit.
double upperTail(const Process& p, double shift) {
  return 1.0 - normalProbability((p.usl - p.mu) / p.sigma - finiteOr(shift, 0.0));
}

// Mean of the values above 0, or of the remaining ones, zeros included, when positive is false. A
// group without members gives 0 instead of 0 / 0.
double gain(const Vector& values, bool positive) {
  double total = 0.0, count = 0.0;
  for (double v : values.items()) {
    if ((v > 0.0) == positive) total += v, count += 1.0;
  }
  return count == 0.0 ? 0.0 : total / count;
}

// Divides by the size, so callers must rule out an empty list first.
double shareAtOrBelowZero(const Vector& values) {
  const auto count = std::count_if(values.items().begin(), values.items().end(),
                                   [](double v) { return v <= 0.0; });
  return static_cast<double>(count) / static_cast<double>(values.size());
}

double finiteConfidence(double c) { return std::isfinite(c) ? c : 0.95; }

}  // namespace

// The sign is flipped so that a loss reads as a positive number. For the whole numbers from -50 to
// 50 and a confidence of 0.95, the percentile at 0.05 is about -45 and the result about 45.
double valueAtRisk(const Vector& values, double confidence) {
  return -percentile(values, 1.0 - finiteConfidence(confidence));
}

// Keeps the sign of the values, unlike valueAtRisk: for the same numbers it averages -50 to -45
// and gives -47.5. An out-of-range confidence makes the bound NaN, no value passes the comparison,
// and 0 / 0 gives NaN.
double conditionalValueAtRisk(const Vector& values, double confidence) {
  const double bound = percentile(values, 1.0 - finiteConfidence(confidence));
  double total = 0.0, count = 0.0;
  for (double v : values.items()) {
    if (v <= bound) total += v, count += 1.0;
  }
  return total / count;
}

double expectedGain(const Vector& values) {
  // Has to come before minValue, which throws on an empty list.
  if (values.empty()) return kNoMeasure;
  if (minValue(values) >= 0.0) return gain(values, true);
  if (maxValue(values) <= 0.0) return 0.0;
  // For -10, 0 and 10 this is (1 - 2/3) * 10, about 3.33, which equals the sum of the positive
  // values divided by n.
  return (1.0 - shareAtOrBelowZero(values)) * gain(values, true);
}

double expectedLoss(const Vector& values) {
  if (values.empty()) return kNoMeasure;
  if (minValue(values) >= 0.0) return 0.0;
  if (maxValue(values) <= 0.0) return gain(values, false);
  // For -10, 0 and 10 the mean of the two values not above 0 is -5 and their share 2/3, giving
  // about -3.33. The result keeps its negative sign, which is why the ratios below take its
  // absolute value.
  return shareAtOrBelowZero(values) * gain(values, false);
}

double expectedGainRatio(const Vector& values) {
  const double g = expectedGain(values), l = std::fabs(expectedLoss(values));
  // A list of zeros has neither gain nor loss, so this becomes 0 / 0 and gives NaN.
  return g / (l + g);
}

double expectedLossRatio(const Vector& values) {
  const double g = expectedGain(values), l = std::fabs(expectedLoss(values));
  return l / (g + l);
}

double expectedValueMargin(const Vector& values) {
  const double g = expectedGain(values), l = std::fabs(expectedLoss(values));
  return g / (g + l) - l / (g + l);
}

double semiVariance(const Vector& values, double target) {
  if (values.empty()) return kNoMeasure;
  double total = 0.0;
  // Values above the target add 0 but still count in n: for -2, 0, 2 and 4 with target 0 the
  // result is 4 / 4 = 1.
  for (double v : values.items()) total += std::pow(std::max(0.0, target - v), 2);
  return total / static_cast<double>(values.size());
}

double semiDeviation(const Vector& values, double target) {
  return std::sqrt(semiVariance(values, target));
}

// A two-sided confidence of 0.95 leaves 0.025 in each tail, so the quantile is taken at 0.975 and
// is about 1.96.
double deviateFactor(double confidence) { return normalQuantile((1.0 + confidence) / 2.0); }

double sigmaCP(const Vector& values, double lsl, double usl) {
  const Process p = processOf(values, lsl, usl, Sides::Both);
  return (p.usl - p.lsl) / 6.0 / p.sigma;
}

double sigmaCPK(const Vector& values, double lsl, double usl) {
  const Process p = processOf(values, lsl, usl, Sides::Both);
  // The nearer limit decides: limits 4 and 16, mean 13 and sigma 1 give min(3, 9) / 3 = 1. A mean
  // outside the limits makes the result negative.
  return std::min(p.usl - p.mu, p.mu - p.lsl) / 3.0 / p.sigma;
}

double sigmaCPKLower(const Vector& values, double lsl) {
  const Process p = processOf(values, lsl, kNoMeasure, Sides::Lower);
  return (p.mu - p.lsl) / 3.0 / p.sigma;
}

double sigmaCPKUpper(const Vector& values, double usl) {
  const Process p = processOf(values, kNoMeasure, usl, Sides::Upper);
  return (p.usl - p.mu) / 3.0 / p.sigma;
}

double sigmaCPM(const Vector& values, double lsl, double usl, double target) {
  const Process p = processOf(values, lsl, usl, Sides::Both);
  // Distance of the mean from the target in sigmas. Mean 10, target 8 and sigma 2 give 1, which
  // divides the capability by sqrt(2).
  const double offset = (p.mu - finiteOr(target, 0.0)) / p.sigma;
  return (p.usl - p.lsl) / 6.0 / p.sigma / std::sqrt(1.0 + offset * offset);
}

double sigmaProbDefectShift(const Vector& values, double lsl, double usl, double shift) {
  const Process p = processOf(values, lsl, usl, Sides::Both);
  return lowerTail(p, shift) + upperTail(p, shift);
}

double sigmaProbDefectShiftLower(const Vector& values, double lsl, double shift) {
  return lowerTail(processOf(values, lsl, kNoMeasure, Sides::Lower), shift);
}

double sigmaProbDefectShiftUpper(const Vector& values, double usl, double shift) {
  return upperTail(processOf(values, kNoMeasure, usl, Sides::Upper), shift);
}

double sigmaDefectPPM(const Vector& values, double lsl, double usl) {
  return sigmaProbDefectShift(values, lsl, usl, 0.0) * 1e6;
}

double sigmaDefectShiftPPM(const Vector& values, double lsl, double usl, double shift) {
  return sigmaProbDefectShift(values, lsl, usl, shift) * 1e6;
}

double sigmaDefectShiftPPMLower(const Vector& values, double lsl, double shift) {
  return sigmaProbDefectShiftLower(values, lsl, shift) * 1e6;
}

double sigmaDefectShiftPPMUpper(const Vector& values, double usl, double shift) {
  return sigmaProbDefectShiftUpper(values, usl, shift) * 1e6;
}

double sigmaK(const Vector& values, double lsl, double usl) {
  const Process p = processOf(values, lsl, usl, Sides::Both);
  // A centred mean gives 0 and a mean on a limit gives 1; limits 4 and 16 with mean 13 give 1 - 6
  // / 12 = 0.5.
  return 1.0 - 2.0 * std::min(p.usl - p.mu, p.mu - p.lsl) / (p.usl - p.lsl);
}

double sigmaLowerBound(const Vector& values, double k) {
  return mean(values) - finiteOr(k, 6.0) * standardDeviation(values);
}

double sigmaUpperBound(const Vector& values, double k) {
  return mean(values) + finiteOr(k, 6.0) * standardDeviation(values);
}

double sigmaSigmaLevel(const Vector& values, double lsl, double usl, double shift) {
  const double p = sigmaProbDefectShift(values, lsl, usl, shift);
  // Written as a negated range test so that a NaN probability is caught as well.
  if (!(p > 0.0 && p < 1.0)) return kNoMeasure;
  if (p <= 1e-7) return 5e6;
  if (p >= 0.9999999) return -5e6;
  // Turns the combined probability of both tails back into one distance: p of about 0.00135 gives
  // roughly 3.
  return -normalQuantile(p);
}

double sigmaYield(const Vector& values, double lsl, double usl, double shift) {
  const Process p = processOf(values, lsl, usl, Sides::Both);
  // Complement of sigmaProbDefectShift for the same arguments.
  return (1.0 - upperTail(p, shift)) - lowerTail(p, shift);
}

double sigmaZLower(const Vector& values, double lsl) {
  const Process p = processOf(values, lsl, kNoMeasure, Sides::Lower);
  return (p.mu - p.lsl) / p.sigma;
}

double sigmaZMin(const Vector& values, double lsl, double usl) {
  const Process p = processOf(values, lsl, usl, Sides::Both);
  // Three times what sigmaCPK gives for the same limits.
  return std::min(p.mu - p.lsl, p.usl - p.mu) / p.sigma;
}

double sigmaZUpper(const Vector& values, double usl) {
  const Process p = processOf(values, kNoMeasure, usl, Sides::Upper);
  return (p.usl - p.mu) / p.sigma;
}

}  // namespace Vexaro::Util
