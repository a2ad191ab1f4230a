#pragma once
// The analysis tail of the information functions.

namespace kelvo {

class FunctionCall;
class Value;

// An argument of the analysis kinds handed to the analysis operations under
// the function's name (degree maps and linearity nodes as a non-smooth
// operation, dimension lists collected, dependency sets passed on, counted):
// their result in call's scratch Value. Null for any other argument.
Value* informationAnalysisTail(FunctionCall& call, const Value& x, const wchar_t* name);

}  // namespace kelvo
