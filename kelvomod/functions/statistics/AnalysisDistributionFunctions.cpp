// EXPONDIST, FISHER, FISHERINV, GAMMA, GAMMALN, LOGINV, NEGBINOMDIST,
// POISSON, STANDARDIZE and WEIBULL over the runtime operators.
#include "kelvomod/functions/statistics/AnalysisDistributionFunctions.h"

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/distributions/families/DiscreteCountMath.h"
#include "kelvomod/distributions/special/Factorials.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/statistics/DistributionArguments.h"
#include "kelvomod/functions/statistics/OperatorArithmetic.h"
#include "kelvomod/numeric/special/DiscreteHelpers.h"
#include "kelvomod/numeric/special/GammaFunctions.h"
#include "kelvomod/numeric/special/StatusWrappers.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace kelvo {
namespace {

// The largest signed 32-bit integer. Counts must lie below it; the value itself is refused.
constexpr double kLargestCountArgument = 2147483647.0;

// The analysis entry of a function of several arguments: in modes 19 and 20
// the non-smoothly used arguments (one or two, marked by their positions in
// nonSmooth) are marked and the others combined in; in mode 18 the
// dimension lists of the first three arguments; in mode 21 the dependency
// sets of all, counted when a non-smoothly used argument holds one.
Value* openAnalysisEntry(FunctionCall& call, std::initializer_list<const Value*> args,
                         std::initializer_list<std::size_t> nonSmooth, const wchar_t* name) {
  // Null means that no analysis case applied and the caller must compute the value. Any other
  // result is final and is returned as it is. Callers pass at least two arguments, since all[1] is
  // read below without a test.
  std::vector<const Value*> all(args);
  std::vector<const Value*> marked;
  std::vector<const Value*> combined;
  for (std::size_t i = 0; i < all.size(); ++i) {
    bool isMarked = false;
    for (std::size_t m : nonSmooth) isMarked = isMarked || m == i;
    (isMarked ? marked : combined).push_back(all[i]);
  }
  // nonSmooth must name one or two valid positions: marked[0] is read without a test, and a third
  // marked argument would be left out.
  const bool handled = marked.size() == 2 ? analysisNonSmooth2(*marked[0], *marked[1], true, name)
                                          : analysisNonSmooth(*marked[0], true, name);
  if (handled) {
    // The result so far sits in the scratch Value. Each turn takes it as the left operand and
    // combines the next argument into it, so the scratch must not be used for anything else in
    // between.
    for (const Value* other : combined) {
      Operand soFar(call.context, call.scratch);
      if (!(*soFar).analysisCombine(*other, name)) return call.produced(false);
    }
    return call.result();
  }
  // The size test guards the three reads. For a call of four arguments, such as WEIBULL, the
  // fourth is not part of this step.
  if (all.size() >= 3 && dependenciesOfThree(*all[0], *all[1], *all[2])) return call.result();
  bool anySet = false;
  bool counted = false;
  for (const Value* v : all) anySet = anySet || v->kind == kind::dependencySet;
  for (const Value* v : marked) counted = counted || v->kind == kind::dependencySet;
  if (!anySet) return nullptr;
  // The union starts with the first two arguments, and the loop then adds the rest one at a time
  // to the result in the scratch Value.
  if (!all[0]->unionDependencies(*all[1], counted)) return call.produced(false);
  for (std::size_t i = 2; i < all.size(); ++i) {
    Operand soFar(call.context, call.scratch);
    if (!(*soFar).unionDependencies(*all[i], counted)) return call.produced(false);
  }
  return call.result();
}

// x (relation) c puts x out of the domain: true for a value that compares
// so, and for a trial vector with a sample that does (which also records
// error 42).
bool outsideDomain(FunctionCall& call, const Value& x, RelationCode relation, double c) {
  // The value as a whole is compared first, then the single samples. One sample of -0.5 is enough
  // to put a trial vector outside a domain that starts at 0.
  if (x.compareWithNumber(c, relation)) return true;
  if (!x.testSamples(c, relation)) return false;
  call.recordError(kErrorVectorEvaluation);
  return true;
}

// Arguments are tried in list order, so the leftmost error is the one returned.
Value* firstError(FunctionCall& call, std::initializer_list<const Value*> args) {
  for (const Value* v : args)
    if (v->kind == kind::error) return call.copyOf(*v);
  return nullptr;
}

// The operators' result as the call's result.
Value* operatorResult(FunctionCall& call, const Operand& r) { return call.copyOf(*r); }

// A trial vector whose every sample s becomes f(s); #N/A when it cannot be
// sized.
template <class F>
Value* mapSamples(FunctionCall& call, const Value& x, F f) {
  // The cast is unchecked: callers must have tested hasSamples(x) first.
  const auto& source = static_cast<const VectorValue&>(*x.payload);
  const std::int32_t n = source.count;
  // Samples are numbered from 1, so slot 0 stays unused and the buffer has n + 1 entries. All
  // samples are computed before the scratch Value is resized, so the loop never reads a source
  // that the resizing has changed.
  std::vector<double> mapped(static_cast<std::size_t>(n) + 1, 0.0);
  for (std::int32_t i = 1; i <= n; ++i) mapped[static_cast<std::size_t>(i)] = f(source.element(i));
  if (!call.scratch.setKindSized(kind::trialVector, n)) return call.error(errorvalue::na);
  static_cast<VectorValue&>(*call.scratch.payload).copyFrom(n, mapped.data());
  return call.result();
}

bool hasSamples(const Value& x) { return x.kind == kind::trialVector && x.payload; }

// GAMMA (exponential set) and GAMMALN.
Value* gammaEntry(Value* x, bool exponential, const wchar_t* name) {
  FunctionCall call(*x);
  if (analysisNonSmooth(*x, true, name) || dependenciesOfOne(*x)) return call.result();
  if (x->kind == kind::dependencySet) return call.produced(x->passDependencies(true));
  const auto of = [exponential](double v) {
    // NaN marks a sample outside the domain in its own place and leaves the other samples usable.
    // A plain number of 0 or less gets #NUM! further down instead.
    if (v <= 0) return std::numeric_limits<double>::quiet_NaN();
    // Gamma itself, not e^lnGamma, so that whole arguments give whole
    // factorials.
    return exponential ? std::tgamma(v) : logGamma(v);
  };
  if (x->kind == kind::dimArray) {
    // Captures nothing, so it can be passed as a plain function pointer; the choice between the
    // two functions travels as the second number.
    const auto element = [](double v, double exponentialFlag) {
      if (v <= 0) return std::numeric_limits<double>::quiet_NaN();
      return exponentialFlag != 0 ? std::tgamma(v) : logGamma(v);
    };
    return call.produced(mapPayloadElements(*x, element, exponential ? 1 : 0, call.scratch));
  }
  if (hasSamples(*x)) return mapSamples(call, *x, of);
  if (x->kind == kind::error) return call.copyOf(*x);
  if (!isPlainNumber(*x)) return call.error(errorvalue::value);
  if (x->number <= 0) return call.error(errorvalue::num);
  // GAMMA(5) gives 24. GAMMA(172) is beyond the double range and tgamma returns infinity, so the
  // result goes through finiteResult.
  return finiteResult(call, of(x->number));
}

// The Poisson sum over i of mean^i / i! times e^-mean (i = k alone when
// not cumulative), each term from the last (times mean, over i) so that
// none overflows; a cumulative sum stops once its terms no longer change
// it. T is double for one sample, or Operand for the other kinds; constant
// makes a T of a number, settled tells whether a term's share of the sum
// no longer counts, and exponential gives e^x.
template <class T, class Constant, class Settled, class Exponential>
T poissonSeries(const T& mean, double k, bool cumulative, Constant constant, Settled settled,
                Exponential exponential) {
  // Both start at the term for i = 0, which is 1. With mean 2 and k = 2 the terms are 1, 2 and 2:
  // the sum 5 times e^-2 is about 0.677, the last term alone about 0.271.
  T term = constant(1.0);
  T sum = constant(1.0);
  for (double i = 1; i <= k; ++i) {
    term = term * mean / constant(i);
    // A single probability needs the term at k itself, so this case runs the loop to its end.
    if (!cumulative) continue;
    sum = sum + term;
    // Terms grow while i is below the mean and shrink after it, so once a share is negligible the
    // later ones are smaller still.
    if (settled(term / sum)) break;
  }
  return (cumulative ? sum : term) * exponential(-mean);
}

// A term with a smaller share than this can move the sum by its last bit at most.
constexpr double kNegligibleShare = std::numeric_limits<double>::epsilon() / 2;

double poissonOfSample(double mean, double k, bool cumulative) {
  // The settled test is a negated comparison so that a NaN share also ends the loop; otherwise a
  // NaN mean would run through all k terms.
  return poissonSeries(
      mean, k, cumulative, [](double c) { return c; },
      [](double share) { return !(share >= kNegligibleShare); },
      [](double x) { return std::exp(x); });
}

// Serves means that are neither a plain number nor a vector of samples; the arithmetic runs on
// Operands.
Operand poissonOfOperand(Context* context, const Value& mean, double k, bool cumulative) {
  return poissonSeries(
      Operand(context, mean), k, cumulative, [context](double c) { return Operand(context, c); },
      [](const Operand& share) {
        return (*share).compareWithNumber(kNegligibleShare, relation::less);
      },
      [](const Operand& x) { return expOf(x); });
}

}  // namespace

