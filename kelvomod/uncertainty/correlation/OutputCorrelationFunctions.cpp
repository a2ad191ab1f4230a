// QorCorrelation, QorKendallTau and QorSpearmanRho: the product-moment and
// rank correlations of the trials of two simulation outputs (or of two
// lists of numbers). The registration pass asks both outputs to keep their
// trials for the statistic.
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/numeric/statistics/TrialCorrelation.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/uncertainty/correlation/CorrelationFamily.h"
#include "kelvomod/uncertainty/statistics/ReferencedOutput.h"
#include "kelvomod/uncertainty/statistics/StatisticFunction.h"

#include <cmath>

namespace kelvo {
namespace {

// The result of a statistic that is not finite in the analysis modes.
constexpr double kAnalysisSubstitute = 0.1;

using PairStatistic = double (*)(std::int32_t n, const double* x, const double* y);

// One row for each statistic, holding what sets the three functions apart; outputCorrelation does
// the rest. The row's code has to match its statistic, since the code decides what the outputs
// keep their trials for.
struct OutputCorrelation {
  const wchar_t* name;
  TrialStatistic code;  // the statistic that the outputs keep their trials for
  PairStatistic statistic;
};

// In these two modes a statistic that is not finite gives kAnalysisSubstitute instead of #NUM!.
bool inAnalysisMode(const Context& c) {
  return c.evalMode == kind::linearityNode || c.evalMode == kind::degreeMap;
}

// The steps run from dependency collection through analysis and registration to the calculation,
// and the first that applies ends the call. The number lists are therefore read only when none of
// the earlier passes has produced the result.
Value* outputCorrelation(const OutputCorrelation& member, std::int32_t count, Value* args,
                         Context* ctx) {
  FunctionCall call(ctx);
  // Has to come first, because args[0] and args[1] are read below without another check.
  if (count < 2) return call.error(errorvalue::value);
  Context& c = *ctx;
  if (unionDependenciesOfArgs(count, args, true)) return call.result();
  // The analysis takes over only while the current slot holds no trials. Once it has some, a call
  // in an analysis mode goes on to the real statistic.
  if (currentTrialSlot(c, false).trialCount == 0 && inAnalysisMode(c) &&
      analysisOverArguments(count, args, true, member.name))
    return call.result();
  // Both outputs must accept the request. A negative answer for either gives #REF!, and if the
  // first refuses, the second is not asked. An accepted registration gives 0, unless the analysis
  // over the arguments supplies the result.
  if (isStatisticRegistration(c)) {
    if (registerStatisticRequest(c, args[0], member.code) < 0 ||
        registerStatisticRequest(c, args[1], member.code) < 0)
      return call.error(errorvalue::ref);
    if (analysisOverArguments(count, args, true, nullptr)) return call.result();
    call.scratch.setInteger(0);
    return call.result();
  }
  NumberList x;
  NumberList y;
  if (collectNumbers(args[0], 0, x, ctx, true, 0)->kind == kind::error) return call.result();
  if (collectNumbers(args[1], 0, y, ctx, true, 0)->kind == kind::error) return call.result();
  const std::int32_t n = numberCount(x);
  // Trials are paired by position, so lists of 1000 and 999 numbers give #N/A rather than being
  // cut to the shorter.
  if (n != numberCount(y)) return call.error(errorvalue::na);
  // Two empty lists, or two of one number each, pass the length test. They become NaN here without
  // calling the statistic, and so end as 0.1 in an analysis mode and as #NUM! otherwise.
  const double s = n < 2 ? std::nan("") : member.statistic(n, x.data(), y.data());
  if (std::isfinite(s)) return call.number(s);
  if (inAnalysisMode(c)) return call.number(kAnalysisSubstitute);
  return call.error(errorvalue::num);
}

// The lambdas in these rows capture nothing, which lets them convert to the plain PairStatistic
// pointer.
const OutputCorrelation kPearson{L"QorCorrelation", 17,
                                 [](std::int32_t n, const double* x, const double* y) {
                                   return trialCorrelation(nullptr, n, x, y, false);
                                 }};
const OutputCorrelation kKendall{
    L"QorKendallTau", 37, [](std::int32_t n, const double* x, const double* y) {
      return trialKendallTau(nullptr, n, x, y, nullptr, nullptr, false);
    }};
const OutputCorrelation kSpearman{
    L"QorSpearmanRo", 38, [](std::int32_t n, const double* x, const double* y) {
      return trialSpearmanRho(nullptr, n, x, y, nullptr, nullptr, nullptr, nullptr, false);
    }};

}  // namespace

Value* QorCorrelation(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return outputCorrelation(kPearson, count, args, ctx);
}

Value* QorKendallTau(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return outputCorrelation(kKendall, count, args, ctx);
}

Value* QorSpearmanRho(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return outputCorrelation(kSpearman, count, args, ctx);
}

}  // namespace kelvo
