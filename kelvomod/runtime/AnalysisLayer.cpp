// The analysis layer (degree maps of kind 20 and dimension lists of kind 18)
// is not built yet, so no Value of those kinds carries a payload. Until it
// is, every helper records error 64 (feature not yet supported) in the
// context of the Value it is called on and produces no result. The helpers
// over argument lists keep their test of the evaluation mode: outside their
// modes they answer false without recording anything, as they will.
#include "kelvomod/runtime/AnalysisLayer.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

bool notBuilt(const Value& v) {
  if (v.context) v.context->setError(kErrorNotYetSupported);
  return false;
}

// The calling thread's evaluation mode in the context of the first
// argument; plain evaluation when there is none.
ValueKind argumentsMode(std::int32_t count, const Value* args) {
  if (count <= 0 || !args || !args[0].context) return kind::empty;
  std::int32_t* mode = nullptr;
  args[0].context->threadState(&mode, nullptr);
  return *mode;
}

}  // namespace

bool Value::analysisAssign(const Value& /*y*/) const { return notBuilt(*this); }

bool Value::analysisMultiply(const Value& /*y*/) const { return notBuilt(*this); }

bool Value::analysisCombine(const Value& /*y*/, const wchar_t* /*name*/) const {
  return notBuilt(*this);
}

bool Value::analysisUnaryNamed(const wchar_t* /*name*/) const { return notBuilt(*this); }

bool Value::analysisBinary(const Value& /*y*/, bool /*count*/, const wchar_t* /*name*/) const {
  return notBuilt(*this);
}

bool Value::analysisComparison(const Value& /*y*/, bool /*count*/, const wchar_t* /*name*/) const {
  return notBuilt(*this);
}

bool Value::mergeDependencies(const Value& /*y*/) const { return notBuilt(*this); }

bool clearDegreeClasses(Value& v, std::int32_t /*n*/) { return notBuilt(v); }

// Without degree-map payloads no argument holds one, so the analysis never
// answers for an unknown name.
bool analysisUnknownFunction(std::int32_t /*count*/, const Value* /*args*/, Context& /*context*/) {
  return false;
}

bool Value::analysisUnaryNamed2(bool /*count*/, const wchar_t* /*name*/) const {
  return notBuilt(*this);
}

bool Value::analysisUnary(bool /*count*/, const wchar_t* /*name*/) const { return notBuilt(*this); }

bool Value::analysisSquare() const { return notBuilt(*this); }

bool Value::collectDependencies() const { return notBuilt(*this); }

bool analysisOverArguments(std::int32_t count, const Value* args, bool /*countFlag*/,
                           const wchar_t* /*name*/) {
  const ValueKind mode = argumentsMode(count, args);
  return (mode == kind::linearityNode || mode == kind::degreeMap) && notBuilt(args[0]);
}

bool collectArgumentDependencies(std::int32_t count, const Value* args) {
  return argumentsMode(count, args) == kind::dimensionList && notBuilt(args[0]);
}

// Rewriting a derivative value between variable sets belongs to the
// derivative kinds, which cannot do it yet.
bool Context::mapAnalysisValue(const IndexSelection& /*from*/, const Value& /*source*/,
                               const IndexSelection& /*to*/, Value& /*result*/) {
  setError(kErrorNotYetSupported);
  return false;
}

}  // namespace kelvo
