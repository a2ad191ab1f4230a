// COUNT and COUNTA.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/statistics/DescriptiveStatistics.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// The integer count of the scalar arguments and array elements that the
// kind tests admit and the skip flags do not leave out.
template <class ScalarCounted, class ElementCounted>
Value* countValues(std::int32_t count, const Value* args, Context* ctx, AggregateSkipFlags skip,
                   ScalarCounted scalarCounted, ElementCounted elementCounted) {
  FunctionCall call(ctx);
  std::int32_t n = 0;
  for (std::int32_t a = 0; a < count; ++a) {
    const Value& arg = args[a];
    if (arg.kind != kind::array) {
      if (scalarCounted(arg) && !skipsScalar(arg, skip)) ++n;
      continue;
    }
    if (!arg.array) continue;
    for (std::int32_t i = 0; i < arg.array->rows; ++i) {
      if (skipsRow(arg, skip, i)) continue;
      for (std::int32_t j = 0; j < arg.array->columns; ++j) {
        const Value& e = arg.array->at(i, j);
        if (elementCounted(e.kind) && !skipsCell(arg, e, skip, i, j)) ++n;
      }
    }
  }
  call.scratch.setInteger(n);
  return call.result();
}

// Numbers, trial, derivative, interval and analysis kinds up to 20.
bool isCountedNumberKind(ValueKind k) { return k >= kind::integer && k <= kind::degreeMap; }

}  // namespace

Value* fnCOUNT(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
               AggregateSkipFlags skip) {
  return countValues(
      count, args, ctx, skip,
      [](const Value& v) {
        return v.kind == kind::missing || isCountedNumberKind(v.kind) ||
               (v.kind == kind::boolean && !v.location);
      },
      isCountedNumberKind);
}

Value* fnCOUNTA(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
                AggregateSkipFlags skip) {
  return countValues(
      count, args, ctx, skip,
      [](const Value& v) { return v.kind >= kind::missing && v.kind <= kind::text; },
      [](ValueKind k) { return k >= kind::boolean && k <= kind::text; });
}

}  // namespace kelvo
