#pragma once
// Complex numbers written as text, such as 3+4i or 3-4j: reading a text
// into its real part, imaginary part and suffix letter, writing a number
// back, and the modulus and argument of a number read.

#include <string>
#include <string_view>

namespace kelvo {

struct ComplexNumber {
  double real = 0;
  double imaginary = 0;
  wchar_t suffix = L'i';  // "i" or "j"
};

// True when text is a complex number: an empty text (0), "i" or "j", a
// number, a number followed by the suffix, or a real part followed by an
// imaginary part with its sign ("3-i", "3+4j"). Texts over 255 characters
// and parts that are not finite ("INF", "NAN", overflow) are malformed. On
// failure the suffix is the character 0.
bool parseComplexText(const std::wstring& text, ComplexNumber& z);

// Writes x + iy with the suffix: parts of magnitude at least 0.1 in the
// form "%.15G", smaller ones in "%.14E" without the zeros before the E
// (0.05 is 5.E-02); an imaginary part of 1 or -1 without its digits, a
// zero part left out (0 + 0i is "0"). False, out untouched, when the suffix
// is not exactly "i" or "j".
bool complexToText(double x, double y, std::wstring_view suffix, std::wstring& out);

// Removes the zeros directly before the first "E" of text from position
// from on.
void trimExponentZeros(std::wstring& text, std::size_t from = 0);

// The modulus m * sqrt((s / m)^2 + 1) of the larger and smaller magnitudes
// of the parts (0 for 0); false when it is not finite.
bool complexModulus(const ComplexNumber& z, double& modulus);

// The argument atan2(y, x) in -pi to pi; zero is set, and the angle 0, for
// x = y = 0.
void complexArgument(const ComplexNumber& z, double& angle, bool& zero);

}  // namespace kelvo
