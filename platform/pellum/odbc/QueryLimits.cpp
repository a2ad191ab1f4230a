#include "platform/pellum/odbc/QueryLimits.h"

#include <algorithm>
#include <cstdlib>

namespace Vexaro::Odbc {
namespace {

// A whole positive number from the environment, at most ceiling, or the
// fallback.
std::int64_t limitSetting(const char* name, std::int64_t fallback, std::int64_t ceiling) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  return *end == '\0' && value > 0 ? std::min<std::int64_t>(value, ceiling) : fallback;
}

}  // namespace

QueryLimits queryLimits() {
  // Beyond a billion seconds (31 years) a deadline would overflow the clock.
  return {limitSetting("PELLUM_ODBC_MAX_ROWS", 1000000, INT64_MAX),
          std::chrono::seconds(limitSetting("PELLUM_ODBC_QUERY_SECONDS", 30, 1000000000))};
}

}  // namespace Vexaro::Odbc
