#pragma once
// The results of the IM functions: a complex number written as text with
// its suffix, after the tests that every member shares.

#include <string_view>

#include "kelvomod/runtime/ErrorValueCode.h"

namespace kelvo {

class FunctionCall;
class Value;

// A computed complex number, or the error value that ended the computation.
struct ComplexResult {
  double real = 0;
  double imaginary = 0;
  ErrorValueCode error = 0;
};

inline ComplexResult complexError(ErrorValueCode e) { return ComplexResult{0, 0, e}; }

// The result as text in the call's scratch Value: the error when there is
// one; #NUM! for a part that is not finite (no text ever holds INF or NAN);
// #VALUE! when the writer refuses the suffix.
Value* writeComplexResult(FunctionCall& call, const ComplexResult& r, std::wstring_view suffix);

}  // namespace kelvo
