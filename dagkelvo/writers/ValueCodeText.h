#pragma once
// What the writers read of an interpreter value: the body of an expression
// value, the number of the decision variable a value stands for, and the
// source text of a value in a generated statement.

#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

// An expression text without its leading class character.
std::wstring_view expressionBody(std::wstring_view expression);
// True for "0" as a body (the class character first).
bool isZeroExpression(std::wstring_view expression);
// The class of an expression text: 0, 1 or 2 by its first character.
std::int32_t expressionClass(std::wstring_view expression);

// Whether the value stands for a decision variable (not an array); its
// number counted from 1 then goes to number.
bool isBoundToVariable(const kelvo::Value& value, std::int32_t& number);

// The body of an expression value (kind 22) and whether it uses the loop
// variables; false for any other kind.
bool expressionValue(const kelvo::Value& value, std::wstring& body, bool& usesLoop);
