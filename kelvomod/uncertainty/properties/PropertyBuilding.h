#pragma once
// What the property functions share: the analysis opening, the argument
// scan and the array they build.

#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cstdint>

namespace kelvo {

class Context;
class FunctionCall;

// In an analysis mode without trials, the analysis value of the arguments
// when the analysis handles them; null otherwise.
Value* propertyAnalysisResult(FunctionCall& call, std::int32_t count, const Value* args,
                              const wchar_t* name);

// The registration pass: degree-map evaluation of a pass of trials.
bool inRegistrationPass(Context& context);

// The arguments in order: the first that is an error value is passed on,
// the first of a kind above maxKind gives the error value `tooHigh`; null
// when none is either.
Value* scanPropertyArguments(FunctionCall& call, std::int32_t count, const Value* args,
                             ValueKind maxKind, ErrorValueCode tooHigh);

// Makes the call's result the one-row array [code, ...] of 1 + elements
// cells; null (#N/A left) when it cannot be had.
ValueArray* buildPropertyArray(FunctionCall& call, std::int32_t code, std::int32_t elements);

// The integer part of a number-like argument as an integer element; false
// when it has none that fits 32 bits.
bool setIntegerPart(Value& element, const Value& argument);

}  // namespace kelvo
