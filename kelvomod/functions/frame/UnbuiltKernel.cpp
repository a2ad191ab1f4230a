/*
 * Pairs a context error that carries the function's name with a #VALUE! result; without a context
 * only the result is given.
 */
#include "kelvomod/functions/frame/UnbuiltKernel.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Context.h"

namespace kelvo {

Value* unbuiltKernelResult(FunctionCall& call, const wchar_t* name) {
  if (call.context) call.context->setError(kErrorNotYetSupported, name);
  return call.error(errorvalue::value);
}

}  // namespace kelvo
