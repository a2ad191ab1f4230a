#pragma once
// Error values: the data (kind 24) that formulas produce and pass on, as
// opposed to recorded errors. The code is 0xE0040000 plus an offset; the
// worksheet host numbers the same errors 0x800A07D0 and up.

#include <cstdint>

namespace kelvo {

using ErrorValueCode = std::uint32_t;

namespace errorvalue {
inline constexpr ErrorValueCode null = 0xE0040000;    // #NULL!
inline constexpr ErrorValueCode div0 = 0xE0040007;    // #DIV/0!
inline constexpr ErrorValueCode value = 0xE004000F;   // #VALUE!
inline constexpr ErrorValueCode ref = 0xE0040017;     // #REF!
inline constexpr ErrorValueCode name = 0xE004001D;    // #NAME?
inline constexpr ErrorValueCode num = 0xE0040024;     // #NUM!
inline constexpr ErrorValueCode na = 0xE004002A;      // #N/A
inline constexpr ErrorValueCode spill = 0xE0040032;   // #SPILL!
inline constexpr ErrorValueCode field = 0xE0040033;   // #FIELD!
inline constexpr ErrorValueCode calc = 0xE0040034;    // #CALC!
inline constexpr ErrorValueCode dyn = 0xE004002C;  // #DYN!: a range not yet known as a dependency
}  // namespace errorvalue

// A kind-24 Value keeps its code in `number` as the double value of the code
// read as a signed 32-bit integer.
inline double errorValueToNumber(ErrorValueCode code) {
  return static_cast<double>(static_cast<std::int32_t>(code));
}

// Reads the code back from `number` by truncating to a 32-bit integer; a
// number outside the 32-bit range (or NaN) gives 0.
ErrorValueCode errorValueFromNumber(double number);

// The ErrorValueCode of the ten known worksheet error numbers; any other
// number comes back unchanged.
std::int32_t fromWorksheetErrorValue(std::int32_t worksheetError);

// The worksheet error number of the ten known codes; any other value comes
// back unchanged.
std::int32_t toWorksheetErrorValue(std::int32_t code);

// Failure statuses -1, -2 and -3 of a numeric routine become #NUM!; any other
// status (0 included) comes back unchanged.
std::int32_t statusToErrorValue(std::int32_t status);

}  // namespace kelvo
