#pragma once
// Argument routines shared by the lookup and reference functions.

#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/ValueKind.h"

#include <cstdint>

namespace kelvo {

class FunctionCall;
class Value;

// x cut toward zero, except that a positive x less than 1.0000000000287557e-6
// below the next integer gives that integer. Numbers beyond the int range
// give the nearest int bound, NaN gives -1, so no cast is ever unchecked: a
// huge index lies beyond every table and a huge negative one stays negative.
std::int32_t truncateNearInteger(double x);

// x cut toward zero and held within the int range (NaN gives 0).
std::int32_t truncateToInt(double x);

// The scalar kinds and the error kind: what the searches compare by number.
constexpr bool isSearchNumberKind(ValueKind k) { return isScalarNumberKind(k) || k == kind::error; }

// Whether the calling formula is evaluated as an array formula (its
// results spill): reference functions then answer for every cell of a
// reference instead of its first.
bool evaluatesAsArrayFormula(const FunctionCall& call);

// A mode or flag argument: an error argument is the call's result; a kind
// other than the scalar kinds gives #VALUE!; otherwise mode is the number cut
// toward zero. False when the call's result is set.
bool readModeArgument(FunctionCall& call, const Value& argument, std::int32_t& mode);

// Whether a lookup value equals a table that is not an array: numbers with
// numbers (errors by their code), texts with texts ignoring the case of A
// to Z.
bool equalsSingleTable(const Value& lookup, const Value& table);

// The trial count of a trial-vector lookup value (0 for any other).
std::int32_t trialCountOf(const Value& lookup);

// An element copied as a result: numeric kinds take the form of an
// arithmetic result (the sum with 0), other kinds are copied.
Value* elementResult(FunctionCall& call, const Value& element);

}  // namespace kelvo
