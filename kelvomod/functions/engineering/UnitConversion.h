#pragma once
// The conversion engine of CONVERT: unit texts (case-sensitive, with an
// optional one-letter decimal prefix) recognised by quantity, and a number
// converted between two units of the same quantity by the ratio of their
// sizes.

#include <string>

namespace kelvo {

class Value;

// result becomes number converted from one unit to the other: #N/A for an
// empty, unknown or over-long (16 characters or more) unit text, for units
// of different quantities and for a prefix on a unit that takes none;
// #NUM! for a result that is not finite.
void convertUnits(double number, const std::wstring& from, const std::wstring& to, Value& result);

}  // namespace kelvo
