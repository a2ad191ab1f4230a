#pragma once
// Number texts of the server's replies.

#include <string>

namespace Ambrell {

// printf's %g: 6 significant digits, the shorter of fixed and exponent
// notation, trailing zeros removed; NaN is "nan", infinities "inf" and
// "-inf".
std::string shortNumberText(double value);

// The C library's gcvt form with 12 significant digits: fixed notation for
// decimal exponents -1 to 11, else exponent notation with a sign and at
// least three exponent digits; trailing fractional zeros removed, the
// decimal point kept (3 is "3.", 0.05 is "5.e-002"). Infinities and NaN are
// "inf", "-inf" and "nan". Appended to text.
void appendGcvtText(std::string& text, double value);

}  // namespace Ambrell
