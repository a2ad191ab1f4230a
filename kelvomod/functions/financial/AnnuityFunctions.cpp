/*
 * Solves the annuity identity pv·g + pmt·k·(g − 1)/r + fv = 0 for one unknown, where g is (1 +
 * r)^nper and k is 1 + r for payments at the start of a period, else 1. At a zero rate it becomes
 * pv + pmt·nper + fv = 0. Each worksheet function wraps its call in an AnnuityCall and must run
 * openAnnuity before any formula, because that settles errors and analysis forms and sets the two
 * flags the formulas branch on. The formulas use Value operators, so intervals and other
 * non-scalar kinds take the same path as numbers; PMT alone has a separate formula for plain
 * scalars.
 */
#include "kelvomod/functions/financial/AnnuityFunctions.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/functions/financial/CarriedValue.h"
#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// One call of the identity: the rate, the timing of the payments, and
// whether the rate counts as zero.
struct AnnuityCall {
  // Both references belong to the caller, so call and the argument array must outlive this object.
  FunctionCall& call;
  const Value& rate;
  bool start = false;
  bool zeroRate = false;

  // Holds an operator's result as an Intermediate, so that it can be used again later in the
  // formula.
  Intermediate keep(const Value& v) const { return kept(call, v); }
  // (1 + r)^n by POWER.
  Intermediate growth(const Value& nper) const {
    // fnPOWER takes pointers to non-const Values, hence the cast on nper.
    Intermediate onePlus = keep(add(1.0, rate));
    return keep(*fnPOWER(nullptr, &onePlus, const_cast<Value*>(&nper)));
  }
  // ((1 + r)^n − 1) / r from the growth.
  Intermediate accumulation(const Value& growth) const {
    // Divides by the rate, so callers must have ruled out a zero rate. At 10% over 2 periods the
    // growth is 1.21 and the result 0.21 / 0.1 = 2.1, that is 1 + 1.1.
    Intermediate gain = keep(subtract(growth, 1.0));
    return keep(divide(gain, rate));
  }
  // k · x: (1 + r) · x for payments at the start of each period, else x.
  Intermediate timed(const Value& x) const {
    if (!start) return keep(x);
    Intermediate onePlus = keep(add(1.0, rate));
    return keep(multiply(onePlus, x));
  }
  // x + y, or x when y is absent.
  Intermediate plusOptional(const Value& x, const Value* y) const {
    return y ? keep(add(x, *y)) : keep(x);
  }
};

// The analysis of an annuity call whose timing argument (at typeIndex) is
// an analysis form: the call is non-smooth under name and the arguments
// before it are combined into the result.
bool analyseByTiming(FunctionCall& call, std::int32_t count, const Value* args,
                     std::int32_t typeIndex, const wchar_t* name) {
  // Without a timing argument, or with an ordinary one, nothing is done and openAnnuity carries on
  // with its own checks.
  if (!argumentPresent(count, args, typeIndex) || !analysisNonSmooth(args[typeIndex], true, name))
    return false;
  Intermediate combined(call.context, call.scratch);
  // combined carries the running result and is replaced only when analysisCombine reports true.
  for (std::int32_t i = 0; i < typeIndex; ++i)
    if (combined.analysisCombine(args[i], name)) combined.assign(call.scratch);
  call.copyOf(combined);
  return true;
}

// The opening and the common guards of PV, FV, PMT, NPER, IPMT and PPMT.
// Null with the timing and the zero-rate test set in a, else the call's
// result.
Value* openAnnuity(AnnuityCall& a, std::int32_t count, const Value* args, std::int32_t typeIndex,
                   const wchar_t* name) {
  FunctionCall& call = a.call;
  // The order decides which result wins: timing analysis, then dependencies, then error arguments,
  // then the kind of the timing. The number of the timing is read only after all of these.
  if (analyseByTiming(call, count, args, typeIndex, name)) return call.result();
  const bool typePresent = argumentPresent(count, args, typeIndex);
  if (collectArgumentDependencies(count, args) ||
      unionDependenciesOfArgs(count, args,
                              typePresent && args[typeIndex].kind == kind::dependencySet))
    return call.result();
  if (const Value* e = firstErrorArgument(count, args)) return call.copyOf(*e);
  // The timing must be a plain scalar, because it chooses between formulas and one call can follow
  // only one of them.
  if (typePresent && args[typeIndex].kind > kind::number) return call.error(errorvalue::value);
  const ValueKind rateKind = a.rate.kind;
  // The formulas divide by the rate, which is impossible across an interval that includes 0. A
  // plain zero rate is not refused; it takes the zero-rate branch.
  if ((rateKind == kind::intervalGradient || rateKind == kind::intervalHessian) &&
      a.rate.compareWithNumber(0, relation::contains))
    return call.error(errorvalue::div0);
  // Every non-zero timing counts as the start of the period, not just 1.
  a.start = typePresent && args[typeIndex].number != 0;
  a.zeroRate = a.rate.compareWithNumber(0, relation::equal);
  return nullptr;
}

