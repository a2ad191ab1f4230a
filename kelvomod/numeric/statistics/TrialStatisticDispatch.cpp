/*
 * Turns a numeric statistic code and up to three loose arguments into one call on a trial array.
 * trialStatistic first sends the contiguous six-sigma codes to their own switch and resolves the
 * others itself, converting arguments that serve as flags or modes before passing them on. Unknown
 * codes end in NaN. Separately, compactByMask builds a dense array of selected trials, which can
 * then be evaluated as a zero-based array with keptCount as its n.
 */
#include "kelvomod/numeric/statistics/TrialStatisticDispatch.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/SixSigmaMeasures.h"
#include "kelvomod/numeric/statistics/TrialArray.h"
#include "kelvomod/numeric/statistics/TrialConfidence.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialRiskMeasures.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

namespace {

// Negative zero compares equal to 0 and so leaves the flag unset.
bool flagOf(double x) { return x != 0.0; }

// The convergence mode from y, truncated toward zero (a non-finite or
// out-of-range y is no mode of its own).
std::int32_t convergenceMode(double y) {
  // The range is tested before the cast because converting a NaN or an out-of-range double to an
  // integer is undefined behaviour; a NaN fails the comparison and becomes 0. A y of -2.7 becomes
  // -2.
  return std::fabs(y) < 2147483647.0 ? static_cast<std::int32_t>(y) : 0;
}

// The mean of the values at or above trialPercentile(1 - c), c as given.
double upperTailMean(Context* context, std::int32_t n, const double* values, double c,
                     bool zeroBased) {
  // Here c is roughly the share of trials averaged, counted from the top: for {-10, -4, 2, 6, 8},
  // c = 0.25 puts the bound at the 75% percentile, 6, and gives (6 + 8) / 2 = 7. The default
  // confidence of trialCondValueAtRisk is not applied.
  const double bound = trialPercentile(context, n, values, 1.0 - c, zeroBased);
  // Too few trials or a missing array show up as a NaN bound, so returning here keeps the loop
  // from reading an array that is not there.
  if (std::isnan(bound)) return kNaN;
  const double* v = trialFirst(values, zeroBased);
  double sum = 0.0;
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < n; ++i)
    if (v[i] >= bound) {
      sum += v[i];
      ++count;
    }
  return count > 0 ? sum / count : kNaN;
}

double sixSigmaStatistic(Context* c, TrialStatistic code, std::int32_t n, const double* v, double x,
                         double y, double z, bool zb) {
  // The literals have to stay in step with sigmaCP and sigmaZUpper, which mark the ends of this
  // block in the header. Arguments are filled from x onward and their number differs by case: code
  // 45 passes x, y and z, code 46 only x and y. What y stands for must therefore be read from the
  // function called.
  switch (code) {
    case 39: return trialSigmaCP(c, n, v, x, y, zb);
    case 40: return trialSigmaCPK(c, n, v, x, y, zb);
    case 41: return trialSigmaCPKLower(c, n, v, x, zb);
    case 42: return trialSigmaCPKUpper(c, n, v, x, zb);
    case 43: return trialSigmaCPM(c, n, v, x, y, z, zb);
    case 44: return trialSigmaDefectPPM(c, n, v, x, y, zb);
    case 45: return trialSigmaDefectShiftPPM(c, n, v, x, y, z, zb);
    case 46: return trialSigmaDefectShiftPPMLower(c, n, v, x, y, zb);
    case 47: return trialSigmaDefectShiftPPMUpper(c, n, v, x, y, zb);
    case 48: return trialSigmaK(c, n, v, x, y, zb);
    case 49: return trialSigmaLowerBound(c, n, v, x, zb);
    case 50: return trialSigmaProbDefectShift(c, n, v, x, y, z, zb);
    case 51: return trialSigmaProbDefectShiftLower(c, n, v, x, y, zb);
    case 52: return trialSigmaProbDefectShiftUpper(c, n, v, x, y, zb);
    case 53: return trialSigmaLevel(c, n, v, x, y, z, zb);
    case 54: return trialSigmaUpperBound(c, n, v, x, zb);
    case 55: return trialSigmaYield(c, n, v, x, y, z, zb);
    case 56: return trialSigmaZLower(c, n, v, x, zb);
    case 57: return trialSigmaZMin(c, n, v, x, y, zb);
    case 58: return trialSigmaZUpper(c, n, v, x, zb);
    // The range test in trialStatistic admits only 39 to 58, and each of these has a case above,
    // so this is reached only if that range is widened without adding cases.
    default: return kNaN;
  }
}

}  // namespace

