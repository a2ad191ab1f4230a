#include "kelvomod/formula/NumberLiteral.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kelvo {
namespace {

// Beyond this power every literal of at most a few dozen digits is 0 or
// infinite, so the power is held to it before it is spelled.
constexpr double kFarthestPower = 100000;

// Up to 15 digits make a whole number that a double holds exactly, and the
// powers of ten up to 1e22 are exact doubles too; one multiplication or
// division of the two is then correctly rounded, as strtod would round.
constexpr std::size_t kExactDigits = 15;
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kLargestExactPower = 22;

// The significant digits of the short text, and the decimal exponents below
// which it takes the exponent form or a double loses digits (subnormals).
constexpr std::size_t kShortDigits = 6;
constexpr int kLowestPlainExponent = -4;
constexpr int kLowestNormalExponent = -300;

}  // namespace

NumberLiteral numberLiteralValue(std::string_view digits, double power) {
  if (digits.size() <= kExactDigits && std::fabs(power) <= kLargestExactPower) {
    double whole = 0;
    for (char d : digits) whole = whole * 10 + (d - '0');
    const double scale = kExactPowersOfTen[static_cast<std::size_t>(std::fabs(power))];
    return NumberLiteral{power < 0 ? whole / scale : whole * scale, true};
  }
  std::string spelled = digits.empty() ? std::string("0") : std::string(digits);
  spelled += 'e';
  const double held = std::clamp(power, -kFarthestPower, kFarthestPower);
  spelled += std::to_string(static_cast<long long>(held));
  const double value = std::strtod(spelled.c_str(), nullptr);
  return NumberLiteral{value, std::isfinite(value)};
}

bool shortLiteralText(std::string_view digits, double power, bool negative, std::wstring& out) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) return false;
  const std::size_t last = digits.find_last_not_of('0');
  const std::string_view significant = digits.substr(first, last - first + 1);
  // The power of the last significant digit; at or above 0 the value is whole.
  const double lastPower = power + static_cast<double>(digits.size() - 1 - last);
  if (significant.size() > kShortDigits || lastPower >= 0) return false;
  const double leadingPower = lastPower + static_cast<double>(significant.size() - 1);
  if (leadingPower < kLowestNormalExponent) return false;
  const int exponent = static_cast<int>(leadingPower);
  out.clear();
  if (negative) out += L'-';
  if (exponent < kLowestPlainExponent) {
    out += static_cast<wchar_t>(significant[0]);
    if (significant.size() > 1) {
      out += L'.';
      for (char d : significant.substr(1)) out += static_cast<wchar_t>(d);
    }
    out += L"e-";
    const std::wstring magnitude = std::to_wstring(-exponent);
    if (magnitude.size() < 2) out += L'0';
    out += magnitude;
    return true;
  }
  if (exponent < 0) {
    out += L"0.";
    out.append(static_cast<std::size_t>(-exponent - 1), L'0');
    for (char d : significant) out += static_cast<wchar_t>(d);
    return true;
  }
  const std::size_t wholeDigits = static_cast<std::size_t>(exponent) + 1;
  for (std::size_t i = 0; i < significant.size(); ++i) {
    if (i == wholeDigits) out += L'.';
    out += static_cast<wchar_t>(significant[i]);
  }
  return true;
}

}  // namespace kelvo
