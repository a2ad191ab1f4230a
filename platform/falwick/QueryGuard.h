#pragma once
// What a query of the reporting host may do to its database: read, and
// nothing else. Every connection refuses to reach other files (ATTACH,
// DETACH, extensions) and runs with SQLite's defensive settings; while a
// query text is prepared it is further refused every pragma that is not on
// the read-only list, transaction control and REINDEX; while it runs it is
// held to a row and time budget (StatementRun.h).

#include <chrono>
#include <cstdint>

struct sqlite3;

namespace Falwick {

// Installs the connection-wide guards on a newly opened connection.
void guardConnection(sqlite3* connection);

// The budget of one query: at most maxRows result rows, at most maxTime of
// running. Read from $FALWICK_QUERY_MAX_ROWS and $FALWICK_QUERY_SECONDS
// (whole positive numbers, the seconds at most a day); 1,000,000 rows and
// 30 seconds when unset.
struct QueryBudget {
  std::int64_t maxRows;
  std::chrono::milliseconds maxTime;
};
QueryBudget queryBudget();

// While it lives, statements prepared on this thread are held to what a
// query may do.
class PreparingQuery {
 public:
  PreparingQuery();
  ~PreparingQuery();
  PreparingQuery(const PreparingQuery&) = delete;
  PreparingQuery& operator=(const PreparingQuery&) = delete;
};

// Rolls back whatever transaction a query left open, so that the
// connection never holds locks between requests.
void endOpenTransaction(sqlite3* connection);

}  // namespace Falwick
