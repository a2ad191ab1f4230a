/*
 * Dispatches rounding calls on the kinds of their arguments, then applies a scalar rule, an
 * element-by-element map or an interval kernel. Most functions share one of three drivers, for a
 * fixed pair, a single argument or an argument list, and each driver reads a constant record with
 * the function's name, rule and payload paths. TRUNC and MROUND have bodies of their own. Error
 * arguments are passed on before a rule runs, and text is converted to a value first. A kind that
 * no path takes ends as #VALUE!.
 */
#include "kelvomod/functions/rounding/RoundingFunctions.h"

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TextArgument.h"
#include "kelvomod/functions/rounding/RoundingRules.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <optional>

namespace kelvo {
namespace {

bool isElementKind(ValueKind k) { return k == kind::trialVector || k == kind::dimArray; }

bool hasIntervalKernel(ValueKind k) { return k == kind::interval || k == kind::intervalGradient; }

// An argument with a text read as a value, the way the frame reads text
// arguments (into holder): the argument itself when it is no text, null
// when the text does not convert.
const Value* readArgument(FunctionCall& call, const Value& v, Value& holder) {
  // The result points either at v or into holder, so the caller must keep holder alive for as long
  // as it uses the pointer.
  if (v.kind != kind::text) return &v;
  return convertTextArgument(v, holder, call) == TextConverter::none ? nullptr : &holder;
}

// The number of a scalar argument, or of a text read as a value; nothing
// for any other kind and for a text that does not convert.
std::optional<double> numberOf(FunctionCall& call, const Value& v) {
  // The holder may be local here because the number is copied out before it goes away.
  Value holder;
  const Value* read = readArgument(call, v, holder);
  if (!read || !isScalarNumberKind(read->kind)) return std::nullopt;
  return read->number;
}

// An error code other than 0 wins, and the value beside it is then ignored.
Value* rounded(FunctionCall& call, Rounded r) {
  return r.error ? call.error(r.error) : call.number(r.value);
}

// Gives a rule that returns a bare double the signature that FixedRounding::scalar asks for. The
// rule is a template argument, so exactly<roundToDigits> is an ordinary function pointer. The
// error is always 0, so this suits only rules that cannot fail.
template <double (*rule)(double, double)>
Rounded exactly(double x, double second) {
  return Rounded{rule(x, second), 0};
}

// ROUNDUP moves away from zero: to a multiple that may lie beyond the
// double range (ROUNDUP(1, -309)), which is #NUM!.
Rounded roundUpFinite(double x, double digits) {
  // For ROUNDUP(1, -309) the scaled product is about 1e-309 with integer part 0, so the rule
  // divides 0 + 1 by 1e-309 and gets infinity.
  const double r = roundUpToDigits(x, digits);
  return std::isfinite(r) ? Rounded{r, 0} : Rounded{0, errorvalue::num};
}

// The rounding of a payload argument: kinds 5 and 6 element by element,
// kinds 15 and 11 by their kernels; null when the function has no such
// path for x's kind.
struct PayloadPaths {
  double (*elements)(double x, double second) = nullptr;
  std::optional<RoundingFunction> interval;
};

// The mode reaches only the interval kernels. A null result means that no path took x, not that
// the call failed, so the caller must go on to its other cases or return an error itself.
Value* roundPayload(FunctionCall& call, const PayloadPaths& paths, const Value& x, double second,
                    double mode) {
  if (paths.elements && isElementKind(x.kind))
    return call.produced(mapPayloadElements(x, paths.elements, second, call.scratch));
  if (paths.interval && hasIntervalKernel(x.kind))
    return call.produced(intervalRounding(*paths.interval, x, second, mode, call.scratch));
  return nullptr;
}

// --- The fixed two-argument shape -------------------------------------------

struct FixedRounding {
  const wchar_t* name;  // upper-case, for the analysis diagnostics
  Rounded (*scalar)(double x, double second);
  PayloadPaths payload;
};

// The order of the tests matters: errors first, then text, then numbers and payloads, and the
// analysis and dependency kinds last.
Value* applyFixed(const FixedRounding& f, const Value& x, const Value& y) {
  FunctionCall call(x);
  // When both arguments are errors, the error of x is the one returned.
  if (x.kind == kind::error) return call.copyOf(x);
  if (y.kind == kind::error) return call.copyOf(y);
  // The whole function starts again with the converted value in place of the text. When both
  // arguments are text, x is converted here and y in the nested call.
  if (Value* r = applyToConvertedText(call, x, [&](const Value& v) { return applyFixed(f, v, y); }))
    return r;
  if (Value* r = applyToConvertedText(call, y, [&](const Value& v) { return applyFixed(f, x, v); }))
    return r;
  // Both the scalar rule and the payload paths need a plain number as second argument, so a trial
  // vector of digit counts reaches neither.
  if (isScalarNumberKind(y.kind)) {
    if (isScalarNumberKind(x.kind)) return rounded(call, f.scalar(x.number, y.number));
    if (Value* r = roundPayload(call, f.payload, x, y.number, 0)) return r;
  }
  if (x.isAnalysisForm() || y.isAnalysisForm())
    return call.produced(x.analysisBinary(y, true, f.name));
  if (x.kind == kind::dimensionList || y.kind == kind::dimensionList)
    return call.produced(x.mergeDependencies(y));
  if (x.kind == kind::dependencySet || y.kind == kind::dependencySet)
    return call.produced(x.unionDependencies(y, true));
  return call.error(errorvalue::value);
}

const FixedRounding kRound{
    L"ROUND", exactly<roundToDigits>, {roundToDigits, RoundingFunction::round}};
// The scalar path turns an infinite result into #NUM!. The element path takes the bare rule, since
// an element function returns a double and has no place for an error code.
const FixedRounding kRoundUp{
    L"ROUNDUP", roundUpFinite, {roundUpToDigits, RoundingFunction::roundUp}};
const FixedRounding kRoundDown{
    L"ROUNDDOWN", exactly<roundDownToDigits>, {roundDownToDigits, RoundingFunction::roundDown}};
// ceilingOf and floorOf return a Rounded, which the elements slot cannot hold, so CEILING and
// FLOOR have only the interval path.
const FixedRounding kCeiling{L"CEILING", ceilingOf, {nullptr, RoundingFunction::ceiling}};
const FixedRounding kFloor{L"FLOOR", floorOf, {nullptr, RoundingFunction::floor}};
// MOD(-7, 3) rounds the quotient -2.33 down to -3 and gives -7 + 9 = 2. QUOTIENT(-7, 3) cuts the
// same quotient toward zero and gives -2.
const FixedRounding kMod{L"MOD", remainderOf, {}};
const FixedRounding kQuotient{L"QUOTIENT", quotientOf, {}};

// --- The one-argument shape ---------------------------------------------------

struct WholeRounding {
  const wchar_t* name;
  // The second parameter is there so that the rule can also be handed to mapPayloadElements;
  // callers pass 0.
  double (*rule)(double x, double unused);
  bool elements;  // trial vectors and dimensioned arrays element by element
};

Value* applyWhole(const WholeRounding& f, const Value& x) {
  FunctionCall call(x);
  if (x.kind == kind::error) return call.copyOf(x);
  if (x.isAnalysisForm()) return call.produced(x.analysisUnary(true, f.name));
  if (x.kind == kind::dimensionList) return call.produced(x.collectDependencies());
  if (x.kind == kind::dependencySet) return call.produced(x.passDependencies(true));
  if (isScalarNumberKind(x.kind)) return call.number(f.rule(x.number, 0));
  if (f.elements && isElementKind(x.kind))
    return call.produced(mapPayloadElements(x, f.rule, 0, call.scratch));
  if (Value* r = applyToConvertedText(call, x, [&f](const Value& v) { return applyWhole(f, v); }))
    return r;
  return call.error(errorvalue::value);
}

// INT(-2.5) has integer part -2 and a fraction, so it moves down to -3.
const WholeRounding kInt{L"INT", roundToInteger, true};
// EVEN(2.1) has the even integer part 2 and a fraction, so it goes to 4. In the same way ODD(1.5)
// goes from 1 to 3.
const WholeRounding kEven{L"EVEN", [](double x, double) { return roundToEven(x); }, false};
const WholeRounding kOdd{L"ODD", [](double x, double) { return roundToOdd(x); }, false};

// --- The argument-list shape ----------------------------------------------------

// An optional argument at position i: null when it is absent or missing.
const Value* optionalArgument(int n, const Value* args, int i) {
  // The count is tested first, so args is not read past its end.
  return i < n && args[i].kind != kind::missing ? &args[i] : nullptr;
}

// CEILING.MATH, CEILING.PRECISE, FLOOR.MATH and FLOOR.PRECISE: x, an
// optional significance (1 when absent, its magnitude otherwise) and, for
// the .MATH forms, an optional mode (0 when absent).
struct SignificanceRounding {
  const wchar_t* name;
  Rounded (*scalar)(double x, double significance, double mode);
  RoundingFunction interval;
};

Value* applySignificance(const SignificanceRounding& f, int n, const Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(n, args, true, f.name)) return call.result();
  if (n < 1) return call.error(errorvalue::value);
  if (const Value* e = firstErrorArgument(n, args)) return call.copyOf(*e);
  const Value* significance = optionalArgument(n, args, 1);
  const Value* mode = optionalArgument(n, args, 2);
  // An absent argument gives the default, while one that is present but not a number gives an
  // empty optional, which becomes #VALUE! below.
  const std::optional<double> s = significance ? numberOf(call, *significance) : 1.0;
  const std::optional<double> m = mode ? numberOf(call, *mode) : 0.0;
  // x may point into held, so held has to live until the end of the function.
  Value held;
  const Value* x = readArgument(call, args[0], held);
  if (!s || !m || !x) return call.error(errorvalue::value);
  // The rules expect the magnitude. CEILING.MATH(-5.5, -2) uses 2: the quotient -2.75 has integer
  // part -2, which gives -4 in mode 0 and -6 in any other mode.
  if (isScalarNumberKind(x->kind)) return rounded(call, f.scalar(x->number, std::fabs(*s), *m));
  // No element function is given, so trial vectors and dimensioned arrays are not mapped here.
  if (Value* r = roundPayload(call, PayloadPaths{nullptr, f.interval}, *x, std::fabs(*s), *m))
    return r;
  return call.error(errorvalue::value);
}

const SignificanceRounding kCeilingMath{L"CEILING.MATH", ceilingMathOf,
                                        RoundingFunction::ceilingMath};
const SignificanceRounding kFloorMath{L"FLOOR.MATH", floorMathOf, RoundingFunction::floorMath};
// The lambdas drop the mode. For -5.5 with significance 2, CEILING.PRECISE gives -4 and
// FLOOR.PRECISE gives -6.
const SignificanceRounding kCeilingPrecise{
    L"CEILING.PRECISE", [](double x, double s, double) { return ceilingPreciseOf(x, s); },
    RoundingFunction::ceilingPrecise};
const SignificanceRounding kFloorPrecise{
    L"FLOOR.PRECISE", [](double x, double s, double) { return floorPreciseOf(x, s); },
    RoundingFunction::floorPrecise};

}  // namespace

