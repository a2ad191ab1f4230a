/*
 * Passes arguments of the structure-analysis kinds to the matching method of Value or analysis
 * function and returns the outcome through the call. Null tells the caller that the arguments are
 * ordinary and that it has to compute the result itself.
 */
#include "kelvomod/functions/engineering/EngineeringArguments.h"

#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

Value* analyseOneValue(FunctionCall& call, const Value& x, const wchar_t* name) {
  if (x.isAnalysisForm()) return call.produced(x.analysisUnary(true, name));
  if (x.kind == kind::dimensionList) return call.produced(x.collectDependencies());
  if (x.kind == kind::dependencySet) return call.produced(x.passDependencies(true));
  return nullptr;
}

Value* analyseTwoValues(FunctionCall& call, const Value& x, const Value& y, const wchar_t* name,
                        bool comparison) {
  // One operand of a kind is enough, and the order decides mixed pairs: an analysis form with a
  // dimension list is handled here.
  if (x.isAnalysisForm() || y.isAnalysisForm())
    return call.produced(comparison ? analysisNonSmoothPair(x, y, true, name)
                                    : x.analysisBinary(y, true, name));
  if (x.kind == kind::dimensionList || y.kind == kind::dimensionList)
    return call.produced(x.mergeDependencies(y));
  if (x.kind == kind::dependencySet || y.kind == kind::dependencySet)
    return call.produced(x.unionDependencies(y, true));
  return nullptr;
}

}  // namespace kelvo
