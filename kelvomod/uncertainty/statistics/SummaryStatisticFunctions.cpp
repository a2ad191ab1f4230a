// The statistics functions that ask one statistic of the output (38 and
// the four alias entries QorPtoX, QorQtoX, QorXtoP and QorXtoQ, which run
// QorPercentile, QorPercentileD, QorTarget and QorTargetD).

#include "kelvomod/uncertainty/statistics/StatisticFunction.h"
#include "kelvomod/uncertainty/statistics/StatisticParameterChecks.h"
#include "kelvomod/uncertainty/statistics/StatisticsFunctions.h"

namespace kelvo {
namespace {

// These members are constant tables that all calls share; what varies per call goes into
// StatisticParameters. A field left out keeps its default: no read means x, a and b stay 0, and no
// substitute means that a result that is not finite gives #NUM! in every mode. Members without
// parameters name the smoothness of the statistic in analysis, here non-smooth because an absolute
// value has a kink; each member with a read uses Analysis::arguments instead, since its result
// depends on the parameters too.
const StatisticMember kAbsDevStatistic = {.name = L"QorAbsDev",
                                          .statistic = trialstat::meanAbsDeviation,
                                          .analysis = StatisticMember::Analysis::nonSmooth};
// For the arguments (output, 0.95, 0.01) the check sets x = 0.95 and a = 0.01. The diagnostic name
// is spelled differently from the entry point, so a search for one does not find the other.
const StatisticMember kCITrialsStatistic = {.name = L"QorCiTrials",
                                            .statistic = trialstat::ciTrials,
                                            .analysis = StatisticMember::Analysis::arguments,
                                            .read = statistic_checks::confidenceAccuracy,
                                            .substitute = 1};
// A coefficient of variation divides by the mean, so a mean of 0 can leave it without a finite
// value. In the analysis modes 1 then takes its place, and outside them the result is #NUM!.
const StatisticMember kCoeffVarStatistic = {.name = L"QorCoeffVar",
                                            .statistic = trialstat::coefVariation,
                                            .analysis = StatisticMember::Analysis::smooth,
                                            .substitute = 1};
// The gain and loss members, their ratios and the value margin have the same shape: no parameters,
// non-smooth and no substitute. They differ only in the name and the statistic selected.
const StatisticMember kExpGainStatistic = {.name = L"QorExpGain",
                                           .statistic = trialstat::expectedGain,
                                           .analysis = StatisticMember::Analysis::nonSmooth};
const StatisticMember kExpGainRatioStatistic = {.name = L"QorExpGainRatio",
                                                .statistic = trialstat::gainRatio,
                                                .analysis = StatisticMember::Analysis::nonSmooth};
const StatisticMember kExpLossStatistic = {.name = L"QorExpLoss",
                                           .statistic = trialstat::expectedLoss,
                                           .analysis = StatisticMember::Analysis::nonSmooth};
const StatisticMember kExpLossRatioStatistic = {.name = L"QorExpLossRatio",
                                                .statistic = trialstat::lossRatio,
                                                .analysis = StatisticMember::Analysis::nonSmooth};
const StatisticMember kExpValMarginStatistic = {.name = L"QorExpValMargin",
                                                .statistic = trialstat::valueMargin,
                                                .analysis = StatisticMember::Analysis::nonSmooth};
// The substitute applies in the analysis modes only; an ordinary evaluation whose kurtosis is not
// finite still shows #NUM!.
const StatisticMember kKurtosisStatistic = {.name = L"QorKurtosis",
                                            .statistic = trialstat::kurtosis,
                                            .analysis = StatisticMember::Analysis::smooth,
                                            .substitute = 3};
// Selects the ratio of variance to mean, so the mean is again a divisor, and the substitute of 1
// keeps a number available to analysis when the ratio is not finite.
const StatisticMember kLexisRatioStatistic = {.name = L"QorLexisRatio",
                                              .statistic = trialstat::varianceToMean,
                                              .analysis = StatisticMember::Analysis::smooth,
                                              .substitute = 1};
// Non-smooth because the trial that holds the maximum can change as the inputs move, which makes
// the slope jump.
const StatisticMember kMaxStatistic = {.name = L"QorMax",
                                       .statistic = trialstat::maximum,
                                       .analysis = StatisticMember::Analysis::nonSmooth};
// The one linear member: doubling every trial and adding 3 turns a mean of 10 into 23, so analysis
// can carry the output as it is. For the same reason gradient evaluation answers with the output
// itself.
const StatisticMember kMeanStatistic = {.name = L"QorMean",
                                        .statistic = trialstat::mean,
                                        .analysis = StatisticMember::Analysis::linear,
                                        .outputInGradientMode = true};
// Only x is filled, with the confidence. It has to lie strictly between 0 and 1, so an omitted
// confidence, read as 0, is refused and not given a default.
const StatisticMember kMeanCIStatistic = {.name = L"QorMeanCI",
                                          .statistic = trialstat::meanCI,
                                          .analysis = StatisticMember::Analysis::arguments,
                                          .read = statistic_checks::confidence,
                                          .substitute = 1};
// The arguments (output, 0.95) give x = 0.95 and a = 1, the lower bound; (output, 0.95, 0) give a
// = 0, the upper one.
const StatisticMember kMeanCIBStatistic = {.name = L"QorMeanCIB",
                                           .statistic = trialstat::meanCIBound,
                                           .analysis = StatisticMember::Analysis::arguments,
                                           .read = statistic_checks::confidenceBound,
                                           .substitute = 1};
// Non-smooth in structure analysis, yet in gradient evaluation it answers with the output itself,
// as the mean does. The two settings act in different modes and neither implies the other.
const StatisticMember kMedianStatistic = {.name = L"QorMedian",
                                          .statistic = trialstat::median,
                                          .analysis = StatisticMember::Analysis::nonSmooth,
                                          .outputInGradientMode = true};
const StatisticMember kMinStatistic = {.name = L"QorMin",
                                       .statistic = trialstat::minimum,
                                       .analysis = StatisticMember::Analysis::nonSmooth};
// The only member that replaces notFinite: without a finite mode the result is #N/A, not #NUM!. As
// there is no substitute, that holds in the analysis modes too.
const StatisticMember kModeStatistic = {.name = L"QorMode",
                                        .statistic = trialstat::mode,
                                        .analysis = StatisticMember::Analysis::nonSmooth,
                                        .notFinite = errorvalue::na};
// Here p arrives in x, and level accepts both ends, so p = 0 and p = 1 are valid requests.
const StatisticMember kPercentileStatistic = {.name = L"QorPercentile",
                                              .statistic = trialstat::percentile,
                                              .analysis = StatisticMember::Analysis::arguments,
                                              .read = statistic_checks::level};
// The slots differ from those of the plain percentile: (output, 0.9, 0.95) gives a = 0.9 for p and
// x = 0.95 for the confidence. Swapping the check for another one would silently exchange their
// meaning. Here p = 0 and p = 1 are refused.
const StatisticMember kPercentileCIStatistic = {.name = L"QorPercentileCI",
                                                .statistic = trialstat::percentileCI,
                                                .analysis = StatisticMember::Analysis::arguments,
                                                .read = statistic_checks::levelConfidence,
                                                .substitute = 1};
// p is handed on unchanged: 0.9 reaches the statistic as x = 0.9, not as 0.1. The descending sense
// comes from the selected statistic alone.
const StatisticMember kPercentileDStatistic = {.name = L"QorPercentileD",
                                               .statistic = trialstat::percentileDescending,
                                               .analysis = StatisticMember::Analysis::arguments,
                                               .read = statistic_checks::level};
// Built on the extremes of the trials, so it is non-smooth for the same reason as the maximum and
// minimum.
const StatisticMember kRangeStatistic = {.name = L"QorRange",
                                         .statistic = trialstat::range,
                                         .analysis = StatisticMember::Analysis::nonSmooth};
// With the output alone the statistic gets x = 2 and a = NaN, where NaN asks for the mean as
// target; (output, 3, 100) gives x = 3 and a = 100. The NaN is a signal, so it must not be
// filtered out on the way.
const StatisticMember kSemiDevStatistic = {.name = L"QorSemiDev",
                                           .statistic = trialstat::lowerPartialDeviation,
                                           .analysis = StatisticMember::Analysis::arguments,
                                           .read = statistic_checks::powerTarget};
// x is a flag here, not a power as in the member above: the output alone gives 1, the lower side,
// and (output, 0) gives 0. The two checks are therefore not interchangeable.
const StatisticMember kSemiDev2Statistic = {.name = L"QorSemiDev2",
                                            .statistic = trialstat::semiDeviation,
                                            .analysis = StatisticMember::Analysis::arguments,
                                            .read = statistic_checks::lowerFlag};
// Reads its power and target exactly as QorSemiDev does, so the same arguments reach both
// statistics as the same x and a.
const StatisticMember kSemiVarStatistic = {.name = L"QorSemiVar",
                                           .statistic = trialstat::lowerPartialMoment,
                                           .analysis = StatisticMember::Analysis::arguments,
                                           .read = statistic_checks::powerTarget};
const StatisticMember kSemiVar2Statistic = {.name = L"QorSemiVar2",
                                            .statistic = trialstat::semiVariance,
                                            .analysis = StatisticMember::Analysis::arguments,
                                            .read = statistic_checks::lowerFlag};
// The substitute is a small number other than 0, used only when the skewness is not finite in the
// analysis modes.
const StatisticMember kSkewnessStatistic = {.name = L"QorSkewness",
                                            .statistic = trialstat::skewness,
                                            .analysis = StatisticMember::Analysis::smooth,
                                            .substitute = 0.1};
// The diagnostic name has a lower-case d, unlike the entry point QorStdDev.
const StatisticMember kStdDevStatistic = {.name = L"QorStddev",
                                          .statistic = trialstat::stdev,
                                          .analysis = StatisticMember::Analysis::smooth,
                                          .substitute = 1};
const StatisticMember kStdDevCIStatistic = {.name = L"QorStdDevCI",
                                            .statistic = trialstat::stdevCI,
                                            .analysis = StatisticMember::Analysis::arguments,
                                            .read = statistic_checks::confidence,
                                            .substitute = 1};
// The only smooth member without a substitute, so a standard error that is not finite gives #NUM!
// in the analysis modes as well.
const StatisticMember kStdErrStatistic = {.name = L"QorStdErr",
                                          .statistic = trialstat::stdErr,
                                          .analysis = StatisticMember::Analysis::smooth};
// Any scalar serves as target, negative ones included, since a target is a value on the output's
// own scale and not a probability.
const StatisticMember kTargetStatistic = {.name = L"QorTarget",
                                          .statistic = trialstat::targetProbability,
                                          .analysis = StatisticMember::Analysis::arguments,
                                          .read = statistic_checks::target};
// The target goes to a and the confidence to x: (output, 100, 0.95) gives a = 100 and x = 0.95.
// Unlike the other confidence interval members it has no substitute.
const StatisticMember kTargetCIStatistic = {.name = L"QorTargetCI",
                                            .statistic = trialstat::targetCI,
                                            .analysis = StatisticMember::Analysis::arguments,
                                            .read = statistic_checks::targetConfidence};
// The target is passed on as for QorTarget; the complement is not formed here but left to the
// selected statistic.
const StatisticMember kTargetDStatistic = {.name = L"QorTargetD",
                                           .statistic = trialstat::targetExceedance,
                                           .analysis = StatisticMember::Analysis::arguments,
                                           .read = statistic_checks::target};
// This member and the next report diagnostic names that differ from their entry points QorBVaR and
// QorCVaR. Both read a level in [0, 1] into x, as the percentiles do.
const StatisticMember kBVaRStatistic = {.name = L"QorValRisk",
                                        .statistic = trialstat::valueAtRisk,
                                        .analysis = StatisticMember::Analysis::arguments,
                                        .read = statistic_checks::level};
const StatisticMember kCVaRStatistic = {.name = L"QorValRiskC",
                                        .statistic = trialstat::condValueAtRisk,
                                        .analysis = StatisticMember::Analysis::arguments,
                                        .read = statistic_checks::level};
// Smooth but not linear: doubling the output multiplies its variance by 4, so analysis must not
// treat it like the mean.
const StatisticMember kVarianceStatistic = {.name = L"QorVariance",
                                            .statistic = trialstat::variance,
                                            .analysis = StatisticMember::Analysis::smooth,
                                            .substitute = 1};

}  // namespace

// The entries only bind a member to the common frame, which does the mode handling, the parameter
// checks and the calculation. The result parameter is left unnamed because the frame answers in
// the thread's scratch Value; a caller has to use the returned pointer.
Value* QorAbsDev(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kAbsDevStatistic, count, args, ctx);
}

