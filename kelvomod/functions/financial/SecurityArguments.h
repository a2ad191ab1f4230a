#pragma once
// The argument handling shared by the financial worksheet functions whose
// arguments are all plain numbers (dates, frequency, basis and amounts).

#include "kelvomod/functions/frame/FunctionCall.h"

#include <cstdint>

namespace kelvo {

// The opening of a plain financial function: the analysis operations over
// the arguments (reported non-smooth under name), the dependency
// operations, then the first error argument. The call's result when one of
// them answered it, else null.
Value* openPlainFinancial(FunctionCall& call, std::int32_t count, const Value* args,
                          const wchar_t* name);

// The numbers of the first count arguments into out (empty and missing read
// as 0); false when one is a boolean or of a kind that is not a plain
// number (the function's #VALUE!).
bool readPlainNumbers(std::int32_t count, const Value* args, double* out);

}  // namespace kelvo
