#pragma once
// Decimal digits of doubles for the number format engine: the fixed-point
// conversion (correctly rounded, exact binary ties to even), the digits of a
// whole number, a mantissa with its exponent, the decimal mantissa record
// of the number sections and the continued-fraction approximation.

#include <cstdint>
#include <string>

namespace kelvo {

struct DigitText {
  std::string digits;     // no sign; empty when the value rounds to nothing
  std::int32_t point = 0;  // position of the decimal point after the first digit
  bool negative = false;
};

// The digits of x rounded to n decimals (n may be negative); for a value
// that rounds to nothing the digits are empty and the point is -n (0 for 0).
DigitText fixedPointDigits(double x, std::int32_t n);

// The digits of x·10^shift rounded to fraction decimals, at most maxDigits
// significant (later integer digits become "0"), trailing zeros after the
// integer digits removed.
DigitText fixedDigits(double x, std::int32_t fraction, std::int32_t maxDigits, std::int32_t shift);

// The digits of x rounded to a whole number, at most 15 significant; the
// point is their count.
DigitText integerDigits(double x);

// A mantissa with integerDigitsWanted integer digits (a multiple for the
// exponent when above 0) and fraction decimals; exponent out.
DigitText mantissaDigits(double x, std::int32_t integerDigitsWanted, std::int32_t fraction,
                         std::int32_t& exponent);

// The decimal mantissa of one value in a number section.
class CDecNumber {
 public:
  explicit CDecNumber(double value) : value_(value) {}
  // A number made of a digit text whose first integerCount digits stand
  // before the point.
  static CDecNumber fromDigitText(const std::string& digits, std::int32_t integerCount);

  // Rounds the value shifted by shift decimal places to fraction digits
  // (half up on its 16-digit text); exponentStep -1 for fixed sections,
  // else the exponent's multiple.
  bool generate(std::int32_t shift, std::int32_t fraction, std::int32_t exponentStep);

  std::int32_t integerDigitCount() const;
  char integerDigit(std::int32_t i) const;
  std::int32_t fractionDigitCount() const;
  char fractionDigit(std::int32_t j) const;
  std::int32_t exponent() const { return hasDigits() ? exponent_ : 0; }
  bool isNegative() const { return hasDigits() && value_ < 0; }
  bool hasDigits() const { return m_nMantissaSize > 0; }

 private:
  double value_;
  std::string digits_;
  std::int32_t exponent_ = 1;
  std::int32_t m_nMantissaSize = 0;
  std::int32_t m_nIntPartDigits = 0;
};

struct FractionParts {
  double whole = 0;
  double numerator = 0;
  double denominator = 1;
};

// x as whole + numerator/denominator with a denominator of at most
// denominatorDigits digits (8 at most).
FractionParts approximateFraction(double x, std::int32_t denominatorDigits);

}  // namespace kelvo
