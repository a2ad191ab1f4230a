#pragma once
// How the text functions read their arguments: texts through
// Value::toTextValue, whole numbers truncated toward zero into 32 bits,
// numbers and counts also from a text read as a value, and the
// analysis steps that open the one- and two-argument functions.

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/ValueKind.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kelvo {

class Value;

// The text of v as the text functions read it (Value::toTextValue), copied
// out of the scratch Value.
std::wstring textArgument(const Value& v);

// x truncated toward zero; values beyond the 32-bit range stop at its ends
// (1E10 reads as 2147483647) and NaN reads as 0.
std::int32_t wholeNumberOf(double x);

// A whole number from an argument of kinds 0 to 4 (empty and missing count
// as 0, a boolean as 0 or 1); nothing for every other kind.
std::optional<std::int32_t> wholeNumberArgument(const Value& v);

// A number from an argument of kinds 0 to 4 (empty and missing count as 0,
// a boolean as 0 or 1), or from a text converted the way the function frame
// converts text arguments (the workbook model first, then the reference
// namer); nothing for a text that does not convert and for every other kind.
std::optional<double> numberArgument(FunctionCall& call, const Value& v);

// A count or position (LEFT, RIGHT, MID, REPLACE, SEARCH): the number of
// numberArgument truncated as wholeNumberOf truncates it.
std::optional<std::int32_t> countArgument(FunctionCall& call, const Value& v);

// The argument at position i when it is given: null when the list is
// shorter or the argument is missing.
const Value* givenArgument(std::int32_t count, const Value* args, std::int32_t i);

// The analysis steps of a one-argument text function: an error argument is
// the result; the structure-analysis kinds (18 to 21) are marked under the
// function's name. Null when none applies and the function goes on.
Value* openTextArgument(FunctionCall& call, const Value& x, const wchar_t* name);

// The same for the two arguments of REPT: the first error (x's first), then
// the analysis kinds of either argument.
Value* openTextArguments(FunctionCall& call, const Value& x, const Value& y, const wchar_t* name);

// The opening of an argument-list text function: the analysis operations
// over all arguments, then (with scanErrors) the first error argument.
// Null when neither decides the result.
Value* openTextList(FunctionCall& call, std::int32_t count, const Value* args, const wchar_t* name,
                    bool scanErrors);

// A text result; #VALUE! when it reaches the 32,768-character limit of
// the texts the text functions build.
Value* textResult(FunctionCall& call, const std::wstring& text);

// An integer result (LEN, CODE, FIND, ...).
Value* integerResult(FunctionCall& call, std::int64_t n);

}  // namespace kelvo
