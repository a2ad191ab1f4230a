#pragma once
// The argument handling shared by the distribution functions, the
// hypothesis tests and the confidence intervals, in the three calling
// shapes: an argument list, a pair and a single argument. Each opening runs
// the analysis operations of its shape under the function's diagnostic
// name, then passes on the first error argument and refuses every argument
// that is not a plain number (#VALUE!). A non-null answer is the call's
// result; null lets the function go on with the numbers it was handed.

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

#include <array>
#include <cstdint>
#include <span>

namespace kelvo {

class Context;
class Value;

// Empty, missing, boolean, integer and number (kinds 0 to 4).
bool isPlainNumber(const Value& v);

// The list shape: numbers[i] is read from args[i] for every argument given,
// empty and missing reading as 0 when i < required; an optional argument
// (i >= required) that is absent or missing keeps the default the caller
// put into numbers[i]. More arguments than numbers give #VALUE!.
Value* openDistributionList(FunctionCall& call, std::int32_t count, const Value* args,
                            const wchar_t* name, std::int32_t required, std::span<double> numbers);

// A list-shape function: the arguments read over the defaults, then
// compute(call, numbers) gives the result.
template <std::size_t N, class Compute>
Value* distributionList(Context* ctx, std::int32_t count, const Value* args, const wchar_t* name,
                        std::int32_t required, std::array<double, N> numbers, Compute compute) {
  FunctionCall call(ctx);
  if (Value* decided = openDistributionList(call, count, args, name, required, numbers))
    return decided;
  return compute(call, numbers);
}

// The analysis operations of the pair shape: the degree maps (modes 19 and
// 20), the dimension lists (mode 18), the dependency sets (mode 21).
Value* openAnalysisPair(FunctionCall& call, const Value& x, const Value& y, const wchar_t* name);

// The pair shape: an error x, then an error y, is passed on; then either of
// a kind above the numbers gives #VALUE!.
Value* openDistributionPair(FunctionCall& call, const Value& x, const Value& y,
                            const wchar_t* name);
// The pair shape that tests its arguments one after the other (PERMUT and
// PERMUTATIONA): x's error or kind, then y's.
Value* openDistributionPairInTurn(FunctionCall& call, const Value& x, const Value& y,
                                  const wchar_t* name);
// The single shape.
Value* openDistributionSingle(FunctionCall& call, const Value& x, const wchar_t* name);

// x, or #NUM! when it is not finite.
Value* finiteResult(FunctionCall& call, double x);

// The result of an evaluator, evaluate(out) giving its status: what it wrote
// to out when the status is kEvalOk and that is finite, else #NUM!.
template <class Evaluate>
Value* evaluatedResult(FunctionCall& call, Evaluate evaluate) {
  double out = 0;
  if (evaluate(&out) != kEvalOk) return call.error(errorvalue::num);
  return finiteResult(call, out);
}

// Counts, codes and degrees of freedom cut toward zero; they are range
// checked on the given number before the cut wherever a cut could
// overflow, so the cut itself only sees numbers below 2^31.
double truncated(double x);

}  // namespace kelvo
