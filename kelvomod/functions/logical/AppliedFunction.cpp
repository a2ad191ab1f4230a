#include "kelvomod/functions/logical/AppliedFunction.h"

#include "kelvomod/functions/aggregate/AggregateByName.h"
#include "kelvomod/functions/frame/EvaluatorCalls.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/ResultArray.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {

FunctionForm functionFormOf(const Value& function) {
  if (isScalarNumberKind(function.kind)) return FunctionForm::lambda;
  if (function.kind == kind::text) return FunctionForm::name;
  if (function.kind == kind::array && function.array) return FunctionForm::names;
  return FunctionForm::refused;
}

double lambdaHandleOf(const Value& function) {
  // A number read from a cell, a range, a statement or a data entry (a
  // Value with a location) is never a LAMBDA: none of them holds one.
  return isScalarNumberKind(function.kind) && !function.location ? function.number : 0;
}

ErrorValueCode AppliedFunction::useLambda(double handle) {
  ErrorValueCode refusal = 0;
  lambda_ = callableLambda(context_, handle, refusal);
  return refusal;
}

void AppliedFunction::useName(std::wstring_view name) {
  name_.assign(name);
  for (wchar_t& c : name_) c = upperAtoZ(c);
}

void AppliedFunction::apply(std::int32_t count, Value* args, Value& out) const {
  if (!lambda_) {
    aggregateByName(&out, count, args, name_, context_);
    return;
  }
  const Value* produced = callLambda(*lambda_, count, args);
  if (produced)
    out.assign(*produced);
  else
    out.setError(errorvalue::value);
}

bool readFunctionNames(const Value& names, Context* ctx, std::vector<AppliedFunction>& functions) {
  const ValueArray& a = *names.array;
  for (std::int32_t i = 0; i < a.rows; ++i)
    for (std::int32_t j = 0; j < a.columns; ++j) {
      if (a.at(i, j).kind != kind::text) return false;
      functions.emplace_back(ctx).useName(a.at(i, j).text);
    }
  return true;
}

CallArguments::CallArguments(Context* ctx, std::int32_t count)
    : values_(std::make_unique<Value[]>(static_cast<std::size_t>(count))) {
  for (std::int32_t i = 0; i < count; ++i) values_[static_cast<std::size_t>(i)].setContext(ctx);
}

CallResultGrid::CallResultGrid(FunctionCall& call, std::int64_t rows, std::int64_t columns)
    : call_(call), grid_(call.context) {
  made_ = makeResultArray(call, grid_, rows, columns);
}

Value& CallResultGrid::at(std::int32_t i, std::int32_t j) { return grid_.array->at(i, j); }

bool CallResultGrid::accepts(const Value& element) {
  nested_ = nested_ || element.kind == kind::array;
  return !nested_;
}

Value* CallResultGrid::finish() {
  if (nested_) return call_.error(errorvalue::calc);
  if (grid_.array) grid_.array->packIfPlainNumbers();
  return call_.copyOf(grid_);
}

}  // namespace kelvo