Value* QorCITrials(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kCITrialsStatistic, count, args, ctx);
}

Value* QorCoeffVar(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kCoeffVarStatistic, count, args, ctx);
}

Value* QorExpGain(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kExpGainStatistic, count, args, ctx);
}

Value* QorExpGainRatio(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kExpGainRatioStatistic, count, args, ctx);
}

Value* QorExpLoss(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kExpLossStatistic, count, args, ctx);
}

Value* QorExpLossRatio(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kExpLossRatioStatistic, count, args, ctx);
}

Value* QorExpValMargin(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kExpValMarginStatistic, count, args, ctx);
}

Value* QorKurtosis(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kKurtosisStatistic, count, args, ctx);
}

Value* QorLexisRatio(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kLexisRatioStatistic, count, args, ctx);
}

Value* QorMax(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kMaxStatistic, count, args, ctx);
}

Value* QorMean(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kMeanStatistic, count, args, ctx);
}

Value* QorMeanCI(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kMeanCIStatistic, count, args, ctx);
}

Value* QorMeanCIB(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kMeanCIBStatistic, count, args, ctx);
}

Value* QorMedian(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kMedianStatistic, count, args, ctx);
}

Value* QorMin(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kMinStatistic, count, args, ctx);
}

Value* QorMode(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kModeStatistic, count, args, ctx);
}

