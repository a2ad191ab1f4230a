// The analysis layer (degree maps of kind 20 and dimension lists of kind 18)
// is not built yet, so no Value of those kinds carries a payload. Until it
// is, every helper records error 64 (feature not yet supported) in the
// context of the Value it is called on and produces no result.
#include "kelvomod/runtime/AnalysisLayer.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ScratchResult.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

bool notBuilt(const Value& v) {
  if (v.context) v.context->setError(kErrorNotYetSupported);
  return false;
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

// In their modes these answer with error 64 and #N/A, since no argument can
// hold the payload they would combine.
bool analysisOverArguments(std::int32_t count, const Value* /*args*/, const wchar_t* /*name*/,
                           Context& context) {
  std::int32_t* mode = nullptr;
  context.threadState(&mode, nullptr);
  if (count <= 0 || (*mode != kind::linearityNode && *mode != kind::degreeMap)) return false;
  notYetSupportedResult(context);
  return true;
}

bool collectArgumentDependencies(std::int32_t count, const Value* /*args*/, Context& context) {
  std::int32_t* mode = nullptr;
  context.threadState(&mode, nullptr);
  if (count <= 0 || *mode != kind::dimensionList) return false;
  notYetSupportedResult(context);
  return true;
}

}  // namespace kelvo
