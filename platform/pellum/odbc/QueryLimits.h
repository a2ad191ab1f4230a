#pragma once
// The bounds of one read through ODBC: at most maxRows result rows and at
// most maxTime of running, from $PELLUM_ODBC_MAX_ROWS and
// $PELLUM_ODBC_QUERY_SECONDS (whole positive numbers); 1,000,000 rows and
// 30 seconds when unset, as for the data bridge's queries.

#include "platform/pellum/Exception.h"

#include <chrono>
#include <cstdint>

namespace Vexaro::Odbc {

struct QueryLimits {
  std::int64_t maxRows;
  std::chrono::seconds maxTime;
};
QueryLimits queryLimits();

// DatabaseFailure "The query ran past its time limit of <maxTime> s."
Exception passedTimeLimit(std::chrono::seconds maxTime);

}  // namespace Vexaro::Odbc
