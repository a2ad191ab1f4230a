#include "kelvomod/functions/frame/ArgumentList.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

bool openArgumentList(std::int32_t count, const Value* args, bool countFlag, const wchar_t* name) {
  return analysisOverArguments(count, args, countFlag, name) ||
         collectArgumentDependencies(count, args) ||
         unionDependenciesOfArgs(count, args, countFlag);
}

const Value* firstErrorArgument(std::int32_t count, const Value* args) {
  for (std::int32_t i = 0; i < count; ++i)
    if (args[i].kind == kind::error) return &args[i];
  return nullptr;
}

}  // namespace kelvo
