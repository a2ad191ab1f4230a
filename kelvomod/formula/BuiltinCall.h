#pragma once
// One call of a built-in implementation as the dispatcher hands it over:
// the arguments and what the call shapes of the function table may pass
// besides them. An implementation is reached through an invoker, which
// passes the parts its call shape names in the order the shape gives.

#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <optional>

namespace kelvo {

class Context;
struct CellLocation;

struct BuiltinCall {
  BuiltinCall(std::int32_t count, Value* args, Context* context, std::int32_t instance,
              CellLocation* location)
      : count(count), args(args), context(context), instance(instance), location(location) {}

  // Argument k: args + k for k below count, otherwise a missing argument
  // (kind 1) bound to the context and owned by the call, so that no shape
  // reads past the arguments and no implementation gets a null argument.
  Value* arg(std::int32_t k) const;
  // The number of argument k truncated to an integer; 0 when that number
  // is not finite or lies outside the range of int.
  int truncatedArg(std::int32_t k) const;

  std::int32_t count;
  Value* args;  // count contiguous Values
  Context* context;
  std::int32_t instance;
  CellLocation* location;  // result location, may be null

 private:
  mutable std::optional<Value> missing_;  // made on first need
};

// Calls one implementation and returns the Value that holds its result.
using BuiltinInvoker = Value* (*)(Value* result, const BuiltinCall& call);

}  // namespace kelvo
