#pragma once
// The argument handling shared by the financial worksheet functions: the
// opening of the functions whose arguments are all plain numbers, the
// opening of those whose amounts are carried through the Value arithmetic
// (so that trial vectors, derivatives and intervals give results of their
// own kind), and the range tests of carried amounts.

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/RelationCode.h"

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

// The opening of a carried financial function, whose arguments are scalar
// arguments (bit i of scalarMask set for argument i: dates, frequency,
// basis, counts) and amounts. An analysis form among the scalar arguments
// makes the call non-smooth under name; then the dependency operations,
// the first error argument, and #VALUE! for a scalar argument that is a
// boolean or not a plain number. The call's result when one of them
// answered it, else null.
Value* openCarriedFinancial(FunctionCall& call, std::int32_t count, const Value* args,
                            std::uint32_t scalarMask, const wchar_t* name);

// The range test of a carried amount: true (the caller's #NUM!) when the
// amount's value (relation) bound holds, or, with trialCheck, when one of
// its trials does (which records error 42). An amount of an error or
// analysis kind is never refused here.
bool amountRefused(FunctionCall& call, const Value& amount, RelationCode relation, double bound,
                   bool trialCheck);

// An optional argument i: absent when the call stops before it or when it
// is a missing argument.
bool argumentPresent(std::int32_t count, const Value* args, std::int32_t i);
// The number of a present optional argument (empty reads as 0), else absent.
double optionalNumber(std::int32_t count, const Value* args, std::int32_t i, double absent);
// The number of a scalar argument of a security function: absent when the
// call stops before it, 0 for an empty or missing argument.
double securityNumber(std::int32_t count, const Value* args, std::int32_t i, double absent);

}  // namespace kelvo
