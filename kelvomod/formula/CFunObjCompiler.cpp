// The model formula compiler is not built yet: its scoped compile checks
// the memory guard and then records that it is not supported.
#include "kelvomod/formula/CFunObjCompiler.h"

#include "kelvomod/functions/date/MemoryGuard.h"
#include "kelvomod/runtime/Context.h"

namespace kelvo {

bool CFunObjCompiler::compileScopedExpression(CodeBlock* /*expression*/, FunctionFrame* /*scope*/,
                                              Symbol* owner) {
  if (context->memoryGuard && !context->memoryGuard->check(kMemoryCheckPeriod)) {
    context->setError(kErrorNotEnoughMemory);
    return false;
  }
  context->setErrorForSymbol(kErrorNotYetSupported, nullptr, owner);
  return false;
}

}  // namespace kelvo
