// BYCOL and BYROW.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/ResultArray.h"
#include "kelvomod/functions/logical/AppliedFunction.h"
#include "kelvomod/functions/logical/ArrayLambdaFunctions.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <vector>

namespace kelvo {
namespace {

// Column k of the array as a rows x 1 array (byColumn set), or row k as a
// 1 x columns array, into out. False when the array cannot be had (the
// call's result is set).
bool copyLine(FunctionCall& call, const ValueArray& a, std::int32_t k, bool byColumn, Value& out) {
  const std::int32_t length = byColumn ? a.rows : a.columns;
  if (!makeResultArray(call, out, byColumn ? length : 1, byColumn ? 1 : length)) return false;
  for (std::int32_t i = 0; i < length; ++i)
    (byColumn ? out.array->at(i, 0) : out.array->at(0, i))
        .assign(byColumn ? a.at(i, k) : a.at(k, i));
  return true;
}

bool isArrayValue(const Value& v) { return v.kind == kind::array && v.array; }

// The function applied to each line of the array, one result per line; to
// the argument itself when it is not an array.
Value* applyToLines(FunctionCall& call, const AppliedFunction& function, const Value& array,
                    bool byColumn) {
  CallArguments line(call.context, 1);
  if (!isArrayValue(array)) {
    line[0].assign(array);
    Value out(call.context);
    function.apply(1, line.data(), out);
    return call.copyOf(out);
  }
  const ValueArray& a = *array.array;
  const std::int32_t lines = byColumn ? a.columns : a.rows;
  CallResultGrid grid(call, byColumn ? 1 : lines, byColumn ? lines : 1);
  if (!grid.made()) return call.result();
  for (std::int32_t k = 0; k < lines; ++k) {
    if (!copyLine(call, a, k, byColumn, line[0])) return call.result();
    Value& entry = byColumn ? grid.at(0, k) : grid.at(k, 0);
    function.apply(1, line.data(), entry);
    if (!grid.accepts(entry)) break;
  }
  return grid.finish();
}

// Each name of an array of names applied to the first line of the array
// (or to the argument itself), in the names' shape.
Value* applyNamesToFirstLine(FunctionCall& call, const Value& names, const Value& array,
                             bool byColumn) {
  std::vector<AppliedFunction> functions;
  if (!readFunctionNames(names, call.context, functions)) return call.error(errorvalue::value);
  CallArguments first(call.context, 1);
  if (!isArrayValue(array))
    first[0].assign(array);
  else if (!copyLine(call, *array.array, 0, byColumn, first[0]))
    return call.result();
  const std::int32_t columns = names.array->columns;
  CallResultGrid grid(call, names.array->rows, columns);
  if (!grid.made()) return call.result();
  for (std::size_t k = 0; k < functions.size(); ++k) {
    Value& entry =
        grid.at(static_cast<std::int32_t>(k) / columns, static_cast<std::int32_t>(k) % columns);
    functions[k].apply(1, first.data(), entry);
    if (!grid.accepts(entry)) break;
  }
  return grid.finish();
}

Value* applyByLine(const Value& array, const Value& function, bool byColumn) {
  FunctionCall call(array);
  AppliedFunction applied(call.context);
  switch (functionFormOf(function)) {
    case FunctionForm::lambda:
      if (const ErrorValueCode refusal = applied.useLambda(lambdaHandleOf(function)))
        return call.error(refusal);
      return applyToLines(call, applied, array, byColumn);
    case FunctionForm::name:
      applied.useName(function.text);
      return applyToLines(call, applied, array, byColumn);
    case FunctionForm::names:
      return applyNamesToFirstLine(call, function, array, byColumn);
    case FunctionForm::refused:
      break;
  }
  return call.error(errorvalue::value);
}

}  // namespace

Value* fnBYCOL(Value* /*result*/, Value* array, Value* function) {
  return applyByLine(*array, *function, true);
}

Value* fnBYROW(Value* /*result*/, Value* array, Value* function) {
  return applyByLine(*array, *function, false);
}

}  // namespace kelvo
