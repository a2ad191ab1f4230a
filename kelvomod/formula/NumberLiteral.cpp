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

}  // namespace kelvo
