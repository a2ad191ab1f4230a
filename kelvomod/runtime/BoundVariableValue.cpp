// The Values that bound model variables stand for in the calling thread's
// evaluation mode. They need the model's trial tables and the derivative
// payloads, which do not exist yet: both record error 64 at the current
// symbol and leave the #VALUE! error value in the target.
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

void refuseBoundVariable(Value& target) {
  if (target.context)
    target.context->setErrorForSymbol(kErrorNotYetSupported, nullptr,
                                      target.context->currentSymbol());
  target.setError(errorvalue::value);
}

}  // namespace

void Value::assignUncertain(const Value& /*source*/) { refuseBoundVariable(*this); }

void Value::seedVariable(const ModelElement& /*entry*/) { refuseBoundVariable(*this); }

}  // namespace kelvo
