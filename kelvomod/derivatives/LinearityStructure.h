#pragma once
// The structure operations of the linearity nodes (kind 19), which the
// analysis layer hands over to in evaluation mode 19: nodes that mark an
// operation's operands as depending non-linearly (class 3), through a
// non-smooth operation (4), through a non-smooth function (5) or through a
// function the analysis does not know (6), and the model-structure
// diagnostic of each. Every result is left in the calling thread's scratch
// Value; the operations answer whether it holds a node.

#include "kelvomod/runtime/ErrorCode.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// The model-structure diagnostics of the analysis.
namespace structurediagnostic {
inline constexpr DiagnosticType unknownFunction = 11;
inline constexpr DiagnosticType nonSmooth = 12;
inline constexpr DiagnosticType nonLinear = 13;
}  // namespace structurediagnostic

// One node over x and y (y null: a one-operand node): class k for each
// operand of kind 19, class 0 and an empty reference for any other;
// diagnostic type with the name when a name is given. With class 3 and
// type 13 this is combineNonLinear and nonLinearUnary, with 4 and 12
// combineNonSmoothOperation and nonSmoothOperationUnary, with 5 and 12
// combineNonSmooth and nonSmoothUnary.
bool linearityStructureNode(const Value& x, const Value* y, std::int32_t k, DiagnosticType type,
                            const wchar_t* name);

// The merging operations (markNonLinear, markNonSmoothOperation and the
// non-smooth forms over pairs, ranges and argument lists): in evaluation
// mode 19 only, the scratch Value is set to the number 0 and every kind-19
// part of the merged Values (array elements row by row, within the given
// rows and columns where the form limits them) joins it with class k.
class LinearityMerge {
 public:
  LinearityMerge(Context* context, std::int32_t k);
  // The thread evaluates in mode 19: the merge goes on.
  bool active() const { return scratch_ != nullptr; }
  // Merges the kind-19 parts of v; rows and columns below 0: all.
  void add(const Value& v, std::int32_t rows = -1, std::int32_t columns = -1);
  // True when the scratch Value holds a node; then the diagnostic is
  // recorded (when a name is given).
  bool finish(DiagnosticType type, const wchar_t* name);
  // The same, and an array v makes the result an array of v's shape whose
  // every element is the node (nonSmoothMatrix).
  bool finishSpread(const Value& v, const wchar_t* name);

 private:
  void join(const Value& part);

  Context* context_ = nullptr;
  Value* scratch_ = nullptr;
  std::int32_t class_;
};

// unknownFunction: in mode 19, each kind-19 argument (array elements too)
// replaces the scratch Value by a node over it alone with class 6; true,
// with diagnostic 11 and no name, when one did.
bool linearityUnknownFunction(std::int32_t count, const Value* args, Context& context);

// The thread evaluates in mode 19.
bool inLinearityMode(Context* context);

}  // namespace kelvo
