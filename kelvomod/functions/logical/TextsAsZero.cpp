/*
 * Answers from the services for the call's current cell; without a context it answers false.
 */
#include "kelvomod/functions/logical/TextsAsZero.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/OperatorServices.h"

namespace kelvo {

bool textsAsZero(const FunctionCall& call) {
  return call.context && textsCountAsZero(*call.context, call.current);
}

}  // namespace kelvo
