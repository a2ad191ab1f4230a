#pragma once
// The frame of the functions that take an argument list (a count and the
// contiguous argument Values).

#include <cstdint>

namespace kelvo {

class Value;

// The opening of every argument-list function, before its own work: the
// analysis operations over all arguments (evaluation modes 19 and 20), the
// union of their dimension lists (mode 18) and the union of their
// dependency sets (mode 21), in this order. True when one of them produced
// the call's result in the calling thread's scratch Value.
bool openArgumentList(std::int32_t count, const Value* args, bool countFlag, const wchar_t* name);

// The analysis step of a function whose result depends on its two
// operands non-smoothly (the order statistics, the Bessel functions,
// RANDBETWEEN, the database functions): in evaluation mode 19 both merged
// into one node of class 5 (the non-smooth pair), in mode 20 their
// comparison. True when it produced the call's result.
bool analysisNonSmoothPair(const Value& x, const Value& y, bool countFlag, const wchar_t* name);

// The same opening for a function of two operands: that analysis step
// (modes 19 and 20), the union of their dimension lists (mode 18) and the
// union of their dependency sets (mode 21), in this order.
bool openArgumentPair(const Value& x, const Value& y, bool countFlag, const wchar_t* name);

// The first argument of the error kind in argument order; null when there
// is none.
const Value* firstErrorArgument(std::int32_t count, const Value* args);

}  // namespace kelvo
