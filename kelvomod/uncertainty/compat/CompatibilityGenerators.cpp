// The compatibility generators: each reads its parameters, an optional
// lower and upper bound, one trailing argument that has no effect (and,
// for the lognormal ones, a shift after it), and draws one number per
// trial at the variable's prepared number j.
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/compat/CompatibilityFunctions.h"
#include "kelvomod/uncertainty/generators/GeneratorTrials.h"

#include <cmath>
#include <limits>

namespace kelvo {
namespace {

// Turns a call of one of the compatibility generators into one draw per trial. Each public entry
// is a thin wrapper that hands runCompatGenerator a constant CompatGenerator row. The runner
// settles the calls that need no draw, checks the argument kinds, and loads parameters, bounds and
// shift into numbered slots. For each trial it then packs those slots and the uniform number into
// a CompatTrial and calls the row's draw function. That function maps the argument order and units
// onto CVariateGenerator, so the differences between the functions live in the rows and not in the
// runner.
constexpr double kCompatInf = std::numeric_limits<double>::infinity();

// One trial's parameters p[0..], bounds, shift and uniform number.
struct CompatTrial {
  // Points into an array local to the runner's lambda, so it is valid only during the draw call
  // and must not be kept.
  const double* p;
  // Minus infinity when the argument is left out, just as upper is then plus infinity; an omitted
  // bound thus needs no flag.
  double lower;
  double upper;
  // Stays 0 unless the row sets shiftAfterTrailing; only the two lognormal draws read it.
  double shift;
  double u;
};

using CompatDraw = double (*)(CVariateGenerator& g, const CompatTrial& t);

// One row of the table. The order of the fields matters, because the rows below are filled by
// position.
struct CompatGenerator {
  DistKind distKind;
  // Called k in the runner. It fixes the whole argument layout: lower at k, upper at k + 1, the
  // trailing argument at k + 2 and the shift, if there is one, at k + 3.
  std::int32_t parameterCount;
  CompatDraw draw;
  bool shiftAfterTrailing = false;  // the lognormal ones
  // Applies to the argument at index 2 only; other parameters left out become 0.
  double missingThird = 0;          // a third parameter not given (cb_beta's scale)
};

// A count truncated toward zero to 32 bits; -1 (outside every family) for
// NaN or a count beyond them.
std::int32_t compatCount(double x) {
  // The test is negated so that NaN, which fails every comparison, is caught too. It must come
  // before the cast, since converting a double outside the 32-bit range is undefined. 2.9 gives 2,
  // -0.5 gives 0 and 3e9 gives -1.
  if (!(std::fabs(x) < 2147483648.0)) return -1;
  return static_cast<std::int32_t>(x);
}

// A bound argument: its value when given (kind 2 or above), else none.
bool boundGiven(std::int32_t position, std::int32_t argc, const Value* args) {
  // The position is tested first, so args is not read past argc. An argument that is present but
  // of a kind below boolean counts as not given and leaves the bound at its default.
  return position < argc && args[position].kind >= kind::boolean;
}

Value* runCompatGenerator(const CompatGenerator& member, std::int32_t variableIndex,
                          std::int32_t argc, const Value* args, Context* context) {
  // Built before the null test because even the error for a null context is returned through it.
  FunctionCall call(context);
  if (!context) return call.error(errorvalue::value);
  Context& c = *context;
  const TrialSlot trial = currentTrialSlot(c, false);
  // When this returns true the result is already in call, so nothing after it may run; the
  // generator is not touched in that case.
  if (generatorCallSettled(call, c, trial, member.distKind, variableIndex, argc, args, false, true))
    return call.result();
  const GeneratorTrials trials(c, trial, variableIndex);
  const std::int32_t k = member.parameterCount;
  // With k = 2 the parameters are at 0 and 1, the bounds at 2 and 3, this argument at 4 and the
  // lognormal shift at 5.
  const std::int32_t trailing = k + 2;
  // All arguments are checked before one is read, from left to right. The first that is an error
  // or of an unaccepted kind decides the result, even if it is the trailing one whose value is not
  // used.
  for (std::int32_t i = 0; i < argc; ++i) {
    const Value& v = args[i];
    if (v.kind == kind::error) return call.copyOf(v);
    // The trailing argument may be text but not a trial vector; the others may hold one number per
    // trial.
    const bool accepted = i == trailing ? v.kind <= kind::number || v.kind == kind::text
                                        : v.kind <= kind::trialVector;
    if (!accepted) return call.error(errorvalue::num);
  }
  // Parameters 0..k-1, lower k, upper k+1, shift k+2.
  GeneratorParameters parameters;
  for (std::int32_t i = 0; i < k; ++i) {
    if (i >= argc) {
      // A left-out parameter is not an error here: it becomes 0, or missingThird at index 2.
      // cb_beta called with two shapes thus gets scale 1.
      parameters.set(i, i == 2 ? member.missingThird : 0);
      continue;
    }
    if (!parameters.readOne(i, args[i], trials.count())) return call.error(errorvalue::num);
  }
  const std::int32_t shiftPosition = member.shiftAfterTrailing ? trailing + 1 : -1;
  // Source positions for lower, upper and shift. The slots they are stored in are k, k + 1 and k +
  // 2, so for the shift the two differ: with k = 2 it is read from argument 5 and stored in slot
  // 4.
  const std::int32_t positions[] = {k, k + 1, shiftPosition};
  const double defaults[] = {-kCompatInf, kCompatInf, 0};
  for (std::int32_t b = 0; b < 3; ++b) {
    const std::int32_t at = positions[b];
    // A negative position means the row has no shift argument, and the default 0 is stored. Each
    // of the three slots is set one way or the other, because the draw below reads them all.
    if (at < 0 || !boundGiven(at, argc, args))
      parameters.set(k + b, defaults[b]);
    else if (!parameters.readOne(k + b, args[at], trials.count()))
      return call.error(errorvalue::num);
  }
  CVariateGenerator& generator = *c.variateGenerator;
  return trials.draw(call, [&](std::int32_t j, double u) {
    double p[GeneratorParameters::kMax] = {};
    // Copies the values of trial j from every slot, so that bounds and shift can be picked by k.
    // kMax must therefore be at least k + 3, which is 7 for the four parameters of kCbBeta2.
    for (std::int32_t i = 0; i < GeneratorParameters::kMax; ++i) p[i] = parameters.at(i, j);
    return member.draw(generator, {p, p[k], p[k + 1], p[k + 2], u});
  });
}

// low and high of the uniform ones: a bound strictly inside (minimum,
// maximum) replaces the end, a crossed one leaves it.
double compatUniform(CVariateGenerator& g, const CompatTrial& t, bool integer) {
  // The bounds are folded into the ends because drawUniform is given no separate bounds. For 0 to
  // 10 with bounds 3 and 8 the draw runs from 3 to 8. With bounds 5 and 2 the lower one is taken
  // and the crossed upper one ignored, giving 5 to 10. Infinite defaults fail both tests and leave
  // the ends as they are.
  const double low = t.p[0] < t.lower && t.lower < t.p[1] ? t.lower : t.p[0];
  const double high = t.lower < t.upper && t.upper < t.p[1] ? t.upper : t.p[1];
  return g.drawUniform(low, high, integer, t.u, 0);
}

// The closing 1 is missingThird: without it a call with no scale would multiply each draw by 0.
const CompatGenerator kCbBeta = {dist_kind::beta, 3,
                                 [](CVariateGenerator& g, const CompatTrial& t) {
                                   // The scale is applied after the draw, so the bounds act on the
                                   // unscaled number: with scale 10 a lower bound of 0.2
                                   // corresponds to 2 in the result.
                                   return t.p[2] * g.drawBeta(t.p[0], t.p[1], t.lower, t.upper, 0,
                                                              t.u, false);
                                 },
                                 false, 1};
// Takes minimum, maximum and then the two shapes.
const CompatGenerator kCbBeta2 = {3, 4, [](CVariateGenerator& g, const CompatTrial& t) {
                                    // Stretches the unit draw over the interval: for 10 and 30 a
                                    // draw of 0.25 gives 10 + 20 * 0.25 = 15. The bounds act on
                                    // the unit draw, before the stretching.
                                    return t.p[0] + (t.p[1] - t.p[0]) * g.drawBeta(t.p[2], t.p[3],
                                                                                   t.lower, t.upper,
                                                                                   0, t.u, false);
                                  }};
const CompatGenerator kCbBinomial = {
    dist_kind::binomial, 2, [](CVariateGenerator& g, const CompatTrial& t) {
      return g.drawBinomial(t.p[0], t.p[1], t.lower, t.upper, 0, t.u, false);
    }};
const CompatGenerator kCbDiscreteUniform = {
    dist_kind::intUniform, 2,
    [](CVariateGenerator& g, const CompatTrial& t) { return compatUniform(g, t, true); }};
// The argument is passed on as its reciprocal, so 4 reaches drawExponential as 0.25.
const CompatGenerator kCbExponential = {
    dist_kind::expo, 1, [](CVariateGenerator& g, const CompatTrial& t) {
      return g.drawExponential(1 / t.p[0], t.lower, t.upper, 0, t.u, false);
    }};
// The first argument is a location added after the draw, and the other two are passed in swapped
// order. The bounds act before the location is added: with location 5 a lower bound of 2
// corresponds to 7 in the result.
const CompatGenerator kCbGamma = {
    dist_kind::gamma, 3, [](CVariateGenerator& g, const CompatTrial& t) {
      return t.p[0] + g.drawGamma(t.p[2], t.p[1], t.lower, t.upper, 0, t.u, false);
    }};
const CompatGenerator kCbGeometric = {
    dist_kind::geom, 1, [](CVariateGenerator& g, const CompatTrial& t) {
      return g.drawGeometric(t.p[0], t.lower, t.upper, 0, t.u, false);
    }};
const CompatGenerator kCbHypergeometric = {
    dist_kind::hyperGeo, 3, [](CVariateGenerator& g, const CompatTrial& t) {
      return g.drawHyperGeometric(compatCount(t.p[1]), compatCount(t.p[2] * t.p[0]),
                                  compatCount(t.p[2]), t.lower, t.upper, 0, t.u, false);
    }};
// Differs from kCbHypergeometric in that the first argument is already a count and is not
// multiplied by the third.
const CompatGenerator kCbHypergeometric2 = {
    23, 3, [](CVariateGenerator& g, const CompatTrial& t) {
      return g.drawHyperGeometric(compatCount(t.p[1]), compatCount(t.p[0]), compatCount(t.p[2]),
                                  t.lower, t.upper, 0, t.u, false);
    }};
const CompatGenerator kCbLogistic = {
    dist_kind::logistic, 2, [](CVariateGenerator& g, const CompatTrial& t) {
      return g.drawLogistic(t.p[0], t.p[1], t.lower, t.upper, 0, t.u, false);
    }};
const CompatGenerator kCbLogNormal = {dist_kind::logNormal, 2,
                                      [](CVariateGenerator& g, const CompatTrial& t) {
                                        return g.drawLogNormal(t.p[0], t.p[1], t.lower, t.upper,
                                                               t.shift, t.u, false);
                                      },
                                      true};
// Both parameters are given as logarithms and are exponentiated before the draw; a left-out one is
// 0 and so becomes 1.
const CompatGenerator kCbLogNormal2 = {31, 2,
                                       [](CVariateGenerator& g, const CompatTrial& t) {
                                         return g.drawLogNormal(std::exp(t.p[0]), std::exp(t.p[1]),
                                                                t.lower, t.upper, t.shift, t.u,
                                                                false);
                                       },
                                       true};
// Shares its draw with kCbMinExtreme; only the boolean after the two parameters differs, false
// here and true there.
const CompatGenerator kCbMaxExtreme = {32, 2, [](CVariateGenerator& g, const CompatTrial& t) {
                                         return g.drawExtremeValue(t.p[0], t.p[1], false, t.lower,
                                                                   t.upper, 0, t.u, false);
                                       }};
const CompatGenerator kCbMinExtreme = {33, 2, [](CVariateGenerator& g, const CompatTrial& t) {
                                         return g.drawExtremeValue(t.p[0], t.p[1], true, t.lower,
                                                                   t.upper, 0, t.u, false);
                                       }};
const CompatGenerator kCbNegBinomial = {
    dist_kind::negBinomial, 2, [](CVariateGenerator& g, const CompatTrial& t) {
      return g.drawNegBinomial(t.p[0], compatCount(t.p[1]), t.lower, t.upper, 0, t.u, false);
    }};
const CompatGenerator kCbNormal = {
    dist_kind::normal, 2, [](CVariateGenerator& g, const CompatTrial& t) {
      return g.drawNormal(t.p[0], t.p[1], t.lower, t.upper, 0, t.u, false);
    }};
// The two arguments are passed in swapped order.
const CompatGenerator kCbPareto = {
    dist_kind::pareto, 2, [](CVariateGenerator& g, const CompatTrial& t) {
      return g.drawPareto(t.p[1], t.p[0], t.lower, t.upper, 0, t.u, false);
    }};
// Like kCbExponential, passes the reciprocal of its argument.
const CompatGenerator kCbPoisson = {
    dist_kind::poisson, 1, [](CVariateGenerator& g, const CompatTrial& t) {
      return g.drawPoisson(1 / t.p[0], t.lower, t.upper, 0, t.u, false);
    }};
// The generator draws in standard units, so the bounds are converted into them first and the draw
// is converted back. With location 10 and scale 2, a lower bound of 14 becomes 2, and a draw of
// 2.5 gives 15.
const CompatGenerator kCbStudentT = {
    dist_kind::student, 3, [](CVariateGenerator& g, const CompatTrial& t) {
      const double location = t.p[0];
      const double scale = t.p[1];
      return location + scale * g.drawStudent(compatCount(t.p[2]), (t.lower - location) / scale,
                                              (t.upper - location) / scale, 0, t.u, false);
    }};
const CompatGenerator kCbTriangular = {
    dist_kind::triang, 3, [](CVariateGenerator& g, const CompatTrial& t) {
      return g.drawTriangular(t.p[0], t.p[1], t.p[2], t.lower, t.upper, 0, t.u, false);
    }};
const CompatGenerator kCbUniform = {
    dist_kind::uniform, 2,
    [](CVariateGenerator& g, const CompatTrial& t) { return compatUniform(g, t, false); }};
// Built like kCbGamma: location added after the draw, the other two arguments swapped, bounds
// acting before the location.
const CompatGenerator kCbWeibull = {
    dist_kind::weibull, 3, [](CVariateGenerator& g, const CompatTrial& t) {
      return t.p[0] + g.drawWeibull(t.p[2], t.p[1], t.lower, t.upper, 0, t.u, false);
    }};
// A yes or no is drawn as a binomial with a single trial, hence the fixed 1.
const CompatGenerator kCbYesNo = {
    dist_kind::bernoulli, 1, [](CVariateGenerator& g, const CompatTrial& t) {
      return g.drawBinomial(t.p[0], 1, t.lower, t.upper, 0, t.u, false);
    }};
// The PERT's beta shape from its minimum, likeliest and maximum; NaN unless
// they rise strictly (the draw is made all the same).
const CompatGenerator kCbBetaPert = {
    dist_kind::pert, 3, [](CVariateGenerator& g, const CompatTrial& t) {
      const double lo = t.p[0], likely = t.p[1], hi = t.p[2];
      // For 0, 2 and 10 the mean is (0 + 8 + 10) / 6 = 3, which gives the shapes 1.8 and 4.2. The
      // shapes add up to 6 whenever the ends differ.
      const double m = (lo + 4 * likely + hi) / 6;
      const double alpha = 6 * (m - lo) / (hi - lo);
      const double beta = 6 * (hi - m) / (hi - lo);
      const double x = g.drawBetaGeneral(alpha, beta, lo, hi, t.lower, t.upper, 0, t.u, false);
      // Stricter than QorPert: a likeliest value equal to an end, such as 0, 0 and 10, gives NaN
      // here.
      return lo < likely && likely < hi ? x : std::nan("");
    }};

}  // namespace

// The result pointer is left unnamed because the value returned comes from the FunctionCall inside
// the runner.
#define KELVO_COMPAT_ENTRY(name, member)                                          \
  Value* name(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args, \
              Context* context) {                                                 \
    return runCompatGenerator(member, variableIndex, argc, args, context);        \
  }
// Two rows serve two names each: kCbMaxExtreme also answers fnCB_EXTREMEVALUE, and kCbMinExtreme
// also answers fnCB_EXTREMEVALUE2, so a change to either row alters both functions.
KELVO_COMPAT_ENTRY(fnCB_BETA, kCbBeta)
KELVO_COMPAT_ENTRY(fnCB_BETA2, kCbBeta2)
KELVO_COMPAT_ENTRY(fnCB_BINOMIAL, kCbBinomial)
KELVO_COMPAT_ENTRY(fnCB_DISCRETEUNIFORM, kCbDiscreteUniform)
KELVO_COMPAT_ENTRY(fnCB_EXPONENTIAL, kCbExponential)
KELVO_COMPAT_ENTRY(fnCB_EXTREMEVALUE, kCbMaxExtreme)
KELVO_COMPAT_ENTRY(fnCB_EXTREMEVALUE2, kCbMinExtreme)
KELVO_COMPAT_ENTRY(fnCB_GAMMA, kCbGamma)
KELVO_COMPAT_ENTRY(fnCB_GEOMETRIC, kCbGeometric)
KELVO_COMPAT_ENTRY(fnCB_HYPERGEOMETRIC, kCbHypergeometric)
KELVO_COMPAT_ENTRY(fnCB_HYPERGEOMETRIC2, kCbHypergeometric2)
KELVO_COMPAT_ENTRY(fnCB_LOGISTIC, kCbLogistic)
KELVO_COMPAT_ENTRY(fnCB_LOGNORMAL, kCbLogNormal)
KELVO_COMPAT_ENTRY(fnCB_LOGNORMAL2, kCbLogNormal2)
KELVO_COMPAT_ENTRY(fnCB_MAXEXTREME, kCbMaxExtreme)
KELVO_COMPAT_ENTRY(fnCB_MINEXTREME, kCbMinExtreme)
KELVO_COMPAT_ENTRY(fnCB_NEGBINOMIAL, kCbNegBinomial)
KELVO_COMPAT_ENTRY(fnCB_NORMAL, kCbNormal)
KELVO_COMPAT_ENTRY(fnCB_PARETO, kCbPareto)
KELVO_COMPAT_ENTRY(fnCB_POISSON, kCbPoisson)
KELVO_COMPAT_ENTRY(fnCB_STUDENTT, kCbStudentT)
KELVO_COMPAT_ENTRY(fnCB_TRIANGULAR, kCbTriangular)
KELVO_COMPAT_ENTRY(fnCB_UNIFORM, kCbUniform)
KELVO_COMPAT_ENTRY(fnCB_WEIBULL, kCbWeibull)
KELVO_COMPAT_ENTRY(fnCB_YESNO, kCbYesNo)
KELVO_COMPAT_ENTRY(fnCB_BETAPERT, kCbBetaPert)
#undef KELVO_COMPAT_ENTRY

}  // namespace kelvo
