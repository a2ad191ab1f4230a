// GCD and LCM over all their arguments.
#include "kelvomod/distributions/special/DivisorFunctions.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/integer/IntegerFunctions.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>

namespace kelvo {
namespace {

// Folds fold(accumulator, integer part) over the values that taken admits,
// from start; errors are the result, values that admitted rejects #VALUE!,
// negative values #NUM!.
template <class Admitted, class Skipped, class Fold>
Value* foldWholeNumbers(FunctionCall& call, std::int32_t count, const Value* args, double start,
                        Admitted admitted, Skipped skipped, Fold fold) {
  double accumulator = start;
  ErrorValueCode failure = 0;
  const Value* error = nullptr;
  const auto take = [&](const Value& v) {
    if (v.kind == kind::error) {
      error = &v;
      return false;
    }
    if (skipped(v)) return true;
    if (!admitted(v)) {
      failure = errorvalue::value;
      return false;
    }
    if (v.number < 0) {
      failure = errorvalue::num;
      return false;
    }
    accumulator = fold(accumulator, std::trunc(v.number));
    return true;
  };
  for (std::int32_t a = 0; a < count; ++a) {
    const Value& arg = args[a];
    bool going = true;
    if (arg.kind == kind::array && arg.array) {
      for (std::int32_t i = 0; going && i < arg.array->rows; ++i)
        for (std::int32_t j = 0; going && j < arg.array->columns; ++j)
          going = take(arg.array->at(i, j));
    } else {
      going = take(arg);
    }
    if (error) return call.copyOf(*error);
    if (!going) return call.error(failure);
  }
  if (!std::isfinite(accumulator)) return call.error(errorvalue::num);
  return call.number(accumulator);
}

bool isPlainNumber(const Value& v) { return v.kind == kind::integer || v.kind == kind::number; }
bool isEmptyOrMissing(const Value& v) { return v.kind == kind::empty || v.kind == kind::missing; }

}  // namespace

Value* fnGCD(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"GCD")) return call.result();
  if (count <= 0) return call.error(errorvalue::na);
  return foldWholeNumbers(
      call, count, args, 0,
      [](const Value& v) { return isScalarNumberKind(v.kind) && v.kind != kind::boolean; },
      isEmptyOrMissing, gcdOfDoubles);
}

Value* fnLCM(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"LCM")) return call.result();
  if (count <= 0) return call.error(errorvalue::na);
  return foldWholeNumbers(call, count, args, 1, isPlainNumber, isEmptyOrMissing, lcmOfDoubles);
}

}  // namespace kelvo
