#pragma once
// What the engineering functions share in taking their arguments: the
// kinds read by their number, and the analysis step of a function of one
// or two values (the structure-analysis kinds are handed to the analysis
// layer, marked non-smooth, before anything else is looked at).

#include "kelvomod/runtime/ValueKind.h"

namespace kelvo {

class FunctionCall;
class Value;

// Empty (read as 0), integer and number.
constexpr bool isPlainNumberKind(ValueKind k) {
  return k == kind::empty || k == kind::integer || k == kind::number;
}

// The result of the analysis step for x: the analysis forms (kinds 19 and
// 20) marked non-smooth under name, a dimension list (18) collected, a
// dependency set (21) passed on. Null when x is of none of these kinds.
Value* analyseOneValue(FunctionCall& call, const Value& x, const wchar_t* name);

// The same for a function of two values; comparison asks for the
// non-smooth pair form of the analysis (the Bessel functions, see
// analysisNonSmoothPair) instead of the binary one.
Value* analyseTwoValues(FunctionCall& call, const Value& x, const Value& y, const wchar_t* name,
                        bool comparison);

}  // namespace kelvo
