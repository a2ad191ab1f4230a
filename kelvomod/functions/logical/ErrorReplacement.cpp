// IFERROR and IFNA: a copy of the value, or the replacement when the value
// is an error (IFNA: the error #N/A only).
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/UnbuiltKernel.h"
#include "kelvomod/functions/logical/LogicalFunctions.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

Value* replaceError(FunctionCall& call, const Value& v, const Value& replacement, bool naOnly,
                    const wchar_t* name) {
  if (v.kind == kind::trialVector || v.kind == kind::dimArray)
    return unbuiltKernelResult(call, name);
  const bool replaced =
      v.kind == kind::error && (!naOnly || errorValueFromNumber(v.number) == errorvalue::na);
  return call.copyOf(replaced ? replacement : v);
}

}  // namespace

Value* fnIFERROR(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"IFERROR")) return call.result();
  if (count < 2) return call.error(errorvalue::na);
  return replaceError(call, args[0], args[1], false, L"IFERROR");
}

Value* fnIFNA(Value* /*result*/, Value* a0, Value* a1) {
  const Value& x = *a0;
  const Value& y = *a1;
  FunctionCall call(x);
  if (x.isAnalysisForm() || y.isAnalysisForm())
    return call.produced(x.analysisBinary(y, false, L"IFNA"));
  if (x.kind == kind::dimensionList || y.kind == kind::dimensionList)
    return call.produced(x.mergeDependencies(y));
  if (x.kind == kind::dependencySet || y.kind == kind::dependencySet)
    return call.produced(x.unionDependencies(y, false));
  return replaceError(call, x, y, true, L"IFNA");
}

}  // namespace kelvo
