/*
 * Lets the special evaluation modes answer a call before the function does its own work. Each
 * opening chains its steps with a short-circuit or, so the first step that answers ends it, and
 * false leaves the arguments to the caller. Error arguments are looked for separately, once the
 * opening has declined.
 */
#include "kelvomod/functions/frame/ArgumentList.h"

#include "kelvomod/derivatives/LinearityStructure.h"
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// The calling thread evaluates dependency sets (mode 21).
bool evaluatesDependencySets(const Value& x, const Value& y) {
  // One operand may carry no context, so y's stands in when x has none.
  Context* context = x.context ? x.context : y.context;
  if (!context) return false;
  std::int32_t* mode = nullptr;
  context->threadState(&mode, nullptr);
  return mode && *mode == kind::dependencySet;
}

}  // namespace

bool openArgumentList(std::int32_t count, const Value* args, bool countFlag, const wchar_t* name) {
  return analysisOverArguments(count, args, countFlag, name) ||
         collectArgumentDependencies(count, args) ||
         unionDependenciesOfArgs(count, args, countFlag);
}

bool analysisNonSmoothPair(const Value& x, const Value& y, bool countFlag, const wchar_t* name) {
  if (inLinearityMode(x.context ? x.context : y.context))
    return analysisNonSmooth2(x, y, countFlag, name);
  return x.analysisComparison(y, countFlag, name);
}

bool openArgumentPair(const Value& x, const Value& y, bool countFlag, const wchar_t* name) {
  return analysisNonSmoothPair(x, y, countFlag, name) || dependenciesOfTwo(x, y) ||
         (evaluatesDependencySets(x, y) && x.unionDependencies(y, countFlag));
}

// The result points into args, so it lasts no longer than they do.
const Value* firstErrorArgument(std::int32_t count, const Value* args) {
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) return &args[i];
  return nullptr;
}

}  // namespace kelvo
