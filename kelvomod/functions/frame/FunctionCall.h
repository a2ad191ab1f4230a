#pragma once
// One call of a built-in worksheet function: the calling thread's scratch
// result Value that the function builds its result in, the Symbol being
// evaluated and the context. A function returns a pointer to the Value that
// holds its result (normally the scratch Value, in a few cases an argument
// handed back unchanged); it owns nothing, and the dispatcher copies it
// before the thread's next call.

#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorValueCode.h"

namespace kelvo {

class Context;
class Symbol;
class Value;

class FunctionCall {
 public:
  // The call of a function whose first argument is first: that argument's
  // context serves.
  explicit FunctionCall(const Value& first);
  // The call of a function that is given the context.
  explicit FunctionCall(Context* context);

  Value* result() { return &scratch; }
  Value* error(ErrorValueCode code);
  // A copy of v: an argument passed on, or the result that an operator or
  // another function built (when that is not the scratch Value already).
  Value* copyOf(const Value& v);
  // copyOf of a Value the function built and reads no more (Value::take).
  Value* takenFrom(Value& v);
  Value* number(double x);
  // The result that a helper built in the scratch Value; #VALUE! when it
  // could not build one (it has recorded why), so that the scratch Value
  // never passes on what it held before.
  Value* produced(bool done);
  // The result carries where v lies (nothing when v has no cell location):
  // the reference that a function hands back for a chosen argument.
  Value* locatedAs(const Value& v);
  // The argument itself, handed back unchanged.
  static Value* unchanged(const Value& x) { return const_cast<Value*>(&x); }

  // Records the error in the context (the first recorded error wins), and
  // the same located at the current Symbol.
  void recordError(ErrorCode code);
  void recordErrorAtSymbol(ErrorCode code);

  Symbol* current = nullptr;  // declared first: the scratch look-up sets it
  Value& scratch;
  Context* context;
};

}  // namespace kelvo
