#pragma once
// Conversions into Values that are not members of Value: a list of numbers
// as a Value, and the absolute value of a number; and the text of a Value
// as the text functions read it.

#include <span>
#include <string>

namespace kelvo {

class Value;

// One number: kind 4 with it (#VALUE! when it is not finite); none: #N/A;
// several: an array of n rows and 1 column (1 row and n columns when asRow
// is set) of such numbers. False, with error 2 recorded, only when the
// array cannot be made.
bool valueFromNumberList(std::span<const double> numbers, bool asRow, Value& target);

double absoluteValue(double x);

// The text the text functions and the & operator read from a Value: TRUE
// or FALSE for a boolean (a NaN counts as true), integers and numbers as
// numberToValueText writes them, an error value by its text, a text as it
// is, and the empty text for every other kind.
std::wstring worksheetText(const Value& v);

}  // namespace kelvo
