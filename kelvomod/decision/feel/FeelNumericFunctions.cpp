/*
 * Evaluates the FEEL built-ins over single numbers: each call opens a FunctionCall on the context,
 * deals with arguments that already decide the outcome, then writes one result through that call.
 * abs, exp, log and sqrt share elementary(), which branches on the argument's kind: plain numbers
 * go to the C math library, durations take only abs, and derivative, interval and analysis kinds
 * go to operations of their own. The rounding entry points share rounding(), which scales, rounds
 * to a whole number and scales back. The result pointer handed to an entry point is unused; the
 * returned pointer is the answer.
 */
#include "kelvomod/decision/feel/FeelNumericFunctions.h"

#include "kelvomod/decision/feel/FeelBuiltinFrame.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/functions/math/SignFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/IsoTemporalText.h"
#include "kelvomod/runtime/NumericPredicates.h"
#include "kelvomod/runtime/RelationCode.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <cstdint>

namespace kelvo {
namespace {

enum class Elementary { abs, exp, log, sqrt };

const wchar_t* elementaryName(Elementary f) {
  switch (f) {
    case Elementary::abs:
      return L"abs";
    case Elementary::exp:
      return L"exp";
    case Elementary::log:
      return L"log";
    case Elementary::sqrt:
      return L"sqrt";
  }
  return L"";
}

// The operations get a null result pointer, so the caller copies what comes back into its own
// call's result.
Value* kindOperation(Elementary f, Value* x) {
  switch (f) {
    case Elementary::abs:
      return fnABS(nullptr, x);
    case Elementary::exp:
      return fnEXP(nullptr, x);
    case Elementary::log:
      return fnLN(nullptr, x);
    case Elementary::sqrt:
      return fnSQRT(nullptr, x);
  }
  return nullptr;
}

// The number result of a plain argument; NaN where the function has none.
double plainElementary(Elementary f, double x) {
  switch (f) {
    case Elementary::abs:
      return std::fabs(x);
    case Elementary::exp:
      return std::exp(x);
    case Elementary::log:
      // Zero lies outside log's domain but inside sqrt's: log(0) gives NaN here, where std::log
      // would give minus infinity, while sqrt(0) gives 0.
      return x > 0 ? std::log(x) : std::nan("");
    case Elementary::sqrt:
      return x >= 0 ? std::sqrt(x) : std::nan("");
  }
  return std::nan("");
}

// log and sqrt of a derivative or interval kind that is not positive (log)
// or negative (sqrt): true when the call's result is set.
bool refusedDomain(FunctionCall& call, Elementary f, Value& x, Value*& done) {
  if (f != Elementary::log && f != Elementary::sqrt) return false;
  // These two kinds go on to the operation itself without a domain test here.
  if (x.kind == kind::trialVector || x.kind == kind::dimArray) return false;
  const RelationCode test = f == Elementary::log ? relation::lessEqual : relation::less;
  if (!x.compareWithNumber(0, test)) return false;
  // This relies on the order of the kind codes: kinds up to hessian answer null without an error,
  // while later ones record an infeasible argument and give back a copy of the argument.
  if (x.kind <= kind::hessian) {
    done = feelNullResult(call);
  } else {
    if (call.context) call.context->setError(kErrorInfeasibleArgument);
    done = call.copyOf(x);
  }
  return true;
}

// Tests the kinds from the simplest to the most special, and the first match decides. x is read at
// once, so it must not be null.
Value* elementary(Elementary f, Value* x, Context* ctx) {
  FunctionCall call(ctx);
  const ValueKind k = x->kind;
  if (k == kind::error) return call.copyOf(*x);
  if (isFeelNumeric(*x)) {
    const double y = plainElementary(f, x->number);
    // abs and exp hand the argument's own kind on to the result; log and sqrt give a plain number.
    const bool keepsKind = f == Elementary::abs || f == Elementary::exp;
    return feelKindResult(call, keepsKind ? k : kind::number, y);
  }
  if (k == kind::feelYearsMonths || k == kind::feelDaysTime)
    return f == Elementary::abs ? feelKindResult(call, k, std::fabs(x->number))
                                : feelNullResult(call);
  // A range test on the kind codes, so a kind added between trialVector and affineForm lands in
  // this branch. The domain has to be tested before the operation runs.
  if (k >= kind::trialVector && k <= kind::affineForm) {
    Value* done = nullptr;
    if (refusedDomain(call, f, *x, done)) return done;
    return call.copyOf(*kindOperation(f, x));
  }
  const wchar_t* name = elementaryName(f);
  switch (k) {
    case kind::dimensionList:
      return call.produced(x->collectDependencies());
    case kind::linearityNode:
      return f == Elementary::abs ? call.produced(x->analysisUnaryNamed2(true, name))
                                  : call.copyOf(*kindOperation(f, x));
    case kind::degreeMap:
      return call.produced(f == Elementary::abs ? x->analysisUnaryNamed2(true, name)
                                                : x->analysisUnaryNamed(name));
    case kind::dependencySet:
      return call.produced(x->passDependencies(false));
    default:
      return feelNullResult(call);
  }
}

// ceiling and floor round by direction on the number line, down and up towards and away from zero,
// and the half rules differ only at an exact half.
enum class Rounding { ceiling, floor, down, up, halfDown, halfUp };

// c = n x 10^scale moved to a whole number by the rule.
double roundedScaled(Rounding how, double c) {
  // trunc cuts towards zero, so the fraction has the sign of c. For c = -2.5, a is -2 and away is
  // -3: ceiling, down and halfDown give -2, while floor, up and halfUp give -3.
  const double a = std::trunc(c);
  const double f = c - a;
  // A whole number comes back unchanged; without this test the up rule would turn 3 into 4.
  if (f == 0) return c;
  const double away = c > 0 ? a + 1 : a - 1;
  switch (how) {
    case Rounding::ceiling:
      return c > 0 ? a + 1 : a;
    case Rounding::floor:
      return c > 0 ? a : a - 1;
    case Rounding::down:
      return a;
    case Rounding::up:
      return away;
    case Rounding::halfDown:
      return std::fabs(f) <= 0.5 ? a : away;
    case Rounding::halfUp:
      return std::fabs(f) < 0.5 ? a : away;
  }
  return c;
}

Value* rounding(Rounding how, std::int32_t count, Value* args, Context* ctx, const wchar_t* name) {
  FunctionCall call(ctx);
  if (feelOpenList(count, args, name)) return call.result();
  if (const Value* e = feelFirstError(count, args)) return call.copyOf(*e);
  std::int32_t scale = 0;
  // The count is tested first, so args[0] and args[1] are read only when they exist. Without a
  // second argument the scale stays 0.
  if (count < 1 || count > 2 || !isFeelNumeric(args[0]) ||
      (count == 2 && !feelTruncatedInt(args[1], scale)))
    return feelNullResult(call);
  const double n = args[0].number;
  const double p = powIntegerBase(10, scale);
  const double c = roundedScaled(how, n * p);
  // With a positive scale n * p can overflow: 1e300 at scale 10 passes the largest double. The
  // number then has no digits at that scale to round away, so the four round rules return n
  // itself.
  const bool keepsN =
      how != Rounding::ceiling && how != Rounding::floor && !std::isfinite(n * p) && scale > 0;
  return feelKindResult(call, kind::number, keepsN ? n : c / p);
}

// The frame of the one-number functions.
bool openNumber(FunctionCall& call, const Value& n, const wchar_t* name, Value*& done) {
  // False means that done holds the finished result and the caller must return it; true leaves
  // done untouched and n is a FEEL number.
  if (feelOpenOne(n, name)) return done = call.result(), false;
  if (n.kind == kind::error) return done = call.copyOf(n), false;
  if (!isFeelNumeric(n)) return done = feelNullResult(call), false;
  return true;
}

}  // namespace

Value* feelAbs(Value* /*result*/, Value* x, Context* ctx) {
  return elementary(Elementary::abs, x, ctx);
}
Value* feelExp(Value* /*result*/, Value* x, Context* ctx) {
  return elementary(Elementary::exp, x, ctx);
}
Value* feelLog(Value* /*result*/, Value* x, Context* ctx) {
  return elementary(Elementary::log, x, ctx);
}
Value* feelSqrt(Value* /*result*/, Value* x, Context* ctx) {
  return elementary(Elementary::sqrt, x, ctx);
}

Value* feelCeiling(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return rounding(Rounding::ceiling, count, args, ctx, L"ceiling");
}
Value* feelFloor(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return rounding(Rounding::floor, count, args, ctx, L"floor");
}
Value* feelRoundDown(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return rounding(Rounding::down, count, args, ctx, L"roundDown");
}
Value* feelRoundUp(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return rounding(Rounding::up, count, args, ctx, L"roundUp");
}
Value* feelRoundHalfDown(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return rounding(Rounding::halfDown, count, args, ctx, L"roundHalfDown");
}
Value* feelRoundHalfUp(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return rounding(Rounding::halfUp, count, args, ctx, L"roundHalfUp");
}

Value* feelDecimalBuiltin(Value* /*result*/, Value* n, Value* scale, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenTwo(*n, *scale, L"decimal")) return call.result();
  if (const Value* e = feelFirstError({n, scale})) return call.copyOf(*e);
  if (!isFeelNumeric(*n) || !isFeelNumeric(*scale)) return feelNullResult(call);
  // Here the scale goes on as a double, without the conversion to a whole number that rounding()
  // makes.
  return feelKindResult(call, kind::number, feelDecimal(n->number, scale->number));
}

