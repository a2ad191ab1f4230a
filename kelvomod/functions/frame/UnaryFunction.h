#pragma once
// The frame of the one-argument functions that have a kernel per value
// kind (EXP, LN, SQRT, the square, SIN ... TANH, ABS, SIGN). A function is
// described once by a UnaryFunction record; applyUnary takes its argument
// through the frame's order:
//   1. the domain check (refused values: #NUM!, or error 31 for intervals);
//   2. an error argument is the result;
//   3. the non-smooth functions: the analysis kinds are marked non-smooth
//      and the kinds 6 to 17 need the context's permission (error 41 and
//      #VALUE! without it);
//   4. the scalar kinds 0 to 4 by the function's scalar rule;
//   5. the kinds 5 to 17 by the function's kernel;
//   6. the analysis kinds: dimension lists (18) are passed on, linearity
//      nodes (19) go to the kernel, degree maps (20) are marked, dependency
//      sets (21) are passed on, graph nodes (23) go to the kernel or the
//      function's own rule;
//   7. a text is converted and the function applied to the converted Value;
//   8. every other kind (arrays among them) gives #VALUE!.
// Arrays reach the functions element by element: the evaluator lifts them.

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/functions/frame/DomainCheck.h"

namespace kelvo {

class FunctionCall;
class Value;

// How a function's result depends on an argument of the analysis kinds.
enum class Dependence {
  nonLinear,         // smooth: kind 20 becomes non-linear, named in the diagnostic
  quadratic,         // the square: a linear dependence becomes quadratic
  nonSmooth,         // ABS: kinds 19 and 20 become non-smooth
  nonSmoothCounted,  // SIGN: the same, and counted as a non-smooth operation
};

struct UnaryFunction {
  const wchar_t* name;  // upper-case, for the analysis diagnostics
  ElementaryFunction kernel;
  // The result for a scalar argument (kinds 0 to 4), written into result.
  void (*scalar)(const Value& x, Value& result);
  Dependence dependence = Dependence::nonLinear;
  Domain domain{};
  // The engine check for kinds 19 and 20 (ACOS, ASIN and ATAN).
  bool engineCheck = false;
  // The rule for graph nodes (kind 23) when it is not the kernel.
  Value* (*graphNode)(FunctionCall& call, const Value& x) = nullptr;
};

// The function applied to x; the returned Value holds the result.
Value* applyUnary(const UnaryFunction& f, const Value& x);

}  // namespace kelvo