double trialStatistic(Context* c, TrialStatistic code, std::int32_t n, const double* v, double x,
                      double y, double z, bool zb) {
  namespace ts = trialstat;
  // This must precede the switch below, which has no cases for these codes and would answer NaN
  // for them.
  if (code >= ts::sigmaCP && code <= ts::sigmaZUpper)
    return sixSigmaStatistic(c, code, n, v, x, y, z, zb);
  switch (code) {
    case ts::upperCondValueAtRisk: return upperTailMean(c, n, v, x, zb);
    case ts::kurtosis: return trialKurtosis(c, n, v, zb);
    case ts::maximum: return trialMax(c, n, v, zb);
    case ts::mean: return trialMean(c, n, v, zb);
    case ts::minimum: return trialMin(c, n, v, zb);
    case ts::mode: return trialMode(c, n, v, zb);
    case ts::percentile: return trialPercentile(c, n, v, x, zb);
    // Both extremes are NaN for a missing array or n < 1, and so is their difference.
    case ts::range: return trialMax(c, n, v, zb) - trialMin(c, n, v, zb);
    case ts::skewness: return trialSkewness(c, n, v, zb);
    case ts::stdev: return trialStdev(c, n, v, zb);
    case ts::targetProbability: return trialTargetProbability(c, n, v, x, zb);
    case ts::variance: return trialVariance(c, n, v, zb);
    case ts::meanAbsDeviation: return trialMeanAbsDeviation(c, n, v, zb);
    // A non-finite x selects the default confidence of 0.95 here and for condValueAtRisk, but not
    // for upperCondValueAtRisk.
    case ts::valueAtRisk: return trialValueAtRisk(c, n, v, x, zb);
    case ts::condValueAtRisk: return trialCondValueAtRisk(c, n, v, x, zb);
    // For both partial measures x is the order and must be positive, while a non-finite y makes
    // the mean the target.
    case ts::lowerPartialDeviation: return trialLowerPartialDeviation(c, n, v, x, y, zb);
    case ts::lowerPartialMoment: return trialLowerPartialMoment(c, n, v, x, y, zb);
    case ts::meanCI: return trialMeanCI(c, n, v, x, zb);
    case ts::stdevCI: return trialStdevCI(c, n, v, x, zb);
    case ts::ciTrials: return trialCITrials(c, n, v, x, y, zb);
    case ts::varianceToMean: return trialVarianceToMean(c, n, v, zb);
    case ts::median: return trialMedian(c, n, v, zb);
    case ts::stdErr: return trialStdErr(c, n, v, zb);
    case ts::coefVariation: return trialCoefVariation(c, n, v, zb);
    case ts::expectedGain: return trialExpectedGain(c, n, v, zb);
    case ts::gainRatio: return trialGainRatio(c, n, v, zb);
    case ts::expectedLoss: return trialExpectedLoss(c, n, v, zb);
    case ts::lossRatio: return trialLossRatio(c, n, v, zb);
    case ts::valueMargin: return trialValueMargin(c, n, v, zb);
    case ts::percentileDescending: return trialPercentileDescending(c, n, v, x, zb);
    case ts::targetExceedance: return trialTargetExceedance(c, n, v, x, zb);
    case ts::meanCIBound: return trialMeanCIBound(c, n, v, x, flagOf(y), zb);
    // The semi-deviation is the root of the semi-variance, as the lower
    // partial deviation is the root of its moment.
    case ts::semiDeviation: return std::sqrt(trialSemiVariance(c, n, v, flagOf(x), zb));
    case ts::semiVariance: return trialSemiVariance(c, n, v, flagOf(x), zb);
    case ts::percentileCI: return trialPercentileCI(c, n, v, x, y, zb);
    case ts::targetCI: return trialTargetCI(c, n, v, x, y, zb);
    // The yes-or-no answer has to fit the double result, so it becomes 1 or 0.
    case ts::converged: return trialConverged(c, n, v, x, convergenceMode(y), zb) ? 1.0 : 0.0;
    // The numbering has gaps, 17 and 18 for example, and codes in them end here.
    default: return kNaN;
  }
}

std::unique_ptr<double[]> compactByMask(Context*, std::int32_t n, const double* values,
                                        const std::uint8_t* flags, std::int32_t& keptCount) {
  // Cleared before the first check so that each early return leaves a count of 0 beside the null
  // pointer; the real count is stored only once the array is filled.
  keptCount = 0;
  if (!values || !flags || n <= 0) return nullptr;
  std::int32_t kept = 0;
  // A first pass counts the set flags so that the array can be allocated at its exact size. Any
  // non-zero byte counts as set, not just 1.
  for (std::int32_t i = 0; i < n; ++i)
    if (flags[i] != 0) ++kept;
  if (kept == 0) return nullptr;
  // A failed allocation is reported as null, so the caller has to check the pointer before using
  // it.
  auto out = tryAllocateArray<double>(static_cast<std::size_t>(kept));
  if (!out) return nullptr;
  std::int32_t k = 0;
  // The test must match the counting pass, and the flags must not change in between, or k would
  // run past the kept entries allocated. Values {5, 7, 9} with flags {1, 0, 2} give {5, 9}.
  for (std::int32_t i = 0; i < n; ++i)
    if (flags[i] != 0) out[k++] = values[i];
  keptCount = kept;
  return out;
}

}  // namespace kelvo
