/*
 * Holds one table of function pointers through which the reductions reach their element
 * operations; until a layer registers its own, the entries yield an error Value.
 */
#include "kelvomod/model/dimensions/ReductionOperations.h"

#include "kelvomod/runtime/ScratchResult.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

Value* unregisteredUnary(Value* /*result*/, Value* x) {
  Value& scratch = scratchResult(*x);
  scratch.setError(errorvalue::value);
  return &scratch;
}

Value* unregisteredBinary(Value* result, Value* x, Value* /*y*/) {
  return unregisteredUnary(result, x);
}

ReductionOperations& registeredOperations() {
  // A function-local static is built on first use, so registering from a static initialiser in
  // another source file works in whatever order those run.
  static ReductionOperations operations{unregisteredBinary, unregisteredBinary, unregisteredUnary,
                                        unregisteredUnary};
  return operations;
}

}  // namespace

bool registerReductionOperations(const ReductionOperations& operations) {
  registeredOperations() = operations;
  return true;
}

const ReductionOperations& reductionOperations() { return registeredOperations(); }

}  // namespace kelvo
