#pragma once
// What every FEEL built-in shares: the opening hand-over to the analysis
// layer when an argument is an analysis record, the first error argument,
// the kind tests and the ways of writing a result into the calling
// thread's scratch Value (FunctionCall). A built-in that cannot give a
// value gives FEEL null; the FEEL call then adds its warning.

#include "kelvomod/functions/frame/FunctionCall.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace kelvo {

class Value;

// The analysis step of the one-, two- and three-argument built-ins and of
// those that take an argument list: true when the analysis layer produced
// the call's result in the scratch Value (name names the function there).
bool feelOpenOne(const Value& x, const wchar_t* name);
bool feelOpenTwo(const Value& x, const Value& y, const wchar_t* name);
bool feelOpenThree(const Value& x, const Value& y, const Value& z, const wchar_t* name);
bool feelOpenList(std::int32_t count, const Value* args, const wchar_t* name);

// The first argument of the error kind, in argument order; null when none.
const Value* feelFirstError(std::initializer_list<const Value*> args);
const Value* feelFirstError(std::int32_t count, const Value* args);

// Integer (3) or number (4).
bool isFeelNumeric(const Value& v);
// A list (kind 27) with its elements.
bool isFeelList(const Value& v);
// A list of one column.
bool isPlainFeelList(const Value& v);
// A numeric Value truncated to an int; false for any other kind and for a
// number that is NaN, infinite or beyond 32 bits.
bool feelTruncatedInt(const Value& v, std::int32_t& out);

// The results, written into the call's scratch Value.
Value* feelNullResult(FunctionCall& call);
Value* feelBooleanResult(FunctionCall& call, bool b);
Value* feelIntegerResult(FunctionCall& call, std::int32_t i);
Value* feelTextResult(FunctionCall& call, const std::wstring& text);
// A number of the FEEL kind k (34 to 38, 3 or 4), null when not finite.
Value* feelKindResult(FunctionCall& call, std::int32_t k, double x);

}  // namespace kelvo