Value* fnEXPONDIST(Value* /*result*/, Value* x, Value* lambda, Value* cumulative, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* decided = openAnalysisEntry(call, {x, lambda, cumulative}, {2}, L"EXPONDIST"))
    return decided;
  if (cumulative->kind == kind::error) return call.copyOf(*cumulative);
  if (!isPlainNumber(*cumulative)) return call.error(errorvalue::value);
  // x may be 0, but the rate may not.
  if (outsideDomain(call, *x, relation::less, 0) ||
      outsideDomain(call, *lambda, relation::lessEqual, 0))
    return call.error(errorvalue::num);
  const Operand rate(ctx, *lambda);
  const Operand e = expOf(-(rate * Operand(ctx, *x)));
  // With x = 2 and lambda = 0.5, e is e^-1, about 0.368: the cumulative value is 0.632 and the
  // density 0.184.
  return operatorResult(call, cumulative->number != 0 ? Operand(ctx, 1.0) - e : rate * e);
}

Value* fnFISHER(Value* /*result*/, Value* x, Context* ctx) {
  FunctionCall call(ctx);
  // The ends are refused too: at 1 the quotient below would divide by 0, and at -1 it would take
  // the logarithm of 0.
  if (outsideDomain(call, *x, relation::lessEqual, -1) ||
      outsideDomain(call, *x, relation::greaterEqual, 1))
    return call.error(errorvalue::num);
  const Operand v(ctx, *x);
  const Operand one(ctx, 1.0);
  // FISHER(0.5) is ln(1.5 / 0.5) / 2, about 0.549.
  return operatorResult(call, lnOf((one + v) / (one - v)) / Operand(ctx, 2.0));
}

