#pragma once
// The answer of a worksheet function for a value of the payload kinds
// (trial vectors, dimensioned arrays, derivative, interval and analysis
// kinds) whose kernel for that function does not exist yet: error 64 (not
// yet supported) recorded, and #VALUE!.

namespace kelvo {

class FunctionCall;
class Value;

Value* unbuiltKernelResult(FunctionCall& call, const wchar_t* name);

}  // namespace kelvo
