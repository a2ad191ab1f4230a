// MAKEARRAY and MAP: a LAMBDA applied at every position of the result.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/ResultArray.h"
#include "kelvomod/functions/logical/AppliedFunction.h"
#include "kelvomod/functions/logical/ArrayLambdaFunctions.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// A size argument of MAKEARRAY: the number of kinds up to 4 cut toward
// zero (held within the int range), 0 for other kinds.
std::int32_t makeArraySize(const Value& v) {
  return isScalarNumberKind(v.kind) ? truncateToInt(v.number) : 0;
}

bool isOneByOne(const ValueArray& a) { return a.rows == 1 && a.columns == 1; }

}  // namespace

Value* fnMAKEARRAY(Value* /*result*/, Value* rows, Value* columns, int handle) {
  FunctionCall call(*rows);
  const std::int32_t r = makeArraySize(*rows);
  const std::int32_t c = makeArraySize(*columns);
  if (r <= 0 || c <= 0) return call.error(errorvalue::value);
  if (r > kSheetLastRow || c > kSheetLastColumn) return call.error(errorvalue::num);
  AppliedFunction function(call.context);
  if (const ErrorValueCode refusal = function.useLambda(handle)) return call.error(refusal);
  CallArguments position(call.context, 2);
  if (r == 1 && c == 1) {
    position[0].setInteger(1);
    position[1].setInteger(1);
    Value out(call.context);
    function.apply(2, position.data(), out);
    return call.copyOf(out);
  }
  CallResultGrid grid(call, r, c);
  if (!grid.made()) return call.result();
  for (std::int32_t i = 0; i < r; ++i)
    for (std::int32_t j = 0; j < c; ++j) {
      position[0].setInteger(i + 1);
      position[1].setInteger(j + 1);
      function.apply(2, position.data(), grid.at(i, j));
      if (!grid.accepts(grid.at(i, j))) return grid.finish();
    }
  return grid.finish();
}

// The arrays share the shape of the first one that is not 1 by 1; a 1-by-1
// array before it stands for its one element at every position.
Value* fnMAP(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (count < 1) return call.error(errorvalue::value);
  AppliedFunction function(ctx);
  if (const ErrorValueCode refusal = function.useLambda(lambdaHandleOf(args[count - 1])))
    return call.error(refusal);
  const std::int32_t arrays = count - 1;
  if (arrays < 1) return call.error(errorvalue::value);
  const ValueArray* shape = nullptr;
  for (std::int32_t k = 0; k < arrays; ++k) {
    if (args[k].kind != kind::array || !args[k].array) return call.error(errorvalue::value);
    const ValueArray& a = *args[k].array;
    if (shape && (a.rows != shape->rows || a.columns != shape->columns))
      return call.error(errorvalue::value);
    if (!shape && !isOneByOne(a)) shape = &a;
  }
  if (!shape) {
    Value out(ctx);
    function.apply(arrays, args, out);
    return call.copyOf(out);
  }
  CallArguments elements(ctx, arrays);
  CallResultGrid grid(call, shape->rows, shape->columns);
  if (!grid.made()) return call.result();
  for (std::int32_t i = 0; i < shape->rows; ++i)
    for (std::int32_t j = 0; j < shape->columns; ++j) {
      for (std::int32_t k = 0; k < arrays; ++k) {
        const ValueArray& a = *args[k].array;
        elements[k].assign(isOneByOne(a) ? a.at(0, 0) : a.at(i, j));
      }
      function.apply(arrays, elements.data(), grid.at(i, j));
      if (!grid.accepts(grid.at(i, j))) return grid.finish();
    }
  return grid.finish();
}

}  // namespace kelvo
