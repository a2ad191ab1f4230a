/*
 * Limits what SQL may do on a connection, through SQLite settings and an authorizer callback that
 * SQLite calls while it compiles a statement. The callback works at two levels: attaching and
 * detaching are refused at all times, while further actions are refused only as long as a
 * PreparingQuery lives on the calling thread. A thread-local flag carries that state from the
 * guard object to the callback.
 */
#include "platform/falwick/QueryGuard.h"

#include "platform/falwick/Settings.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace Falwick {
namespace {

// A flag and not a count, so guards must not be nested on one thread: the end of the inner one
// would lift the restriction for the outer one.
thread_local bool tPreparingQuery = false;

// Pragmas that only report, whatever argument they are given.
constexpr std::string_view kReadOnlyPragmas[] = {
    "collation_list",   "compile_options", "data_version",  "database_list", "foreign_key_check",
    "foreign_key_list", "freelist_count",  "function_list", "index_info",    "index_list",
    "index_xinfo",      "integrity_check", "module_list",   "page_count",    "pragma_list",
    "quick_check",      "table_info",      "table_list",    "table_xinfo"};

bool isReadOnlyPragma(const char* name) {
  if (!name) return false;
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return std::find(std::begin(kReadOnlyPragmas), std::end(kReadOnlyPragmas), lower) !=
         std::end(kReadOnlyPragmas);
}

int authorize(void*, int action, const char* detail, const char*, const char*, const char*) {
  if (action == SQLITE_ATTACH || action == SQLITE_DETACH) return SQLITE_DENY;
  if (action == SQLITE_FUNCTION && detail && std::strcmp(detail, "load_extension") == 0)
    return SQLITE_DENY;
  // The program's own statements must still pass, such as the BEGIN IMMEDIATE of a table update or
  // the ROLLBACK below.
  if (!tPreparingQuery) return SQLITE_OK;
  switch (action) {
    case SQLITE_PRAGMA:
      return isReadOnlyPragma(detail) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
      return SQLITE_DENY;
    default:
      return SQLITE_OK;
  }
}

}  // namespace

void guardConnection(sqlite3* connection) {
  sqlite3_db_config(connection, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(connection, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_set_authorizer(connection, authorize, nullptr);
}

QueryBudget queryBudget() {
  return {Vexaro::positiveSetting("FALWICK_QUERY_MAX_ROWS", 1000000, INT64_MAX),
          std::chrono::seconds(secondsSetting("FALWICK_QUERY_SECONDS", 30))};
}

PreparingQuery::PreparingQuery() { tPreparingQuery = true; }
PreparingQuery::~PreparingQuery() { tPreparingQuery = false; }

void endOpenTransaction(sqlite3* connection) {
  // Autocommit is off exactly while a transaction is open; without one, ROLLBACK would only fail.
  if (!sqlite3_get_autocommit(connection))
    sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace Falwick
