/*
 * Routes analysis kinds to the matching operation on the argument, so that the information
 * functions share one treatment of them.
 */
#include "kelvomod/functions/information/InformationAnalysis.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

Value* informationAnalysisTail(FunctionCall& call, const Value& x, const wchar_t* name) {
  if (x.isAnalysisForm()) return call.produced(x.analysisUnary(true, name));
  if (x.kind == kind::dimensionList) return call.produced(x.collectDependencies());
  if (x.kind == kind::dependencySet) return call.produced(x.passDependencies(true));
  // Null tells the caller to go on to its own default. A failed operation never gives null,
  // because produced() turns it into #VALUE!.
  return nullptr;
}

}  // namespace kelvo