// Null stands for an absent argument, which lets plusOptional drop the term instead of adding a
// zero.
const Value* optionalArgument(std::int32_t count, const Value* args, std::int32_t i) {
  return argumentPresent(count, args, i) ? &args[i] : nullptr;
}

// The payment of the identity in the Value arithmetic.
Intermediate paymentValue(const AnnuityCall& a, const Value& nper, const Value& pv,
                          const Value* fv) {
  // With no interest the debt is spread evenly: 1200 over 12 periods gives -100.
  if (a.zeroRate) {
    Intermediate owed = a.plusOptional(pv, fv);
    Intermediate negated = a.keep(owed.negate());
    return a.keep(divide(negated, nper));
  }
  // pmt = −(pv·g + fv) / (k·(g − 1)/r). For 1000 at 10% over 2 periods, paid at the end, that is
  // −1210 / 2.1 = −576.19.
  Intermediate e = a.growth(nper);
  Intermediate factor = a.accumulation(e);
  Intermediate divisor = a.timed(factor);
  Intermediate grown = a.keep(multiply(pv, e));
  Intermediate owed = a.plusOptional(grown, fv);
  Intermediate negated = a.keep(owed.negate());
  return a.keep(divide(negated, divisor));
}

// Relies on the order of the kinds: those up to number are scalars, the same limit openAnnuity
// sets for the timing.
bool allScalarKinds(std::int32_t count, const Value* args) {
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind > kind::number) return false;
  return true;
}

// Empty and missing arguments count as 0, whatever their number field holds.
double scalarNumber(const Value& v) {
  return v.kind == kind::empty || v.kind == kind::missing ? 0.0 : v.number;
}

}  // namespace

// The payment in plain doubles, from the discount factor v = (1 + r)^−nper. log1p and expm1 keep
// the digits of 1 − v at small rates, where a direct subtraction would lose them. The formula
// yields the start-of-period payment, and a factor 1 + r turns it into the end-of-period one: 1000
// at 10% over 2 gives 1000 / 0.173554 / 11 = 523.81, then 576.19, returned negative. A zero nper
// is not caught here, so callers must check that the result is finite.
double annuityPayment(double rate, double nper, double pv, double fv, bool start) {
  if (rate == 0) return -(pv + fv) / nper;
  const double l = log1pSafe(rate);
  const double v = std::exp(-nper * l);
  const double m = expm1Safe(-nper * l);
  double a = (v * fv + pv) / (-m) / (1 / rate + 1);
  if (!start) a *= 1 + rate;
  return -a;
}

// pv = −(pmt·k·(g − 1)/r + fv) / g. With pmt −576.19 at 10% over 2 periods, the payments amount to
// −1210, and dividing by 1.21 gives 1000.
Value* fnPV(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  AnnuityCall a{call, args[0]};
  if (Value* done = openAnnuity(a, count, args, 4, L"PV")) return done;
  const Value &nper = args[1], &pmt = args[2];
  const Value* fv = optionalArgument(count, args, 3);
  if (a.zeroRate) {
    Intermediate paid = a.keep(multiply(pmt, nper));
    Intermediate total = a.plusOptional(paid, fv);
    return call.copyOf(total.negate());
  }
  Intermediate e = a.growth(nper);
  Intermediate factor = a.accumulation(e);
  Intermediate payment = a.timed(pmt);
  Intermediate paid = a.keep(multiply(factor, payment));
  Intermediate total = a.plusOptional(paid, fv);
  Intermediate negated = a.keep(total.negate());
  return call.copyOf(divide(negated, e));
}

// fv = −(pmt·k·(g − 1)/r + pv·g). Paying in 100 (pmt −100) at 10% for 2 periods gives 210.
Value* fnFV(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  AnnuityCall a{call, args[0]};
  if (Value* done = openAnnuity(a, count, args, 4, L"FV")) return done;
  const Value &nper = args[1], &pmt = args[2];
  const Value* pv = optionalArgument(count, args, 3);
  if (a.zeroRate) {
    Intermediate paid = a.keep(multiply(pmt, nper));
    Intermediate total = a.plusOptional(paid, pv);
    return call.copyOf(total.negate());
  }
  Intermediate e = a.growth(nper);
  Intermediate factor = a.accumulation(e);
  Intermediate payment = a.timed(pmt);
  Intermediate paid = a.keep(multiply(factor, payment));
  if (!pv) return call.copyOf(paid.negate());
  Intermediate grown = a.keep(multiply(*pv, e));
  Intermediate total = a.keep(add(paid, grown));
  return call.copyOf(total.negate());
}

Value* fnPMT(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  AnnuityCall a{call, args[0]};
  if (Value* done = openAnnuity(a, count, args, 4, L"PMT")) return done;
  const Value* fv = optionalArgument(count, args, 3);
  // Scalars take the double formula, which is more accurate at small rates; other kinds need the
  // Value arithmetic to carry what they hold.
  if (allScalarKinds(count, args)) {
    const double payment =
        annuityPayment(scalarNumber(args[0]), scalarNumber(args[1]), scalarNumber(args[2]),
                       fv ? scalarNumber(*fv) : 0, a.start);
    // Catches an nper of 0, which makes the formula divide by zero.
    if (!std::isfinite(payment)) return call.error(errorvalue::num);
    return call.number(payment);
  }
  return call.copyOf(paymentValue(a, args[1], args[2], fv));
}

