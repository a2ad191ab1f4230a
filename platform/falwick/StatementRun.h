#pragma once
// Steps a prepared query statement to its end on a thread of its own, held
// to the query budget (QueryGuard.h). Once the time budget is spent the
// caller interrupts the connection. SQLite notices an interrupt only
// between the steps of a statement, so one long function call runs on
// through it: when the statement has not stopped a moment later, the
// caller gets the time-limit error at once and the statement is left to
// end by itself, its connection with it. While such a statement still
// runs, no other query starts, so that at most one burns on.

#include "platform/falwick/CellStore.h"
#include "platform/falwick/Connection.h"

#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3_stmt;

namespace Falwick {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// The time-limit error of a statement that was left running: its
// connection stays busy until the statement ends and must not be used
// again.
struct StatementLeftRunning : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct StatementRows {
  int rows = 0;
  std::vector<CellStore> columns;  // one per result column
};

// Every row of the statement. Throws std::runtime_error for a failing
// step, past the row or time limit (StatementLeftRunning when the statement
// could not be stopped), and while an earlier statement that was left
// running has not ended. Whatever happens, the statement is finalized and
// the connection left outside any transaction.
StatementRows readAllRows(const Connection& connection, Statement statement);

}  // namespace Falwick
