#include "platform/pellum/odbc/QueryLimits.h"

#include "platform/pellum/EnvironmentSetting.h"

namespace Vexaro::Odbc {

QueryLimits queryLimits() {
  // Beyond a billion seconds (31 years) a deadline would overflow the clock.
  return {positiveSetting("PELLUM_ODBC_MAX_ROWS", 1000000, INT64_MAX),
          std::chrono::seconds(positiveSetting("PELLUM_ODBC_QUERY_SECONDS", 30, 1000000000))};
}

Exception passedTimeLimit(std::chrono::seconds maxTime) {
  return Exception(
      "The query ran past its time limit of " + std::to_string(maxTime.count()) + " s.",
      DatabaseFailure);
}

}  // namespace Vexaro::Odbc
