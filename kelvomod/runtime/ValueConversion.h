#pragma once
// Conversions into Values that are not members of Value: a list of numbers
// as a Value, and the absolute value of a number.

#include <span>

namespace kelvo {

class Value;

// One number: kind 4 with it (#VALUE! when it is not finite); none: #N/A;
// several: an array of n rows and 1 column (1 row and n columns when asRow
// is set) of such numbers. False, with error 2 recorded, only when the
// array cannot be made.
bool valueFromNumberList(std::span<const double> numbers, bool asRow, Value& target);

double absoluteValue(double x);

}  // namespace kelvo
