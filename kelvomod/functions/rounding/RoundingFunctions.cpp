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

Value* rounded(FunctionCall& call, Rounded r) {
  return r.error ? call.error(r.error) : call.number(r.value);
}

template <double (*rule)(double, double)>
Rounded exactly(double x, double second) {
  return Rounded{rule(x, second), 0};
}

// The rounding of a payload argument: kinds 5 and 6 element by element,
// kinds 15 and 11 by their kernels; null when the function has no such
// path for x's kind.
struct PayloadPaths {
  double (*elements)(double x, double second) = nullptr;
  std::optional<RoundingFunction> interval;
};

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

Value* applyFixed(const FixedRounding& f, const Value& x, const Value& y) {
  FunctionCall call(x);
  if (x.kind == kind::error) return call.copyOf(x);
  if (y.kind == kind::error) return call.copyOf(y);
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
const FixedRounding kRoundUp{
    L"ROUNDUP", exactly<roundUpToDigits>, {roundUpToDigits, RoundingFunction::roundUp}};
const FixedRounding kRoundDown{
    L"ROUNDDOWN", exactly<roundDownToDigits>, {roundDownToDigits, RoundingFunction::roundDown}};
const FixedRounding kCeiling{L"CEILING", ceilingOf, {nullptr, RoundingFunction::ceiling}};
const FixedRounding kFloor{L"FLOOR", floorOf, {nullptr, RoundingFunction::floor}};
const FixedRounding kMod{L"MOD", remainderOf, {}};
const FixedRounding kQuotient{L"QUOTIENT", quotientOf, {}};

// --- The one-argument shape ---------------------------------------------------

struct WholeRounding {
  const wchar_t* name;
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
  return call.error(errorvalue::value);
}

const WholeRounding kInt{L"INT", roundToInteger, true};
const WholeRounding kEven{L"EVEN", [](double x, double) { return roundToEven(x); }, false};
const WholeRounding kOdd{L"ODD", [](double x, double) { return roundToOdd(x); }, false};

// --- The argument-list shape ----------------------------------------------------

// An optional argument at position i: null when it is absent or missing.
const Value* optionalArgument(int n, const Value* args, int i) {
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
  if ((significance && !isScalarNumberKind(significance->kind)) ||
      (mode && !isScalarNumberKind(mode->kind)))
    return call.error(errorvalue::value);
  const double s = significance ? std::fabs(significance->number) : 1;
  const double m = mode ? mode->number : 0;
  const Value& x = args[0];
  if (isScalarNumberKind(x.kind)) return rounded(call, f.scalar(x.number, s, m));
  if (Value* r = roundPayload(call, PayloadPaths{nullptr, f.interval}, x, s, m)) return r;
  return call.error(errorvalue::value);
}

const SignificanceRounding kCeilingMath{L"CEILING.MATH", ceilingMathOf,
                                        RoundingFunction::ceilingMath};
const SignificanceRounding kFloorMath{L"FLOOR.MATH", floorMathOf, RoundingFunction::floorMath};
const SignificanceRounding kCeilingPrecise{
    L"CEILING.PRECISE", [](double x, double s, double) { return ceilingPreciseOf(x, s); },
    RoundingFunction::ceilingPrecise};
const SignificanceRounding kFloorPrecise{
    L"FLOOR.PRECISE", [](double x, double s, double) { return floorPreciseOf(x, s); },
    RoundingFunction::floorPrecise};

// An MROUND argument as a number: a scalar's number, or a converted text's.
bool numberOfArgument(FunctionCall& call, const Value& v, double& out) {
  if (isScalarNumberKind(v.kind)) {
    out = v.number;
    return true;
  }
  if (v.kind != kind::text) return false;
  Value converted;
  if (convertTextArgument(v, converted, call) == TextConverter::none ||
      !isScalarNumberKind(converted.kind))
    return false;
  out = converted.number;
  return true;
}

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
  const Value* digits = n >= 2 ? &args[1] : nullptr;
  if (digits && !isScalarNumberKind(digits->kind)) return call.error(errorvalue::value);
  const double d = digits ? digits->number : 0;
  const Value& x = args[0];
  if (isScalarNumberKind(x.kind)) return call.number(roundDownToDigits(x.number, d));
  if (Value* r = roundPayload(call, PayloadPaths{roundDownToDigits, std::nullopt}, x, d, 0))
    return r;
  return call.error(errorvalue::value);
}

Value* fnMROUND(Value* /*result*/, int n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(n, args, true, L"MROUND")) return call.result();
  if (n < 2) return call.error(errorvalue::na);
  if (const Value* e = firstErrorArgument(2, args)) return call.copyOf(*e);
  double x = 0, multiple = 0;
  if (!numberOfArgument(call, args[0], x) || !numberOfArgument(call, args[1], multiple))
    return call.error(errorvalue::value);
  return rounded(call, roundToMultiple(x, multiple));
}

}  // namespace kelvo
