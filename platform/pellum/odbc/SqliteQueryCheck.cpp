/*
 * Lets SQLite itself judge a query by preparing it on the given connection under an authorizer
 * that allows reading and a fixed set of functions. The constructor sets the connection's limits,
 * installs the authorizer and then prepares; a query that fails any test leaves no object behind.
 * While the check lives, the authorizer also governs other statements prepared on that connection,
 * and its first refusal is kept for throwCheckedFailure. firstRowTypes runs the prepared statement
 * for one step to find types for columns that declare none. The connection is borrowed: it must
 * outlive the check, which never closes it.
 */
#include "platform/pellum/odbc/SqliteQueryCheck.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/Watchdog.h"
#include "platform/pellum/odbc/BoundedPrintf.h"
#include "platform/pellum/odbc/QueryLimits.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

namespace Vexaro::Odbc {

// What the authorizer allows, and why it refused the first thing it refused.
struct SqliteQueryCheck::Authorization {
  // Empty as long as nothing was refused; later refusals do not overwrite the first.
  std::string refusal;
};

namespace {

// Taken out of the allowed set and also looked up by authorize, to choose the message that says
// why.
constexpr std::array<std::string_view, 5> reachingFunctions = {"load_extension", "fts3_tokenizer",
                                                               "fts5", "optimize", "sqlite_log"};

// SQLite's own functions (as a connection of this library has them, without
// the driver's) less those that reach past the data read.
std::set<std::string, std::less<>> listAllowedFunctions() {
  sqlite3* pristine = nullptr;
  sqlite3_stmt* listing = nullptr;
  std::set<std::string, std::less<>> functions;
  const bool listed =
      sqlite3_open_v2(":memory:", &pristine, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(pristine, "SELECT DISTINCT name FROM pragma_function_list", -1, &listing,
                         nullptr) == SQLITE_OK;
  while (listed && sqlite3_step(listing) == SQLITE_ROW)
    functions.emplace(reinterpret_cast<const char*>(sqlite3_column_text(listing, 0)));
  // Runs on failure too: a failed open can still leave a handle to close, and both calls accept
  // null.
  sqlite3_finalize(listing);
  sqlite3_close(pristine);
  if (!listed) throw Exception("SQLite could not list its functions.", DatabaseFailure);
  for (std::string_view function : reachingFunctions) functions.erase(std::string(function));
  return functions;
}

// Listed once per process on first use; if listing throws, the next call tries again.
const std::set<std::string, std::less<>>& allowedFunctions() {
  static const std::set<std::string, std::less<>> functions = listAllowedFunctions();
  return functions;
}

// SQLite calls this while it prepares a statement, once for each action the statement needs. For
// SQLITE_FUNCTION the second text argument holds the function's name; it can be null for other
// actions.
int authorize(void* data, int action, const char*, const char* function, const char*, const char*) {
  auto& authorization = *static_cast<SqliteQueryCheck::Authorization*>(data);
  if (action == SQLITE_SELECT || action == SQLITE_READ || action == SQLITE_RECURSIVE)
    return SQLITE_OK;
  const std::string name = function ? function : "";
  if (action == SQLITE_FUNCTION && allowedFunctions().count(name)) return SQLITE_OK;
  if (authorization.refusal.empty()) {
    const bool reaching = std::find(reachingFunctions.begin(), reachingFunctions.end(), name) !=
                          reachingFunctions.end();
    authorization.refusal =
        action != SQLITE_FUNCTION ? std::string("A query may only read.")
        : reaching                ? "A query may not call " + name +
                         ": it loads code, writes or hands out memory addresses."
                   : "A query may not call " + name + ": it is not one of SQLite's own functions.";
  }
  // Denying makes the whole prepare fail, unlike SQLITE_IGNORE, which would let the statement run
  // with NULL in place of what was refused.
  return SQLITE_DENY;
}

bool isBlankText(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

}  // namespace

SqliteQueryCheck::SqliteQueryCheck(sqlite3* connection, const std::wstring& query)
    : authorization_(new Authorization), connection_(connection) {
  if (query.find(L'{') != std::wstring::npos)
    throw Exception(
        "A query for the SQLite driver may not hold \"{\": the driver rewrites ODBC escapes "
        "wherever it reads one, also inside what SQLite reads as a comment or a quoted name, and "
        "cannot be told not to; write SQLite's own SQL (ABS(y) for {fn ABS(y)}, char(123) for a "
        "brace).",
        InvalidData);
  allowedFunctions();  // listed before the authorizer stands
  // This and the two bounds below stay on the connection after the check ends; only the authorizer
  // is taken off.
  sqlite3_enable_load_extension(connection_, 0);
  sqlite3_limit(connection_, SQLITE_LIMIT_LENGTH, maxValueBytes);
  boundPrintf(connection_, maxValueBytes);
  // A statement is prepared again when the schema changes under it: the
  // authorizer stays while the check lives.
  sqlite3_set_authorizer(connection_, authorize, authorization_.get());
  try {
    const std::string sql = toUtf8(query);
    const char* tail = nullptr;
    const int compiled =
        sqlite3_prepare_v3(connection_, sql.data(), int(sql.size()), 0, &statement_, &tail);
    // Comes before the result code, because a denied statement also fails to compile and SQLite's
    // own message would hide the reason.
    if (!authorization_->refusal.empty()) throw Exception(authorization_->refusal, InvalidData);
    if (compiled != SQLITE_OK)
      throw Exception("SQLite refuses the query: " + std::string(sqlite3_errmsg(connection_)) + ".",
                      InvalidData);
    // SQLite compiles a text of blanks or comments alone without error, but to no statement.
    if (!statement_)
      throw Exception("The selection names no table and holds no query.", InvalidData);
    // The tail starts after the first statement's ";": "SELECT 1; SELECT 2" leaves " SELECT 2". A
    // comment there is not blank either and is refused.
    if (!isBlankText(std::string_view(tail, std::size_t(sql.data() + sql.size() - tail))))
      throw Exception("A query is one statement; nothing may follow it.", InvalidData);
    if (!sqlite3_stmt_readonly(statement_)) throw Exception("A query may only read.", InvalidData);
    // Markers count from 1. A plain "?" has no name, while ":a" and also "?1" have one.
    for (int marker = 1; marker <= sqlite3_bind_parameter_count(statement_); ++marker)
      if (const char* name = sqlite3_bind_parameter_name(statement_, marker))
        throw Exception("A query marks its parameters with \"?\" alone: SQLite reads \"" +
                            std::string(name) + "\" as a named one.",
                        InvalidData);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the statement and the authorizer,
    // whose data is about to be freed, are removed here.
    sqlite3_finalize(statement_);
    sqlite3_set_authorizer(connection_, nullptr, nullptr);
    throw;
  }
}

SqliteQueryCheck::~SqliteQueryCheck() {
  sqlite3_finalize(statement_);
  sqlite3_set_authorizer(connection_, nullptr, nullptr);
}

std::size_t SqliteQueryCheck::markers() const {
  return std::size_t(sqlite3_bind_parameter_count(statement_));
}

// Gives one entry per result column, left empty where the column has a declared type. The values
// must hold at least one text per marker, as they are indexed without a check.
std::vector<std::optional<SQLSMALLINT>> SqliteQueryCheck::firstRowTypes(
    const std::vector<std::u16string>& values, std::chrono::steady_clock::time_point deadline,
    std::chrono::seconds timeLimit) {
  const int columns = sqlite3_column_count(statement_);
  std::vector<std::optional<SQLSMALLINT>> types(static_cast<std::size_t>(columns));
  bool undeclared = false;
  for (int c = 0; c < columns; ++c)
    undeclared = undeclared || !sqlite3_column_decltype(statement_, c);
  // With every type declared, the query is not run at all.
  if (!undeclared) return types;
  for (int marker = 1; marker <= sqlite3_bind_parameter_count(statement_); ++marker) {
    const std::u16string& value = values[std::size_t(marker - 1)];
    // The length is in bytes, two per UTF-16 unit; SQLITE_TRANSIENT makes SQLite keep its own
    // copy.
    sqlite3_bind_text16(statement_, marker, value.data(), int(value.size() * sizeof(char16_t)),
                        SQLITE_TRANSIENT);
  }
  int stepped = SQLITE_OK;
  {
    // The step can run long before its first row, for instance when sorting, so the watchdog
    // interrupts it at the deadline. The block limits the watchdog to this one step.
    const Watchdog stop(deadline, [this] { sqlite3_interrupt(connection_); });
    stepped = sqlite3_step(statement_);
    if (stop.fired()) throw passedTimeLimit(timeLimit);
  }
  if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) {
    // Returns when neither of its two causes applies; the general error then follows.
    throwCheckedFailure();
    throw Exception(
        "SQLite failed running the query: " + std::string(sqlite3_errmsg(connection_)) + ".",
        DatabaseFailure);
  }
  for (int c = 0; c < columns; ++c) {
    if (sqlite3_column_decltype(statement_, c)) continue;
    // Column values exist only after SQLITE_ROW, so an empty result counts as NULL. A first row of
    // 7, 2.5 and NULL gives SQL_BIGINT, SQL_DOUBLE and SQL_VARCHAR.
    switch (stepped == SQLITE_ROW ? sqlite3_column_type(statement_, c) : SQLITE_NULL) {
      case SQLITE_INTEGER:
        types[std::size_t(c)] = SQL_BIGINT;
        break;
      case SQLITE_FLOAT:
        types[std::size_t(c)] = SQL_DOUBLE;
        break;
      case SQLITE_BLOB:
        types[std::size_t(c)] = SQL_VARBINARY;
        break;
      default:
        types[std::size_t(c)] = SQL_VARCHAR;
    }
  }
  // Ends the started run, so that it does not keep a read of the database open.
  sqlite3_reset(statement_);
  return types;
}

// Must follow the failed call directly, since sqlite3_errcode tells of the connection's latest
// call.
void SqliteQueryCheck::throwCheckedFailure() const {
  if (!authorization_->refusal.empty()) throw Exception(authorization_->refusal, InvalidData);
  if (sqlite3_errcode(connection_) == SQLITE_TOOBIG)
    throw Exception("The query makes or reads a text or blob longer than " +
                        std::to_string(maxValueBytes) + " bytes, the most a read takes.",
                    DatabaseFailure);
}

}  // namespace Vexaro::Odbc
