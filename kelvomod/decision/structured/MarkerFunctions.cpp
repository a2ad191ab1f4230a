// QorDataSrc, QorModelSrc and QorExport: marks of a data source, a model
// source and an export, which as formulas evaluate to their first argument.
#include "kelvomod/decision/structured/DataModelFunctions.h"
#include "kelvomod/decision/structured/TrialOverride.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

Value* firstArgumentOf(const wchar_t* name, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  const ValueKind mode = ctx->evalMode;
  if (trialsSetFor(*ctx) == 0 && (mode == kind::linearityNode || mode == kind::degreeMap) &&
      count > 0 && analysisOverArguments(count, args, true, name))
    return call.result();
  if (count < 1) return call.error(errorvalue::value);
  return call.copyOf(args[0]);
}

}  // namespace

Value* QorDataSrc(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return firstArgumentOf(L"QorDataSrc", count, args, ctx);
}

Value* QorModelSrc(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return firstArgumentOf(L"QorModelSrc", count, args, ctx);
}

Value* QorExport(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return firstArgumentOf(L"QorExport", count, args, ctx);
}

}  // namespace kelvo