Value* fnFISHERINV(Value* /*result*/, Value* y, Context* ctx) {
  FunctionCall call(ctx);
  // Beyond 20 on either side the result equals 1 or -1 to double precision. Stopping here also
  // keeps e^(2y) from overflowing, which would leave infinity over infinity.
  if (y->compareWithNumber(20, relation::greater)) return call.produced(y->constantLike(1, false));
  if (y->compareWithNumber(-20, relation::less)) return call.produced(y->constantLike(-1, false));
  if (y->kind == kind::dimArray) {
    call.recordError(kErrorVectorEvaluation);
    return call.error(errorvalue::na);
  }
  if (hasSamples(*y))
    return mapSamples(call, *y, [](double s) {
      // The cut is repeated for each sample, because a vector can hold a few large samples among
      // ordinary ones.
      if (s > 20) return 1.0;
      if (s < -20) return -1.0;
      const double e = std::exp(2 * s);
      return (e - 1) / (e + 1);
    });
  const Operand e = expOf(Operand(ctx, *y) * Operand(ctx, 2.0));
  const Operand one(ctx, 1.0);
  // For y = 0.5, e is about 2.718, so the result is 1.718 / 3.718, about 0.462.
  return operatorResult(call, (e - one) / (e + one));
}

Value* fnGAMMA(Value* /*result*/, Value* x) { return gammaEntry(x, true, L"GAMMA"); }

