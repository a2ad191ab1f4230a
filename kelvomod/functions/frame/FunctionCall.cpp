/*
 * Each result builder overwrites the thread's scratch Value and returns its address, so a function
 * can end with a single return of the builder's pointer. The constructor's look-up supplies both
 * the scratch Value and the current Symbol. The recorders write only to the context and leave the
 * result alone, so a failing function both records its error and returns error().
 */
#include "kelvomod/functions/frame/FunctionCall.h"

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ScratchResult.h"
#include "kelvomod/runtime/Value.h"

#include <memory>

namespace kelvo {

FunctionCall::FunctionCall(const Value& first)
    : scratch(scratchResult(first, &current)), context(first.context) {}

// A Value bound to the context stands for the first argument; it is not
// kept beyond the look-up.
FunctionCall::FunctionCall(Context* c) : FunctionCall(Value(c)) {}

Value* FunctionCall::error(ErrorValueCode code) {
  scratch.setError(code);
  return &scratch;
}

Value* FunctionCall::copyOf(const Value& v) {
  if (&v != &scratch) scratch.assign(v);
  return &scratch;
}

Value* FunctionCall::takenFrom(Value& v) {
  if (&v != &scratch) scratch.take(v);
  return &scratch;
}

Value* FunctionCall::number(double x) {
  scratch.setNumber(x);
  return &scratch;
}

Value* FunctionCall::produced(bool done) { return done ? &scratch : error(errorvalue::value); }

Value* FunctionCall::locatedAs(const Value& v) {
  if (!v.location) {
    // Without this reset the result would keep whatever location the scratch Value already had and
    // refer to the wrong cell.
    scratch.location.reset();
  } else if (&v != &scratch) {
    // A CellLocation that is already there is overwritten in place; only a scratch Value without
    // one allocates.
    if (!scratch.location) scratch.location = std::make_unique<CellLocation>();
    scratch.location->assign(*v.location);
  }
  return &scratch;
}

void FunctionCall::recordError(ErrorCode code) {
  if (context) context->setError(code);
}

void FunctionCall::recordErrorAtSymbol(ErrorCode code) {
  if (context) context->setErrorForSymbol(code, nullptr, current);
}

}  // namespace kelvo
