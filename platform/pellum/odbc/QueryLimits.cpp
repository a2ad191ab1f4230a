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

StatementDeadline::StatementDeadline(const Handle& statement, std::chrono::seconds maxTime)
    : statement_(statement),
      watchdog_(&StatementDeadline::watch, this, std::chrono::steady_clock::now() + maxTime) {}

StatementDeadline::~StatementDeadline() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  ended_.notify_one();
  watchdog_.join();
}

void StatementDeadline::watch(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (ended_.wait_until(lock, deadline, [this] { return done_; })) return;
  expired_ = true;
  SQLCancel(statement_.get());
}

}  // namespace Vexaro::Odbc