Value* fnGAMMALN(Value* /*result*/, Value* x, Context* /*ctx*/) {
  return gammaEntry(x, false, L"GAMMALN");
}

Value* fnLOGINV(Value* /*result*/, Value* p, Value* mean, Value* sd, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* decided = openAnalysisEntry(call, {p, mean, sd}, {0}, L"LOGINV")) return decided;
  if (Value* failed = firstError(call, {p, mean, sd})) return failed;
  // Only p has to be a plain number, since z is computed from it once; mean and sd stay Operands.
  if (!isPlainNumber(*p)) return call.error(errorvalue::value);
  // p of exactly 0 or 1 is refused, as the normal quantile is infinite there.
  if (p->number <= 0 || p->number >= 1 || outsideDomain(call, *sd, relation::lessEqual, 0))
    return call.error(errorvalue::num);
  double z = 0;
  if (normalStdInvClamped(p->number, &z) != kEvalOk) return call.error(errorvalue::num);
  // For p = 0.5 z is 0, so the result is e^mean whatever sd is.
  return operatorResult(call, expOf(Operand(ctx, *sd) * Operand(ctx, z) + Operand(ctx, *mean)));
}

Value* fnNEGBINOMDIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  // Must come before the references below, which read the first three arguments.
  if (count < 3) return call.error(errorvalue::value);
  const Value& f = args[0];
  const Value& s = args[1];
  const Value& p = args[2];
  if (Value* decided = openAnalysisEntry(call, {&f, &s, &p}, {0, 1}, L"NEGBINOMDIST"))
    return decided;
  // Goes over the whole list, so an error in the optional fourth argument is returned as well.
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
  const bool cumulative = count >= 4 && args[3].kind != kind::missing && args[3].number != 0;
  if (!isPlainNumber(f) || !isPlainNumber(s)) return call.error(errorvalue::value);
  if (f.number >= kLargestCountArgument || f.number < 0 || s.number <= 0 ||
      s.number >= kLargestCountArgument || outsideDomain(call, p, relation::lessEqual, 0) ||
      outsideDomain(call, p, relation::greaterEqual, 1))
    return call.error(errorvalue::num);
  // Fractions are cut only after the range checks, so 2.9 failures count as 2.
  const double failures = std::floor(f.number);
  const double successes = std::floor(s.number);
  if (cumulative) {
    // The cumulative form needs one number for p; the single probability below also accepts other
    // kinds through Operand.
    if (!isPlainNumber(p)) return call.error(errorvalue::value);
    NegBinomialMath record;
    record.prob = p.number;
    record.successes = successes;
    return evaluatedResult(call, [&](double* out) { return record.cdf(failures, out); });
  }
  double ways = 0;
  // The number of orders in which the failures can fall before the last success. For 2 failures
  // and 3 successes it is C(4, 2) = 6, and with p = 0.5 the result is 0.25 * 0.125 * 6 = 0.1875.
  if (!binomialCoefficient(failures + successes - 1, successes - 1, ways))
    return call.error(errorvalue::num);
  const Operand q(ctx, p);
  return operatorResult(call, powRealOf(Operand(ctx, 1.0) - q, failures) *
                                  (powRealOf(q, successes) * Operand(ctx, ways)));
}

