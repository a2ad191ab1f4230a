// IFERROR and IFNA: a copy of the value, or the replacement when the value
// is an error (IFNA: the error #N/A only); over trial vectors and
// dimensioned arrays trial by trial or element by element.
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/logical/LogicalFunctions.h"
#include "kelvomod/functions/logical/TrialConditionChoice.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// A copy of the trial vector or dimensioned array v whose NaN trials or
// elements (an error inside the trial, of whatever code) take the number of
// a scalar replacement, or, for a trial vector, the same trial of a
// trial-vector replacement with at least as many trials. Any other
// replacement records error 42 and gives #N/A.
Value* replaceErrorTrials(FunctionCall& call, const Value& v, const Value& replacement) {
  const bool scalar = isScalarNumberKind(replacement.kind);
  const VectorValue* own = v.kind == kind::trialVector && replacement.kind == kind::trialVector
                               ? dynamic_cast<const VectorValue*>(replacement.payload.get())
                               : nullptr;
  const std::int32_t n = v.payload ? v.payload->size() : 0;
  if (!scalar && !(own && own->data && own->count >= n)) return vectorEvaluationRefused(call);
  call.scratch.assign(v);
  if (call.scratch.kind != v.kind || !call.scratch.payload || call.scratch.payload->size() != n)
    return call.error(errorvalue::na);
  double* out = v.kind == kind::trialVector
                    ? static_cast<VectorValue&>(*call.scratch.payload).data.get() + 1
                    : static_cast<DimArrayValue&>(*call.scratch.payload).data.get();
  for (std::int32_t i = 0; i < n; ++i)
    if (std::isnan(out[i])) out[i] = scalar ? replacement.number : own->element(i + 1);
  return call.result();
}

Value* replaceError(FunctionCall& call, const Value& v, const Value& replacement, bool naOnly) {
  if (v.kind == kind::trialVector || v.kind == kind::dimArray)
    return replaceErrorTrials(call, v, replacement);
  const bool replaced =
      v.kind == kind::error && (!naOnly || errorValueFromNumber(v.number) == errorvalue::na);
  return call.copyOf(replaced ? replacement : v);
}

}  // namespace

Value* fnIFERROR(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"IFERROR")) return call.result();
  if (count < 2) return call.error(errorvalue::na);
  return replaceError(call, args[0], args[1], false);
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
  return replaceError(call, x, y, true);
}

}  // namespace kelvo