// nper = ln((k·pmt − r·fv) / (r·pv + k·pmt)) / ln(1 + r). For pv 1000, pmt −576.19 and 10%, the
// ratio is −576.19 / −476.19 = 1.21, and ln 1.21 / ln 1.1 is 2.
Value* fnNPER(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  FunctionCall call(context);
  AnnuityCall a{call, args[0]};
  if (Value* done = openAnnuity(a, count, args, 4, L"NPER")) return done;
  const Value &pmt = args[1], &pv = args[2];
  const Value* fv = optionalArgument(count, args, 3);
  if (a.zeroRate) {
    Intermediate owed = a.plusOptional(pv, fv);
    Intermediate negated = a.keep(owed.negate());
    return call.copyOf(divide(negated, pmt));
  }
  Intermediate payment = a.timed(pmt);
  // Without fv the numerator is the payment alone.
  Intermediate numerator = a.keep(payment);
  if (fv) {
    Intermediate interest = a.keep(multiply(a.rate, *fv));
    numerator.assign(subtract(payment, interest));
  }
  Intermediate earned = a.keep(multiply(a.rate, pv));
  Intermediate denominator = a.keep(add(earned, payment));
  Intermediate ratio = a.keep(divide(numerator, denominator));
  Intermediate logRatio = a.keep(*fnLN(nullptr, &ratio));
  Intermediate onePlus = a.keep(add(1.0, a.rate));
  Intermediate logGrowth = a.keep(*fnLN(nullptr, &onePlus));
  return call.copyOf(divide(logRatio, logGrowth));
}

// A non-zero interest asks for the interest part of the payment in period per, zero for the
// principal part. Both come from the principal, which grows by the factor 1 + r from one period to
// the next.
Value* fnIPMT(Value* /*result*/, std::int32_t count, Value* args, std::int32_t interest,
              Context* context) {
  FunctionCall call(context);
  AnnuityCall a{call, args[0]};
  if (Value* done = openAnnuity(a, count, args, 5, L"IPMT")) return done;
  const Value &per = args[1], &nper = args[2], &pv = args[3];
  const Value* fv = optionalArgument(count, args, 4);
  // per may exceed nper by less than 1: 12.5 of 12 periods passes, 13 is refused.
  Intermediate beyond = a.keep(subtract(per, nper));
  if (per.compareWithNumber(1, relation::less) ||
      beyond.compareWithNumber(1, relation::greaterEqual))
    return call.error(errorvalue::num);
  // The same limits, tested by testSamples; a breach found here also records an error on the call.
  if (per.testSamples(1, relation::less) || beyond.testSamples(1, relation::greaterEqual)) {
    call.recordError(kErrorVectorEvaluation);
    return call.error(errorvalue::num);
  }
  Intermediate payment = paymentValue(a, nper, pv, fv);
  Intermediate earned = a.keep(multiply(pv, a.rate));
  Intermediate onePlus = a.keep(add(1.0, a.rate));
  Intermediate principal(call.context, payment);
  // The first principal is the payment plus the interest on pv, then compounded per − 1 times. For
  // 1000 at 10% over 2 periods it is −576.19 + 100 = −476.19, and in period 2 it is −523.81;
  // together they repay the 1000. At a zero rate the principal is the whole payment.
  if (a.zeroRate || !a.start) {
    Intermediate first = a.keep(add(earned, payment));
    Intermediate periods = a.keep(subtract(per, 1.0));
    Intermediate compounded = a.keep(*fnPOWER(nullptr, &onePlus, &periods));
    principal.assign(multiply(first, compounded));
  } else {
    // From the payment at the end of each period.
    Intermediate e = a.growth(nper);
    Intermediate factor = a.accumulation(e);
    Intermediate grown = a.keep(multiply(pv, e));
    Intermediate owed = a.plusOptional(grown, fv);
    Intermediate negated = a.keep(owed.negate());
    Intermediate endPayment = a.keep(divide(negated, factor));
    Intermediate first = a.keep(add(endPayment, earned));
    // Start-of-period amounts are the end-of-period ones divided by 1 + r, hence per − 2 instead
    // of per − 1. In the same example, period 2 has principal −476.19.
    Intermediate periods = a.keep(subtract(per, 2.0));
    Intermediate compounded = a.keep(*fnPOWER(nullptr, &onePlus, &periods));
    principal.assign(multiply(first, compounded));
  }
  if (!interest) return call.copyOf(principal);
  // The two parts add up to the payment: −523.81 less −476.19 leaves −47.62 of interest in that
  // period.
  return call.copyOf(subtract(payment, principal));
}

}  // namespace kelvo
