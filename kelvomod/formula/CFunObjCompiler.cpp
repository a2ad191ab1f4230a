// The model formula compiler is not built yet: its scoped compile records
// that it is not supported.
#include "kelvomod/formula/CFunObjCompiler.h"

#include "kelvomod/runtime/Context.h"

namespace kelvo {

bool CFunObjCompiler::compileScopedExpression(CodeBlock* /*expression*/, FunctionFrame* /*scope*/,
                                              Symbol* owner) {
  context->setErrorForSymbol(kErrorNotYetSupported, nullptr, owner);
  return false;
}

}  // namespace kelvo