Value* fnPOISSON(Value* /*result*/, Value* x, Value* mean, Value* cumulative, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* decided = openAnalysisEntry(call, {x, mean, cumulative}, {0, 2}, L"POISSON"))
    return decided;
  if (Value* failed = firstError(call, {x, mean, cumulative})) return failed;
  if (!isPlainNumber(*x) || !isPlainNumber(*cumulative)) return call.error(errorvalue::value);
  if (x->number < 0 || x->number >= kLargestCountArgument ||
      outsideDomain(call, *mean, relation::less, 0))
    return call.error(errorvalue::num);
  // A fractional count is cut, so x = 2.9 is taken as 2.
  const double k = truncated(x->number);
  const bool sum = cumulative->number != 0;
  // The mean decides the route: samples are mapped one by one, other kinds that are not plain
  // numbers run the series on Operands, and a plain number uses the library functions.
  if (hasSamples(*mean))
    return mapSamples(call, *mean, [&](double m) { return poissonOfSample(m, k, sum); });
  if (!isPlainNumber(*mean)) return operatorResult(call, poissonOfOperand(ctx, *mean, k, sum));
  return finiteResult(call, sum ? poissonCdf(mean->number, k) : poissonPmf(mean->number, k));
}

Value* fnSTANDARDIZE(Value* /*result*/, Value* x, Value* mean, Value* sd, Context* ctx) {
  FunctionCall call(ctx);
  // Only sd is restricted, because it is the divisor. STANDARDIZE(42, 40, 1.5) gives 2 / 1.5,
  // about 1.333.
  if (outsideDomain(call, *sd, relation::lessEqual, 0)) return call.error(errorvalue::num);
  return operatorResult(call, (Operand(ctx, *x) - Operand(ctx, *mean)) / Operand(ctx, *sd));
}

Value* fnWEIBULL(Value* /*result*/, Value* x, Value* alpha, Value* beta, Value* cumulative,
                 Context* ctx) {
  FunctionCall call(ctx);
  if (Value* decided = openAnalysisEntry(call, {x, alpha, beta, cumulative}, {3}, L"WEIBULL"))
    return decided;
  if (Value* failed = firstError(call, {x, alpha, beta, cumulative})) return failed;
  if (outsideDomain(call, *x, relation::less, 0) ||
      outsideDomain(call, *alpha, relation::lessEqual, 0) ||
      outsideDomain(call, *beta, relation::lessEqual, 0))
    return call.error(errorvalue::num);
  if (!isPlainNumber(*cumulative)) return call.error(errorvalue::value);
  const bool density = cumulative->number == 0;
  // At x = 0 the density is the formula's limit: 1 / beta for shape 1, 0
  // above it, none below it; the cumulative value is 0.
  if (x->compareWithNumber(0, relation::equal) && isPlainNumber(*alpha)) {
    // The cumulative case leaves first, so the tests on the shape below concern the density alone.
    if (!density) return call.number(0);
    if (alpha->number < 1) return call.error(errorvalue::num);
    if (alpha->number > 1) return call.number(0);
    return operatorResult(call, Operand(ctx, 1.0) / Operand(ctx, *beta));
  }
  const Operand shape(ctx, *alpha);
  const Operand scale(ctx, *beta);
  const Operand at(ctx, *x);
  // With x = 2, alpha = 2 and beta = 4, t is 0.25 and survival about 0.779. The cumulative value
  // is then 0.221, and the density 2 / 16 * 2 * 0.779, about 0.195.
  const Operand t = powerOf(at / scale, shape);
  const Operand survival = expOf(-t);
  if (!density) return operatorResult(call, Operand(ctx, 1.0) - survival);
  return operatorResult(
      call, shape / powerOf(scale, shape) * powerOf(at, shape - Operand(ctx, 1.0)) * survival);
}

}  // namespace kelvo
