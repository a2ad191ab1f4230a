/*
 * Reads a positive whole number from the environment, with a fallback and an upper limit.
 */
#include "platform/pellum/EnvironmentSetting.h"

#include <algorithm>
#include <cstdlib>

namespace Vexaro {

std::int64_t positiveSetting(const char* name, std::int64_t fallback, std::int64_t largest) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  // Trailing characters, as in "10k", give the fallback; a number too large for long long is
  // clamped by strtoll and then cut to largest.
  if (*end != '\0' || value <= 0) return fallback;
  return std::min<std::int64_t>(value, largest);
}

}  // namespace Vexaro
