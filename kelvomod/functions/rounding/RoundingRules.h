#pragma once
// The scalar rules of the rounding functions, on doubles. The interval
// kernels apply the same rules to each bound. Digit counts are cut toward
// zero; significances are taken as given (the callers pass |s| where the
// function asks for it). Except ROUND, the functions to digits and to
// multiples decide on the product x * 10^digits or the quotient x /
// significance rounded to 15 significant digits, as spreadsheets do: a
// value that has the digits asked for stays as it is (ROUNDDOWN(4.35, 2)
// is 4.35, although 4.35 * 100 is 434.99999999999994).

#include "kelvomod/runtime/ErrorValueCode.h"

namespace kelvo {

// A rule's result: the value, or the error value when error is not 0.
struct Rounded {
  double value = 0;
  ErrorValueCode error = 0;
};

// Half-way cases away from zero, on the binary product: 2.675 with 2 digits
// is 2.67.
double roundToDigits(double x, double digits);
// Away from zero; infinite when the next multiple lies beyond the double
// range (ROUNDUP(1, -309)).
double roundUpToDigits(double x, double digits);
double roundDownToDigits(double x, double digits);  // toward zero; also TRUNC
double roundToInteger(double x, double unused);     // INT: down
double roundToEven(double x);                       // away from zero
double roundToOdd(double x);                        // away from zero; 0 gives 1

Rounded roundToMultiple(double x, double multiple);  // MROUND
Rounded ceilingOf(double x, double significance);
Rounded floorOf(double x, double significance);
// significance is |significance| here; a mode other than 0 turns negative
// numbers the other way.
Rounded ceilingMathOf(double x, double significance, double mode);
Rounded floorMathOf(double x, double significance, double mode);
Rounded ceilingPreciseOf(double x, double significance);
Rounded floorPreciseOf(double x, double significance);
// x - m * divisor with m = x / divisor rounded down; once the quotient or x
// reaches 2^53, where m * divisor loses digits, the exact remainder of the
// two doubles. A remainder other than 0 takes the divisor's sign.
Rounded remainderOf(double x, double divisor);
Rounded quotientOf(double x, double divisor);

}  // namespace kelvo
