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

}  // namespace

NumberLiteral numberLiteralValue(std::string_view digits, double power) {
  std::string spelled = digits.empty() ? std::string("0") : std::string(digits);
  spelled += 'e';
  const double held = std::clamp(power, -kFarthestPower, kFarthestPower);
  spelled += std::to_string(static_cast<long long>(held));
  const double value = std::strtod(spelled.c_str(), nullptr);
  return NumberLiteral{value, std::isfinite(value)};
}

}  // namespace kelvo
