/*
 * Turns doubles into decimal digits for number formats, using text printed by snprintf so that
 * scaling by ten moves a point position instead of multiplying the value. A DigitText with digits
 * 12345 and point 3 stands for 123.45. fixedPointDigits feeds fixedDigits, on which integerDigits
 * and mantissaDigits build. CDecNumber holds digits rounded by its own generate or handed over by
 * fromDigitText, and its getters read them back. approximateFraction stands apart and uses
 * continued fractions.
 */
#include "kelvomod/functions/text/FormatDigits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kelvo {
namespace {

// The decimal exponent of the leading digit of x > 0.
std::int32_t leadingDecimalExponent(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.16e", x);
  const char* e = std::strchr(text, 'e');
  return e ? static_cast<std::int32_t>(std::strtol(e + 1, nullptr, 10)) : 0;
}

// The significant digits of x > 0 rounded to count digits (count >= 1),
// and the position of the point after the first digit.
void significantDigits(double x, std::int32_t count, std::string& digits, std::int32_t& point) {
  std::vector<char> text(static_cast<std::size_t>(count) + 32);
  std::snprintf(text.data(), text.size(), "%.*e", static_cast<int>(count - 1), x);
  digits.clear();
  const char* c = text.data();
  for (; *c != 'e' && *c != '\0'; ++c)
    if (*c >= '0' && *c <= '9') digits.push_back(*c);
  point = (*c == 'e' ? static_cast<std::int32_t>(std::strtol(c + 1, nullptr, 10)) : 0) + 1;
}

void dropTrailingZerosAfter(std::string& digits, std::size_t keep) {
  while (digits.size() > keep && digits.back() == '0') digits.pop_back();
}

}  // namespace

// Rounds at n decimals, or left of the point when n is negative; zero, infinity and NaN return no
// digits. 1234.567 at n = 2 has point 4, so six digits are requested: 123457.
DigitText fixedPointDigits(double x, std::int32_t n) {
  DigitText t;
  t.negative = x < 0;
  x = std::fabs(x);
  if (x == 0 || !std::isfinite(x)) return t;
  const std::int32_t point = leadingDecimalExponent(x) + 1;
  const std::int64_t count = static_cast<std::int64_t>(point) + n;
  t.point = -n;
  if (count > 0) {
    significantDigits(x, static_cast<std::int32_t>(count), t.digits, t.point);
  } else if (count == 0) {
    // Rounding above the leading digit: up when past the half; an exact
    // half goes to the even 0.
    std::string lead;
    std::int32_t leadPoint = 0;
    // Forty digits expose the stored value: 0.005 at two places lies slightly above the half and
    // becomes 0.01, while 0.5 at none leaves no digits.
    significantDigits(x, 40, lead, leadPoint);
    const bool pastHalf =
        lead[0] > '5' || (lead[0] == '5' && lead.find_first_not_of('0', 1) != std::string::npos);
    if (pastHalf) {
      t.digits.assign(1, '1');
      t.point = point + 1;
    }
  }
  return t;
}

// Gives the digits of x times ten to the shift by rounding x itself at fraction + shift places,
// then moving the point.
DigitText fixedDigits(double x, std::int32_t fraction, std::int32_t maxDigits, std::int32_t shift) {
  DigitText t = fixedPointDigits(x, fraction + shift);
  if (t.digits.empty()) {
    t.point = 0;
    return t;
  }
  t.point += shift;
  if (t.point > 0) {
    // A carry can leave too few digits: 99.6 at no places yields 10 with point 3, padded to 100.
    // Digits past maxDigits become zero without rounding.
    if (t.digits.size() < static_cast<std::size_t>(t.point)) t.digits.resize(t.point, '0');
    for (std::size_t i = static_cast<std::size_t>(maxDigits); i < t.digits.size(); ++i)
      t.digits[i] = '0';
    dropTrailingZerosAfter(t.digits, static_cast<std::size_t>(t.point));
  } else {
    if (t.digits.size() > static_cast<std::size_t>(maxDigits)) t.digits.resize(maxDigits);
    dropTrailingZerosAfter(t.digits, 0);
  }
  return t;
}

DigitText integerDigits(double x) { return fixedDigits(x, 0, 15, 0); }

DigitText mantissaDigits(double x, std::int32_t integerDigitsWanted, std::int32_t fraction,
                         std::int32_t& exponent) {
  const bool negative = x < 0;
  x = std::fabs(x);
  if (x == 0) {
    exponent = 0;
    DigitText zero;
    zero.negative = negative;
    return zero;
  }
  const std::int32_t n = leadingDecimalExponent(x) + 1;
  const std::int32_t step = integerDigitsWanted;
  std::int32_t r = 0;
  if (step > 0) {
    // r counts the integer digits, 1 to step. With step 3, 12345 has n = 5 and r = 2, giving
    // 12.345 and exponent 3; 0.00012 has n = -3 and r = 3, giving 120 and exponent -6.
    r = n > 0 ? n % step : step - ((-n) % step);
    if (r == 0) r = step;
  }
  exponent = n - r;
  DigitText t = fixedDigits(x, fraction, step == 0 ? 14 : 15, -exponent);
  t.negative = negative;
  if (step > 0) {
    // A carry may add an integer digit beyond step: 9.96 at step 1 and one place becomes 10, which
    // turns into 1 with exponent 1.
    while (t.point > step && t.point > 1 && t.digits.size() == static_cast<std::size_t>(t.point) &&
           t.digits.back() == '0') {
      t.digits.pop_back();
      --t.point;
      ++exponent;
    }
  } else if (t.point > 0) {
    ++exponent;
  }
  return t;
}

