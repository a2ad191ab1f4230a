/*
 * Runs one statement on a helper thread while the caller waits with a deadline. Both hold a
 * SharedRun: the helper fills in its result or failure and then sets done under the mutex, and the
 * caller reads them after joining. Past the deadline the caller interrupts the connection and
 * waits a short grace; if the helper is still stepping, it is detached and the caller throws. A
 * process-wide count of such leftovers keeps later calls from starting until it is back to zero.
 */
#include "platform/falwick/StatementRun.h"

#include "platform/falwick/QueryGuard.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace Falwick {
namespace {

// How long an interrupted statement may take to stop before it is left to
// end by itself.
constexpr std::chrono::milliseconds kInterruptGrace{500};

// Statements left running that have not ended yet.
std::atomic<int> gStatementsLeftRunning{0};

// What the caller and the stepping thread share; the last of the two to
// let go finalizes the statement.
struct SharedRun {
  SharedRun(Connection c, Statement s) : connection(std::move(c)), statement(std::move(s)) {}
  ~SharedRun() {
    // The statement goes first, so that no unfinished read is pending when the transaction is
    // rolled back and the connection is still there for both.
    statement.reset();
    endOpenTransaction(connection.get());
  }

  Connection connection;
  Statement statement;
  StatementRows result;
  std::exception_ptr failure;
  std::atomic<bool> expired{false};
  std::atomic<bool> leftRunning{false};
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
};

std::string timeLimitText(const QueryBudget& budget) {
  return "The query ran past its time limit of " + std::to_string(budget.maxTime.count() / 1000) +
         " s.";
}

void appendCell(sqlite3_stmt* statement, int column, CellStore& cells) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return cells.appendInteger(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return cells.appendReal(sqlite3_column_double(statement, column));
    case SQLITE_NULL: return cells.appendNull();
    // Blobs come here along with texts, so a blob that is not UTF-8 fails the query in appendText.
    // A zero-length blob reads as a null pointer, hence the "".
    default: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      const int size = sqlite3_column_bytes(statement, column);
      return cells.appendText(std::string_view(bytes ? bytes : "", static_cast<std::size_t>(size)));
    }
  }
}

// Steps the statement to its end within the row budget, keeping every cell.
void stepToEnd(SharedRun& run, const QueryBudget& budget) {
  sqlite3_stmt* statement = run.statement.get();
  std::vector<CellStore>& columns = run.result.columns;
  // Sized before the first step, so a result without rows still has its columns.
  columns.resize(static_cast<std::size_t>(sqlite3_column_count(statement)));
  int& rows = run.result.rows;
  for (;;) {
    const int step = sqlite3_step(statement);
    if (step == SQLITE_DONE) return;
    if (step == SQLITE_INTERRUPT && run.expired) throw std::runtime_error(timeLimitText(budget));
    if (step != SQLITE_ROW)
      throw std::runtime_error(std::string("The query failed: ") +
                               sqlite3_errmsg(run.connection.get()) + ".");
    // Tested when a further row arrives, before it is stored: with a limit of 3, three rows pass
    // and the fourth throws. The INT_MAX test keeps ++rows from overflowing under a larger limit.
    if (rows == INT_MAX || rows >= budget.maxRows)
      throw std::runtime_error("The query returns more than " +
                               std::to_string(std::min<std::int64_t>(budget.maxRows, INT_MAX)) +
                               " rows.");
    for (std::size_t c = 0; c < columns.size(); ++c)
      appendCell(statement, static_cast<int>(c), columns[c]);
    ++rows;
  }
}

void runOnItsThread(const std::shared_ptr<SharedRun>& run, const QueryBudget& budget) {
  try {
    stepToEnd(*run, budget);
  } catch (...) {
    // An exception leaving the thread would end the process, so it is carried to the caller, who
    // rethrows it.
    run->failure = std::current_exception();
  }
  {
    const std::lock_guard<std::mutex> lock(run->mutex);
    run->done = true;
  }
  run->ended.notify_one();
  // The caller sets leftRunning under the mutex while done is still false, so a helper that was
  // given up sees it here and the count goes down once for each time it went up.
  if (run->leftRunning) --gStatementsLeftRunning;
}

}  // namespace

StatementRows readAllRows(const Connection& connection, Statement statement) {
  // Built before the checks, so that a refusal also finalizes the statement and closes an open
  // transaction through ~SharedRun.
  const auto run = std::make_shared<SharedRun>(connection, std::move(statement));
  if (gStatementsLeftRunning > 0)
    throw std::runtime_error(
        "A query that ran past its time limit is still being stopped; try again later.");
  const QueryBudget budget = queryBudget();
  const auto deadline = std::chrono::steady_clock::now() + budget.maxTime;
  // Captured by value: after a detach the helper still needs both, when this function has long
  // returned.
  std::thread stepping([run, budget] { runOnItsThread(run, budget); });
  std::unique_lock<std::mutex> lock(run->mutex);
  const auto done = [&] { return run->done; };
  if (!run->ended.wait_until(lock, deadline, done)) {
    // Set before the interrupt, or the helper could report a plain failure instead of the time
    // limit.
    run->expired = true;
    sqlite3_interrupt(run->connection.get());
    if (!run->ended.wait_for(lock, kInterruptGrace, done)) {
      ++gStatementsLeftRunning;
      run->leftRunning = true;
      lock.unlock();
      stepping.detach();
      throw StatementLeftRunning(timeLimitText(budget));
    }
  }
  // Also reached when the statement stops within the grace; if it finished normally there, its
  // rows are still returned.
  lock.unlock();
  stepping.join();
  if (run->failure) std::rethrow_exception(run->failure);
  return std::move(run->result);
}

}  // namespace Falwick
