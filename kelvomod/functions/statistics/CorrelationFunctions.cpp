/*
 * Turns two paired samples into correlation, covariance and fitted-line results. The functions
 * that work on Values fill one PairedSums through formPairedSums, then derive their answer from
 * its means, deviation sums and constant flags. When that step returns false the call already
 * holds the error, so the sums must not be used. CORREL, PEARSON and RSQ finish in correlationOf,
 * while SLOPE, INTERCEPT and FORECAST start from slopeOf. The two rank correlations take a
 * separate path: analysis forms are settled first, then the pairs go as plain numbers to a trial
 * routine.
 */
#include "kelvomod/functions/statistics/CorrelationFunctions.h"

#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/arguments/ValueCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/functions/statistics/ValueListMoments.h"
#include "kelvomod/numeric/statistics/TrialCorrelation.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <memory>

namespace kelvo {
namespace {

// Whether every value of the list is a plain number equal to the first.
bool isConstantSample(const ValueList& values) {
  // Value lists count from 1, so values[1] is the first sample. An empty list and a single plain
  // number both pass as constant.
  const std::int32_t n = valueCount(values);
  for (std::int32_t i = 1; i <= n; ++i) {
    const Value& v = values[static_cast<std::size_t>(i)];
    // Any other kind makes the sample count as varying, so its spread is left to the operators
    // instead of being ruled out here.
    if (v.kind != kind::integer && v.kind != kind::number) return false;
    if (v.number != values[1].number) return false;
  }
  return true;
}

// The paired samples and their sums of deviation products about the means,
// formed with the operators in two passes.
struct PairedSums {
  explicit PairedSums(Context* context)
      : xs(), ys(), meanX(context), meanY(context), sxy(context), sxx(context), syy(context) {}
  ValueList xs, ys;
  // Number of pairs. It is at least 1 once formPairedSums has returned true.
  std::int32_t n = 0;
  Value meanX, meanY, sxy, sxx, syy;
  // Set by comparing the samples themselves, so that the test for no spread does not depend on
  // rounding in the means or sums.
  bool xConstant = false, yConstant = false;
};

// Collects the pairs (a as x, b as y) and forms the sums; false with the
// call's result set to the collector's error.
bool formPairedSums(FunctionCall& call, const Value& x, const Value& y, PairedSums& s) {
  const Value* status = collectValuePairs(x, y, 0, s.xs, s.ys, call.context);
  if (status->kind == kind::error) {
    call.copyOf(*status);
    return false;
  }
  // Both lists are filled pairwise, so the length of xs stands for both.
  s.n = valueCount(s.xs);
  std::int32_t flag = 0;
  s.meanX.assign(*meanOfValues(s.xs, flag, call.context));
  s.meanY.assign(*meanOfValues(s.ys, flag, call.context));
  // Leaves before any sum is formed when there are no pairs or a mean raised the flag.
  if (flag || s.n == 0) {
    call.error(errorvalue::div0);
    return false;
  }
  s.sxy.setNumber(0);
  s.sxx.setNumber(0);
  s.syy.setNumber(0);
  // Second pass, possible only now that both means are known. For x = 1, 2, 3 and y = 2, 4, 6 the
  // means are 2 and 4, giving sxy = 2 + 0 + 2 = 4, sxx = 2 and syy = 8.
  for (std::int32_t i = 1; i <= s.n; ++i) {
    Intermediate dx(call.context, subtract(s.xs[static_cast<std::size_t>(i)], s.meanX));
    Intermediate dy(call.context, subtract(s.ys[static_cast<std::size_t>(i)], s.meanY));
    Intermediate pxy(call.context, multiply(dx, dy));
    s.sxy.assign(add(s.sxy, pxy));
    Intermediate pxx(call.context, *squareValue(nullptr, &dx));
    s.sxx.assign(add(s.sxx, pxx));
    Intermediate pyy(call.context, *squareValue(nullptr, &dy));
    s.syy.assign(add(s.syy, pyy));
  }
  s.xConstant = isConstantSample(s.xs);
  s.yConstant = isConstantSample(s.ys);
  return true;
}

// r = Sxy / sqrt(Sxx Syy), #DIV/0! for a sample without spread.
Value* correlationOf(FunctionCall& call, PairedSums& s) {
  // Both samples need spread, since either one being constant would put 0 under the root. With sxy
  // = 4, sxx = 2 and syy = 8 the result is 4 / sqrt(16) = 1.
  if (s.xConstant || s.yConstant) return call.error(errorvalue::div0);
  Intermediate spread(call.context, multiply(s.sxx, s.syy));
  Intermediate root(call.context, *fnSQRT(nullptr, &spread));
  return call.copyOf(divide(s.sxy, root));
}

// The slope Sxy / Sxx into out; false (#DIV/0! set) when x has no spread.
bool slopeOf(FunctionCall& call, PairedSums& s, Value& out) {
  // Only x matters here: a constant y is valid and gives a flat line, as sxy is then 0.
  if (s.xConstant) {
    call.error(errorvalue::div0);
    return false;
  }
  out.assign(divide(s.sxy, s.sxx));
  return true;
}

// The analysis forms of the rank correlations; true when one produced the
// result.
bool rankAnalysisStep(const Value& a, const Value& b, const wchar_t* name, bool& produced) {
  // The order of the tests decides mixed pairs: an analysis form on either side wins over a
  // dimension list, and that over a dependency set. The return value says only that the pair was
  // handled; whether a result came out is in produced.
  if (a.isAnalysisForm() || b.isAnalysisForm()) {
    produced = a.analysisBinary(b, true, name);
    return true;
  }
  if (a.kind == kind::dimensionList || b.kind == kind::dimensionList) {
    produced = a.mergeDependencies(b);
    return true;
  }
  if (a.kind == kind::dependencySet || b.kind == kind::dependencySet) {
    produced = a.unionDependencies(b, true);
    return true;
  }
  return false;
}

// Shared body of the rank correlations. Name goes to the analysis step, and rank computes the
// coefficient from n pairs of plain numbers.
template <class Rank>
Value* rankCorrelation(Value* a0, Value* a1, Context* context, const wchar_t* name, Rank rank) {
  FunctionCall call(context);
  bool produced = false;
  if (rankAnalysisStep(*a0, *a1, name, produced)) return call.produced(produced);
  NumberList xs, ys;
  const Value* status = collectNumberPairs(*a0, *a1, 0, xs, ys, context);
  if (status->kind == kind::error) return call.copyOf(*status);
  const std::int32_t n = numberCount(xs);
  // Fewer than two pairs skip the routine and yield NAN, so they end in the same #DIV/0! as a
  // coefficient that is not finite.
  const double r = n < 2 ? NAN : rank(context, n, xs.data(), ys.data());
  return std::isfinite(r) ? call.number(r) : call.error(errorvalue::div0);
}

}  // namespace

Value* fnCORREL(Value* /*result*/, Value* a0, Value* a1, Context* context, std::int32_t sample) {
  FunctionCall call(context);
  auto s = std::make_unique<PairedSums>(context);
  if (!formPairedSums(call, *a0, *a1, *s)) return call.result();
  // A single pair of plain numbers would fail in correlationOf anyway. This test also covers other
  // kinds, which are not recognised as constant.
  if (sample && s->n == 1) return call.error(errorvalue::div0);
  return correlationOf(call, *s);
}

Value* fnCOVAR(Value* /*result*/, Value* a0, Value* a1, Context* context, std::int32_t sample) {
  FunctionCall call(context);
  auto s = std::make_unique<PairedSums>(context);
  if (!formPairedSums(call, *a0, *a1, *s)) return call.result();
  // Needed because the sample divisor n - 1 would be 0. The population form accepts one pair and
  // divides by 1.
  if (sample && s->n == 1) return call.error(errorvalue::div0);
  // With sxy = 4 from three pairs, the sample covariance is 4 / 2 = 2 and the population
  // covariance 4 / 3. Constant samples are no error here, unlike in the correlation.
  const double divisor = sample ? s->n - 1.0 : static_cast<double>(s->n);
  return call.copyOf(divide(s->sxy, divisor));
}

Value* fnPEARSON(Value* /*result*/, Value* a0, Value* a1, Context* context) {
  return fnCORREL(nullptr, a0, a1, context, 0);
}

Value* fnRSQ(Value* /*result*/, Value* a0, Value* a1, Context* context) {
  FunctionCall call(context);
  auto s = std::make_unique<PairedSums>(context);
  if (!formPairedSums(call, *a0, *a1, *s)) return call.result();
  // The correlation is taken out of the call as an intermediate first, so an error can be passed
  // on before squaring. The sign is lost: r = -0.5 gives 0.25.
  Intermediate r(context, *correlationOf(call, *s));
  if (r.kind == kind::error) return call.copyOf(r);
  return call.copyOf(*squareValue(nullptr, &r));
}

Value* fnSLOPE(Value* /*result*/, Value* knownY, Value* knownX, Context* context) {
  FunctionCall call(context);
  auto s = std::make_unique<PairedSums>(context);
  // The y sample comes first in the argument list but formPairedSums wants x first, hence the
  // swap. Keeping the order would fit x on y.
  if (!formPairedSums(call, *knownX, *knownY, *s)) return call.result();
  Value slope(context);
  if (!slopeOf(call, *s, slope)) return call.result();
  return call.copyOf(slope);
}

Value* fnINTERCEPT(Value* /*result*/, Value* knownY, Value* knownX, Context* context) {
  FunctionCall call(context);
  auto s = std::make_unique<PairedSums>(context);
  if (!formPairedSums(call, *knownX, *knownY, *s)) return call.result();
  Value slope(context);
  if (!slopeOf(call, *s, slope)) return call.result();
  // The fitted line passes through the point of the means, so the intercept is meanY - slope *
  // meanX. Means 2 and 4 with slope 2 give 0.
  Intermediate shift(context, multiply(slope, s->meanX));
  return call.copyOf(subtract(s->meanY, shift));
}

Value* fnFORECAST(Value* /*result*/, Value* x, Value* knownY, Value* knownX, Context* context) {
  FunctionCall call(context);
  auto s = std::make_unique<PairedSums>(context);
  if (!formPairedSums(call, *knownX, *knownY, *s)) return call.result();
  Value slope(context);
  if (!slopeOf(call, *s, slope)) return call.result();
  // Works from the distance to meanX, so no intercept is needed. With means 2 and 4, slope 2 and x
  // = 5, the offset is 3, the rise 6 and the result 10.
  Intermediate offset(context, subtract(*x, s->meanX));
  Intermediate rise(context, multiply(slope, offset));
  return call.copyOf(add(s->meanY, rise));
}

Value* fnSTEYX(Value* /*result*/, Value* knownY, Value* knownX, Context* context) {
  FunctionCall call(context);
  auto s = std::make_unique<PairedSums>(context);
  if (!formPairedSums(call, *knownX, *knownY, *s)) return call.result();
  // Two pairs always lie on a line and leave n - 2 = 0 as divisor, so at least three are required.
  // The x test protects the division by sxx.
  if (s->n <= 2 || s->xConstant) return call.error(errorvalue::div0);
  // Syy - Sxy^2 / Sxx: the residual sum of squares of the fitted line.
  Intermediate explainedNumerator(context, *squareValue(nullptr, &s->sxy));
  Intermediate explained(context, divide(explainedNumerator, s->sxx));
  Intermediate residual(context, subtract(s->syy, explained));
  // For x = 1, 2, 3 and y = 1, 3, 2 the sums are sxy = 1, sxx = 2 and syy = 2. The residual is 2 -
  // 1 / 2 = 1.5, divided by 3 - 2 = 1, and the root is about 1.22.
  Intermediate radicand(context, divide(residual, s->n - 2.0));
  // An exact fit may round just below 0.
  if ((radicand.kind == kind::number || radicand.kind == kind::integer) && radicand.number < 0)
    radicand.setNumber(0);
  return call.copyOf(*fnSQRT(nullptr, &radicand));
}

Value* fnCORREL_RHO(Value* /*result*/, Value* a0, Value* a1, Context* context) {
  return rankCorrelation(a0, a1, context, L"CORREL.RHO",
                         [](Context* c, std::int32_t n, const double* x, const double* y) {
                           return trialSpearmanRho(c, n, x, y, nullptr, nullptr, nullptr, nullptr,
                                                   false);
                         });
}

Value* fnCORREL_TAU(Value* /*result*/, Value* a0, Value* a1, Context* context) {
  return rankCorrelation(a0, a1, context, L"CORREL.TAU",
                         [](Context* c, std::int32_t n, const double* x, const double* y) {
                           return trialKendallTau(c, n, x, y, nullptr, nullptr, false);
                         });
}

}  // namespace kelvo