Value* QorPercentile(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kPercentileStatistic, count, args, ctx);
}

Value* QorPercentileCI(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kPercentileCIStatistic, count, args, ctx);
}

Value* QorPercentileD(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kPercentileDStatistic, count, args, ctx);
}

Value* QorRange(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kRangeStatistic, count, args, ctx);
}

Value* QorSemiDev(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSemiDevStatistic, count, args, ctx);
}

Value* QorSemiDev2(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSemiDev2Statistic, count, args, ctx);
}

Value* QorSemiVar(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSemiVarStatistic, count, args, ctx);
}

Value* QorSemiVar2(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSemiVar2Statistic, count, args, ctx);
}

Value* QorSkewness(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSkewnessStatistic, count, args, ctx);
}

Value* QorStdDev(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kStdDevStatistic, count, args, ctx);
}

Value* QorStdDevCI(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kStdDevCIStatistic, count, args, ctx);
}

Value* QorStdErr(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kStdErrStatistic, count, args, ctx);
}

Value* QorTarget(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kTargetStatistic, count, args, ctx);
}

Value* QorTargetCI(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kTargetCIStatistic, count, args, ctx);
}

Value* QorTargetD(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kTargetDStatistic, count, args, ctx);
}

// Bound to the member whose diagnostic name is QorValRisk, which is the name to look for in
// messages about this function.
Value* QorBVaR(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kBVaRStatistic, count, args, ctx);
}

Value* QorCVaR(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kCVaRStatistic, count, args, ctx);
}

Value* QorVariance(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kVarianceStatistic, count, args, ctx);
}

// Shares the percentile member, so checks and results agree with QorPercentile, and diagnostics
// carry that name and not QorPtoX. A change to the member affects both entries.
Value* QorPtoX(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kPercentileStatistic, count, args, ctx);
}

Value* QorQtoX(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kPercentileDStatistic, count, args, ctx);
}

// The inverse direction of QorPtoX: args[1] is a value on the output's scale, and the answer is
// the probability that belongs to it.
Value* QorXtoP(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kTargetStatistic, count, args, ctx);
}

// Shares the member of QorTargetD; pairing it with kTargetStatistic by mistake would still
// compile, as the member types are the same.
Value* QorXtoQ(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kTargetDStatistic, count, args, ctx);
}

}  // namespace kelvo
