#pragma once
// Numbers and FEEL temporal values as text.

#include "kelvomod/runtime/ValueKind.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvo {

// A number text holds at most this many characters, the terminator of the
// original fixed buffers included.
inline constexpr std::size_t kNumberTextLength = 256;

// Writes x as text into out (replacing its contents):
// - a whole number of magnitude below 2,147,483,647 as an integer ("%d");
// - with a precision from 0 to 15, fixed notation with that many decimals,
//   trailing zeros cut (one digit after the point always stays);
// - otherwise "%g" when |x| is above 67108863.99999845 or fixed notation is
//   not allowed, else "%.13f" with trailing zeros cut.
// NaN is written "nan" and the infinities "inf" and "-inf". A fixed text that
// would not fit the 256-character limit is written with "%g" instead.
void numberToText(double x, std::wstring& out, bool fixedAllowed, std::int32_t precision);

// Writes x as "%g" writes it (six significant digits), NaN and the
// infinities as numberToText writes them.
void numberToShortText(double x, std::wstring& out);

// Writes x as the text a formula turns a number into (the & operator, the
// conversion of values to text): a whole number of magnitude below
// 2,147,483,647 as an integer; otherwise x rounded to 15 significant digits
// with no trailing zeros, in plain notation when its decimal exponent is
// from -5 to 14 (0.000025, 10000000000, 0.333333333333333) and else in
// exponent form with a lower-case e and at least two exponent digits
// (1e-15, 1.5e+20). NaN and the infinities as numberToText writes them.
void numberToValueText(double x, std::wstring& out);

// Writes the ISO text of a FEEL date (kind 34), time (35), date-time (36),
// years-and-months duration (37) or days-and-time duration (38). False for
// any other kind (out untouched) and when the text cannot be written.
bool formatByPrefix(ValueKind kind, double number, std::wstring& out);

}  // namespace kelvo
