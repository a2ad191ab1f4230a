#pragma once
// The bounds of one read through ODBC: at most maxRows result rows and at
// most maxTime of running, from $PELLUM_ODBC_MAX_ROWS and
// $PELLUM_ODBC_QUERY_SECONDS (whole positive numbers); 1,000,000 rows and
// 30 seconds when unset, as for the data bridge's queries.

#include "platform/pellum/odbc/OdbcHandle.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Vexaro::Odbc {

struct QueryLimits {
  std::int64_t maxRows;
  std::chrono::seconds maxTime;
};
QueryLimits queryLimits();

// While it lives, a watchdog cancels what runs on the statement once the
// time is spent (SQLCancel, which drivers take from another thread); then
// expired() tells so.
class StatementDeadline {
 public:
  StatementDeadline(const Handle& statement, std::chrono::seconds maxTime);
  ~StatementDeadline();
  StatementDeadline(const StatementDeadline&) = delete;
  StatementDeadline& operator=(const StatementDeadline&) = delete;
  bool expired() const { return expired_; }

 private:
  void watch(std::chrono::steady_clock::time_point deadline);

  const Handle& statement_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::atomic<bool> expired_ = false;
  std::thread watchdog_;
};

}  // namespace Vexaro::Odbc
