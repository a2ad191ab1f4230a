#pragma once
// The intermediate results of the composite functions. Every function and
// operator writes the thread's one scratch Value, so a composite keeps each
// intermediate result in a local Value of its own before the next call; the
// local is released when it goes out of scope.

#include "kelvomod/runtime/Value.h"

namespace kelvo {

struct Intermediate : Value {
  // A copy of r bound to the context.
  Intermediate(Context* context, const Value& r) : Value(context) { assign(r); }
};

}  // namespace kelvo
