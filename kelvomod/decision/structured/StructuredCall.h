#pragma once
// The frame of the dimension, cube and table-query functions: the calling
// thread's scratch result and the two ways these functions record an error,
// at the cell range of the symbol being evaluated or at its model line.

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;

class StructuredCall : public FunctionCall {
 public:
  explicit StructuredCall(Context* context) : FunctionCall(context) {}

  // The error recorded at the current symbol's cell range (first error
  // wins); the result becomes the error value, which is returned.
  Value* failAt(ErrorCode code, ErrorValueCode result);
  // The same recorded at the current symbol's model line.
  Value* failAtLine(ErrorCode code, ErrorValueCode result);
  void recordAt(ErrorCode code);
  void recordAtLine(ErrorCode code);

  // The calling thread's slot, evaluation mode and trial count.
  std::int32_t slot() const;
  std::int32_t evalMode() const;
  std::int32_t trialCount() const;
  // The dimension-setup evaluation is on.
  bool inSetup() const;
  // The analysis hand-off of the functions that only describe a model:
  // with no trials in evaluation mode 19 or 20, the arguments' dependence
  // (analysisOverArguments, counted, under the name); true when that
  // produced the result.
  bool handedToAnalysis(std::int32_t count, const Value* args, const wchar_t* name) const;
};

// Argument i, or null past the argument count.
inline const Value* argumentAt(std::int32_t count, const Value* args, std::int32_t i) {
  return i < count ? &args[i] : nullptr;
}

}  // namespace kelvo
