// ERF and ERFC (the .PRECISE names share their codes), and the step
// functions DELTA and GESTEP.

#include "kelvomod/functions/engineering/EngineeringArguments.h"
#include "kelvomod/functions/engineering/EngineeringFunctions.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// From 30 on erf is 1 to the last digit: ERF refuses such a lone bound.
constexpr double kErfLimit = 30;

// DELTA and GESTEP: the arguments in order, each an error (that error) or
// of a kind not read as a number (#VALUE!) deciding before the next one is
// looked at; the second number defaults to 0. The result is the integer
// 1 when test holds, else 0.
Value* applyStep(const wchar_t* name, std::int32_t n, const Value* args, Context* ctx,
                 bool (*test)(double first, double second)) {
  FunctionCall call(ctx);
  if (openArgumentList(n, args, true, name)) return call.result();
  if (n < 1 || n > 2) return call.error(errorvalue::value);
  for (std::int32_t i = 0; i < n; ++i) {
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
    if (!isPlainNumberKind(args[i].kind)) return call.error(errorvalue::value);
  }
  call.scratch.setInteger(test(args[0].number, n == 2 ? args[1].number : 0) ? 1 : 0);
  return call.result();
}

}  // namespace

Value* fnERF(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(n, args, true, L"ERF")) return call.result();
  if (n < 1 || n > 2) return call.error(errorvalue::value);
  if (const Value* e = firstErrorArgument(n, args)) return call.copyOf(*e);
  if (!isPlainNumberKind(args[0].kind) || (n == 2 && !isPlainNumberKind(args[1].kind)))
    return call.error(errorvalue::value);
  const double lower = args[0].number;
  if (lower < 0) return call.error(errorvalue::num);
  if (n == 1)
    return lower >= kErfLimit ? call.error(errorvalue::num) : call.number(erfRational(lower));
  const double upper = args[1].number;
  if (upper < 0 || (lower == 0 && upper >= kErfLimit)) return call.error(errorvalue::num);
  return call.number(erfRational(upper) - erfRational(lower));
}

// The complement is computed directly, not as 1 - erf(x), which loses its
// digits as x grows and is 0 from about 5.9 on.
Value* fnERFC(Value* /*result*/, Value* a0, Context* /*ctx*/) {
  const Value& x = *a0;
  FunctionCall call(x);
  if (Value* r = analyseOneValue(call, x, L"ERFC")) return r;
  if (x.kind == kind::error) return call.copyOf(x);
  if (!isPlainNumberKind(x.kind)) return call.error(errorvalue::value);
  if (x.number < 0 || x.number >= kErfLimit) return call.error(errorvalue::num);
  return call.number(erfcRational(x.number));
}

Value* fnDELTA(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return applyStep(L"DELTA", n, args, ctx, [](double a, double b) { return a == b; });
}

Value* fnGESTEP(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return applyStep(L"GESTEP", n, args, ctx,
                   [](double number, double step) { return step <= number; });
}

}  // namespace kelvo