Value* fnROUND(Value* /*result*/, Value* a0, Value* a1) { return applyFixed(kRound, *a0, *a1); }
Value* fnROUNDUP(Value* /*result*/, Value* a0, Value* a1) { return applyFixed(kRoundUp, *a0, *a1); }
Value* fnROUNDDOWN(Value* /*result*/, Value* a0, Value* a1) {
  return applyFixed(kRoundDown, *a0, *a1);
}
Value* fnCEILING(Value* /*result*/, Value* a0, Value* a1) { return applyFixed(kCeiling, *a0, *a1); }
Value* fnFLOOR(Value* /*result*/, Value* a0, Value* a1) { return applyFixed(kFloor, *a0, *a1); }
Value* fnMOD(Value* /*result*/, Value* a0, Value* a1) { return applyFixed(kMod, *a0, *a1); }
Value* fnQUOTIENT(Value* /*result*/, Value* a0, Value* a1) {
  return applyFixed(kQuotient, *a0, *a1);
}

Value* fnINT(Value* /*result*/, Value* a0) { return applyWhole(kInt, *a0); }
Value* fnEVEN(Value* /*result*/, Value* a0) { return applyWhole(kEven, *a0); }
Value* fnODD(Value* /*result*/, Value* a0) { return applyWhole(kOdd, *a0); }

