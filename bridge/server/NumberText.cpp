#include "bridge/server/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Ambrell {
namespace {

constexpr int kGcvtDigits = 12;

void dropTrailingZeros(std::string& text) {
  while (!text.empty() && text.back() == '0') text.pop_back();
}

}  // namespace

std::string shortNumberText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string gcvtText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // d.ddddddddddde±x: the rounded digits and the exponent after rounding.
  char scientific[64];
  std::snprintf(scientific, sizeof scientific, "%.*e", kGcvtDigits - 1, std::fabs(value));
  const std::string digits = std::string(1, scientific[0]) + std::string(scientific + 2, kGcvtDigits - 1);
  const int exponent = std::atoi(scientific + kGcvtDigits + 2);

  std::string text = std::signbit(value) && value != 0 ? "-" : "";
  if (exponent >= -1 && exponent <= kGcvtDigits - 1) {
    std::string fraction;
    if (exponent == -1) {
      text += "0.";
      fraction = digits;
    } else {
      text += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + ".";
      fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
    }
    dropTrailingZeros(fraction);
    return text + fraction;
  }
  std::string fraction = digits.substr(1);
  dropTrailingZeros(fraction);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + digits.substr(0, 1) + "." + fraction + exponentText;
}

}  // namespace Ambrell