Value* feelEven(Value* /*result*/, Value* n, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  if (!openNumber(call, *n, L"even", done)) return done;
  return feelBooleanResult(call, isEvenNumber(n->number));
}

Value* feelOdd(Value* /*result*/, Value* n, Context* ctx) {
  FunctionCall call(ctx);
  Value* done = nullptr;
  if (!openNumber(call, *n, L"odd", done)) return done;
  return feelBooleanResult(call, isOddNumber(n->number));
}

Value* feelModulo(Value* /*result*/, Value* dividend, Value* divisor, Context* ctx) {
  FunctionCall call(ctx);
  if (feelOpenTwo(*dividend, *divisor, L"modulo")) return call.result();
  if (const Value* e = feelFirstError({dividend, divisor})) return call.copyOf(*e);
  // A zero divisor gives null, and the test stands before the division below.
  if (!isFeelNumeric(*dividend) || !isFeelNumeric(*divisor) || divisor->number == 0)
    return feelNullResult(call);
  // Flooring the quotient gives the result the sign of the divisor: for -12 and 5 the quotient
  // -2.4 floors to -3 and the result is 3, while 12 and -5 give -3.
  const double k = std::floor(dividend->number / divisor->number);
  return feelKindResult(call, kind::number, dividend->number - k * divisor->number);
}

}  // namespace kelvo