Value* fnCEILING_MATH(Value* /*result*/, int n, Value* args, Context* ctx) {
  return applySignificance(kCeilingMath, n, args, ctx);
}
Value* fnFLOOR_MATH(Value* /*result*/, int n, Value* args, Context* ctx) {
  return applySignificance(kFloorMath, n, args, ctx);
}
Value* fnCEILING_PRECISE(Value* /*result*/, int n, Value* args, Context* ctx) {
  return applySignificance(kCeilingPrecise, n, args, ctx);
}
Value* fnFLOOR_PRECISE(Value* /*result*/, int n, Value* args, Context* ctx) {
  return applySignificance(kFloorPrecise, n, args, ctx);
}

Value* fnTRUNC(Value* /*result*/, int n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(n, args, true, L"TRUNC")) return call.result();
  if (n < 1) return call.error(errorvalue::value);
  if (const Value* e = firstErrorArgument(n, args)) return call.copyOf(*e);
  const std::optional<double> digits = n >= 2 ? numberOf(call, args[1]) : 0.0;
  Value held;
  const Value* x = readArgument(call, args[0], held);
  if (!digits || !x) return call.error(errorvalue::value);
  // TRUNC(-12.349, 1) scales to -123.49, keeps -123 and gives -12.3.
  if (isScalarNumberKind(x->kind)) return call.number(roundDownToDigits(x->number, *digits));
  if (Value* r =
          roundPayload(call, PayloadPaths{roundDownToDigits, std::nullopt}, *x, *digits, 0))
    return r;
  return call.error(errorvalue::value);
}

// Both arguments are reduced to plain numbers, so payload kinds end as #VALUE!.
Value* fnMROUND(Value* /*result*/, int n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(n, args, true, L"MROUND")) return call.result();
  if (n < 2) return call.error(errorvalue::na);
  // The scan covers just the two arguments that the rule reads.
  if (const Value* e = firstErrorArgument(2, args)) return call.copyOf(*e);
  const std::optional<double> x = numberOf(call, args[0]);
  const std::optional<double> multiple = numberOf(call, args[1]);
  if (!x || !multiple) return call.error(errorvalue::value);
  // MROUND(7.5, 3) has quotient 2.5, whose fraction reaches one half, so it gives 9; MROUND(7, 3)
  // gives 6. Arguments of opposite signs give #NUM!.
  return rounded(call, roundToMultiple(*x, *multiple));
}

}  // namespace kelvo