CDecNumber CDecNumber::fromDigitText(const std::string& digits, std::int32_t integerCount) {
  CDecNumber number(0);
  number.digits_ = digits;
  dropTrailingZerosAfter(number.digits_, static_cast<std::size_t>(std::max(integerCount, 0)));
  number.m_nMantissaSize = static_cast<std::int32_t>(number.digits_.size());
  number.m_nIntPartDigits = integerCount;
  number.exponent_ = integerCount;
  return number;
}

bool CDecNumber::generate(std::int32_t shift, std::int32_t fraction, std::int32_t exponentStep) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15e", std::fabs(value_));
  // "0" then the 16 significant digits.
  char buffer[18];
  buffer[0] = '0';
  buffer[1] = text[0];
  std::memcpy(buffer + 2, text + 2, 15);
  buffer[17] = '\0';
  const std::int32_t e = static_cast<std::int32_t>(std::strtol(text + 18, nullptr, 10));
  const std::int64_t a64 = static_cast<std::int64_t>(e) + 1 + shift;
  const std::int32_t a = static_cast<std::int32_t>(std::clamp<std::int64_t>(a64, -100000, 100000));
  std::int32_t r = 0;
  // A negative exponentStep keeps all integer digits before the point, 0 puts the mantissa below
  // 1, and a positive one allows 1 to exponentStep integer digits.
  if (exponentStep < 0) {
    exponent_ = a;
    m_nIntPartDigits = a;
  } else {
    if (exponentStep > 0) {
      r = a > 0 ? a % exponentStep : exponentStep - ((-a) % exponentStep);
      if (r == 0) r = exponentStep;
    }
    exponent_ = a - r;
    m_nIntPartDigits = r;
  }
  // The cap of 15 keeps buffer[d + 1], the digit that decides the rounding, within the 16 printed.
  const std::int32_t d = std::min<std::int32_t>(std::abs(fraction) + m_nIntPartDigits, 15);
  digits_.clear();
  m_nMantissaSize = 0;
  if (d < 0) return true;
  bool carriedIntoLead = false;
  // Halves go up here, unlike in fixedPointDigits: 0.5 with no places has d = 0, and the carry
  // into buffer[0] makes it 1.
  if (buffer[d + 1] >= '5') {
    std::int32_t i = d;
    for (; i > 0 && buffer[i] == '9'; --i) buffer[i] = '0';
    ++buffer[i];
    carriedIntoLead = i == 0;
  }
  digits_.assign(carriedIntoLead ? buffer : buffer + 1, carriedIntoLead ? d + 1 : d);
  dropTrailingZerosAfter(digits_, 0);
  // 999.96 at step 3 and one place carries to 1000; its three integer digits are used up, so it
  // becomes 1 with exponent 3.
  if (carriedIntoLead) {
    if (exponentStep <= 0) {
      ++exponent_;
    } else if (m_nIntPartDigits < exponentStep) {
      ++m_nIntPartDigits;
    } else {
      exponent_ += exponentStep;
      m_nIntPartDigits = 1;
    }
  }
  m_nMantissaSize = static_cast<std::int32_t>(digits_.size());
  if (exponentStep < 0) m_nIntPartDigits = exponent_;
  return true;
}

std::int32_t CDecNumber::integerDigitCount() const {
  return hasDigits() && m_nIntPartDigits > 0 ? m_nIntPartDigits : 0;
}

char CDecNumber::integerDigit(std::int32_t i) const {
  return i >= 0 && i < m_nMantissaSize ? digits_[i] : '0';
}

std::int32_t CDecNumber::fractionDigitCount() const {
  return hasDigits() ? std::max(m_nMantissaSize - m_nIntPartDigits, 0) : 0;
}

char CDecNumber::fractionDigit(std::int32_t j) const {
  // A negative m_nIntPartDigits stands for zeros after the point: 0.012 has digits 12 and -1, so j
  // = 0 reads 0 and j = 1 reads 1.
  const std::int32_t i = j + m_nIntPartDigits;
  return i >= 0 && i < m_nMantissaSize ? digits_[i] : '0';
}

FractionParts approximateFraction(double x, std::int32_t denominatorDigits) {
  FractionParts parts;
  parts.whole = std::trunc(x);
  double b = x - parts.whole;
  const double limit = std::pow(10.0, std::min(denominatorDigits, 8));
  double prevNum = 0, prevDen = 1, curNum = 1, curDen = 0;
  double quotient = 0, prevRemainder = 1;
  bool ended = false;
  for (int round = 0; round < 255; ++round) {
    if (std::fabs(curDen) >= limit) break;
    const double nextNum = quotient * curNum + prevNum;
    const double nextDen = quotient * curDen + prevDen;
    prevNum = curNum;
    prevDen = curDen;
    curNum = nextNum;
    curDen = nextDen;
    // Tested after the last term is folded in but before the division, so b is not zero there.
    if (std::fabs(b) < 0x1p-52) {
      ended = true;
      break;
    }
    quotient = std::floor(prevRemainder / b);
    const double remainder = prevRemainder - quotient * b;
    prevRemainder = b;
    b = remainder;
  }
  // When the limit ends the loop, the previous fraction is taken: 3.14159 with one digit reaches
  // 1/7, then 15/106, and returns 1/7.
  const bool takeCurrent = ended ? curDen > curNum : std::fabs(curDen) < limit;
  parts.numerator = takeCurrent ? curNum : prevNum;
  parts.denominator = takeCurrent ? curDen : prevDen;
  return parts;
}

}  // namespace kelvo
