/*
 * Records the error at the current symbol, then returns the #N/A result, which a caller can return
 * directly.
 */
#include "kelvomod/uncertainty/fitting/PendingFitting.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Context.h"

namespace kelvo {

Value* fittingNotAvailable(FunctionCall& call, const wchar_t* what) {
  call.context->setErrorForSymbol(kErrorPartiallySupported, what, call.current);
  return call.error(errorvalue::na);
}

}  // namespace kelvo
