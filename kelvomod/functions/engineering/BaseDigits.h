#pragma once
// Whole numbers written in base 2, 8 or 16 with at most 10 digits, a
// 10-digit form with a high leading digit standing for a negative number in
// two's complement over the 10 digits: reading such a form, checking a
// value against a base's range, and writing it back with an optional number
// of places.

#include <cstdint>
#include <string>

#include "kelvomod/runtime/ErrorValueCode.h"

namespace kelvo {

class Value;

// A value read from a base form, or the error value (#NUM!) of a form that
// is not well formed.
struct BaseReading {
  std::int64_t value = 0;
  ErrorValueCode error = 0;
};

// The digits of a form, read from the right in base (2, 8 or 16, letters a
// to f in either case); a form of 10 digits whose leading digit is at least
// negativeLead is negative. Any other character, and more than 10
// characters, is not well formed.
BaseReading readBaseDigits(const std::wstring& digits, int base, int negativeLead);

// A binary number given as a number whose decimal digits are the binary
// digits (1010 is ten): whole, within the 32-bit integers and at most
// 1111111111; 10 digits led by 1 are negative.
BaseReading readBinaryNumber(double x);
// An octal number given the same way: whole, 0 to 7777777777; a 10-digit
// form led by a digit of at least negativeLead is negative.
BaseReading readOctalNumber(double x, int negativeLead);
// A hexadecimal number given as a text (used as it is) or as a number whose
// decimal digits are read as hexadecimal digits (within the 32-bit
// integers); the value is of kind 0, 3, 4 or 25.
BaseReading readHexadecimalValue(const Value& x, int negativeLead);

// v lies within the range of 10 digits in base: binary -512 to 511, octal
// -2^29 to 2^29 - 1, hexadecimal -2^39 to 2^39 - 1.
bool fitsBase(std::int64_t v, int base);

// v in base (a value within the base's range): the fewest digits for v >= 0
// (upper-case letters), exactly 10 digits of the two's complement for a
// negative v.
std::wstring writeBaseDigits(std::int64_t v, int base);

// The digits of a value padded on the left with "0" to places characters
// (places cut toward zero); #NUM! when places is not between 1 and 10 or,
// for a value that is not negative, fewer than its digits. A negative
// value keeps its 10 digits.
ErrorValueCode padToPlaces(std::wstring& digits, bool negative, double places);

}  // namespace kelvo
