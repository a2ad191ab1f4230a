/*
 * Evaluates a one-argument function from its record by testing the argument's kind in a fixed
 * order and returning at the first match. The order matters: refused values and errors never reach
 * a kernel, and plain scalars are finished before the non-smooth test. Payload kinds go through
 * the record's kernel, most analysis kinds through operations on the argument itself, and a text
 * re-enters applyUnary once converted. Steps that can fail report a bool, which produced() turns
 * into the scratch Value or #VALUE!.
 */
#include "kelvomod/functions/frame/UnaryFunction.h"

#include "kelvomod/functions/frame/EngineCheck.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TextArgument.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/OperatorFrame.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

bool isNonSmooth(Dependence d) {
  return d == Dependence::nonSmooth || d == Dependence::nonSmoothCounted;
}

// Kinds 19 and 20.
Value* analysisForm(const UnaryFunction& f, FunctionCall& call, const Value& x) {
  // Returning here keeps non-smooth functions away from both the kernel and the engine check
  // below.
  if (isNonSmooth(f.dependence))
    return call.produced(
        x.analysisUnaryNamed2(f.dependence == Dependence::nonSmoothCounted, f.name));
  bool done = false;
  if (x.kind == kind::linearityNode)
    done = payloadFunction(f.kernel, x, call.scratch);
  else if (f.dependence == Dependence::quadratic)
    done = x.analysisSquare();
  else
    done = x.analysisUnaryNamed(f.name);
  // The check runs before the result is settled, even when done is false.
  if (f.engineCheck) checkEngine(call, f.name);
  return call.produced(done);
}

}  // namespace

Value* applyUnary(const UnaryFunction& f, const Value& x) {
  FunctionCall call(x);
  if (Value* refused = refuseOutsideDomain(call, x, f.domain)) return refused;
  if (x.kind == kind::error) return call.copyOf(x);
  const bool nonSmooth = isNonSmooth(f.dependence);
  if (isScalarNumberKind(x.kind)) {
    f.scalar(x, call.scratch);
    return call.result();
  }
  // A call without a context counts as having no permission. With permission, the argument goes on
  // to the kernel below.
  if (nonSmooth && operators::isDerivativeKind(x.kind) &&
      !(call.context && call.context->compareAnalysisKinds)) {
    call.recordErrorAtSymbol(kErrorNonSmooth);
    return call.error(errorvalue::value);
  }
  // This relies on the numeric order of the kinds: a kind added between these two would be sent to
  // the kernel.
  if (x.kind >= kind::trialVector && x.kind <= kind::affineForm)
    return call.produced(payloadFunction(f.kernel, x, call.scratch));
  switch (x.kind) {
    case kind::dimensionList:
      return call.produced(x.collectDependencies());
    case kind::linearityNode:
    case kind::degreeMap:
      return analysisForm(f, call, x);
    case kind::dependencySet:
      return call.produced(x.passDependencies(f.dependence == Dependence::nonSmoothCounted));
    case kind::graphNode:
      // This test comes first, so a non-smooth function gives #VALUE! even if its record has a
      // graphNode rule.
      if (nonSmooth) return call.error(errorvalue::value);
      if (f.graphNode) return f.graphNode(call, x);
      return call.produced(payloadFunction(f.kernel, x, call.scratch));
    case kind::text:
      // The domain check above saw only the text; the nested call repeats it on the converted
      // value.
      return applyToConvertedText(call, x, [&f](const Value& v) { return applyUnary(f, v); });
    default:
      return call.error(errorvalue::value);
  }
}

}  // namespace kelvo
