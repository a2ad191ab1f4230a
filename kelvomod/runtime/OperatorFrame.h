#pragma once
// The frame shared by the runtime operators and the comparison operators:
// the result is built in the calling thread's scratch Value of the left (or
// only) operand's context and handed back by reference; it stays valid until
// the thread's next operation, and callers copy it out with Value::assign.

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ScratchResult.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo::operators {

struct Frame {
  explicit Frame(const Value& left)
      : scratch(scratchResult(left, &current)), context(left.context) {}

  // The result when a helper produced one, else #VALUE!: a helper that
  // could not build its result has recorded why, and the scratch Value must
  // not pass on whatever it held before.
  const Value& produced(bool done) {
    if (!done) scratch.setError(errorvalue::value);
    return scratch;
  }
  const Value& error(ErrorValueCode code) {
    scratch.setError(code);
    return scratch;
  }
  const Value& copyOf(const Value& v) { return scratch.assign(v); }
  const Value& boolean(bool b) {
    scratch.setBoolean(b ? 1 : 0);
    return scratch;
  }

  Symbol* current = nullptr;
  Value& scratch;
  Context* context;
};

// Kinds whose payloads the per-kind kernels combine.
inline bool isKernelKind(ValueKind k) {
  return (k >= kind::trialVector && k <= kind::affineForm) || k == kind::linearityNode ||
         k == kind::graphNode;
}

// Kinds 6 to 17: compared only where the context permits it.
inline bool isDerivativeKind(ValueKind k) { return k >= kind::dimArray && k <= kind::affineForm; }

// Counts an operation of the degree analysis: the thread's operation
// counter grows by 1 while the thread evaluates in mode 20.
inline void countDegreeOperation(Context* context) {
  if (!context) return;
  std::int32_t* mode = nullptr;
  std::int32_t* count = nullptr;
  context->threadState(&mode, nullptr, nullptr, &count);
  if (*mode == kind::degreeMap) ++*count;
}

}  // namespace kelvo::operators
