#pragma once
// The value of a number literal, shared by the lexers of formulas and of
// model text: the digits read (integer and fraction digits together, as
// one whole number) times ten to a power (the exponent minus the count of
// fraction digits), correctly rounded to a double.

#include <string>
#include <string_view>

namespace kelvo {

struct NumberLiteral {
  double value = 0;
  // False when the rounded value is not finite (1E+309): the lexer records
  // error 11 ("Real constant out of range"). Everything up to the largest
  // double is accepted (1E+308, 10E+306), and values below the smallest
  // normal double keep their subnormal value (1E-309) or become 0.
  bool inRange = true;
};

// digits holds only the characters 0 to 9 (possibly none, which reads as 0).
NumberLiteral numberLiteralValue(std::string_view digits, double power);

// The short text ("%g": six significant digits, as numberToText writes a
// number that is not whole) of the literal's value, spelled from its digits
// where they allow: a value with a fraction, at most six significant digits
// and a normal magnitude. The double nearest to such a decimal has exactly
// that short text. False, with out untouched, for every other literal, whose
// text is written from its double.
bool shortLiteralText(std::string_view digits, double power, bool negative, std::wstring& out);

}  // namespace kelvo
