/*
 * Reads a time setting in seconds, passing a day (86400) as its upper limit.
 */
#include "platform/falwick/Settings.h"

namespace Falwick {

std::int64_t secondsSetting(const char* name, std::int64_t fallback) {
  constexpr std::int64_t kSecondsInADay = 24 * 60 * 60;
  return Vexaro::positiveSetting(name, fallback, kSecondsInADay);
}

}  // namespace Falwick
