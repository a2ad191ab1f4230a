#include "platform/falwick/QueryGuard.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace Falwick {
namespace {

thread_local bool tPreparingQuery = false;

// Pragmas that only report, whatever argument they are given.
constexpr std::string_view kReadOnlyPragmas[] = {
    "collation_list", "compile_options", "data_version",  "database_list", "foreign_key_check",
    "foreign_key_list", "freelist_count", "function_list", "index_info",   "index_list",
    "index_xinfo",    "integrity_check", "module_list",   "page_count",    "pragma_list",
    "quick_check",    "table_info",      "table_list",    "table_xinfo"};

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
  if (!tPreparingQuery) return SQLITE_OK;
  switch (action) {
    case SQLITE_PRAGMA: return isReadOnlyPragma(detail) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE: return SQLITE_DENY;
    default: return SQLITE_OK;
  }
}

// A whole positive number from the environment, or the fallback.
std::int64_t setting(const char* name, std::int64_t fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  return *end == '\0' && value > 0 ? value : fallback;
}

}  // namespace

void guardConnection(sqlite3* connection) {
  sqlite3_db_config(connection, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(connection, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(connection, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_set_authorizer(connection, authorize, nullptr);
}

QueryBudget queryBudget() {
  return {setting("FALWICK_QUERY_MAX_ROWS", 1000000),
          std::chrono::seconds(setting("FALWICK_QUERY_SECONDS", 30))};
}

PreparingQuery::PreparingQuery() { tPreparingQuery = true; }
PreparingQuery::~PreparingQuery() { tPreparingQuery = false; }

RunningQuery::RunningQuery(sqlite3* connection, std::chrono::milliseconds maxTime)
    : connection_(connection), deadline_(std::chrono::steady_clock::now() + maxTime) {
  sqlite3_progress_handler(connection_, 1000, onProgress, this);
}

RunningQuery::~RunningQuery() { sqlite3_progress_handler(connection_, 0, nullptr, nullptr); }

int RunningQuery::onProgress(void* self) {
  auto* query = static_cast<RunningQuery*>(self);
  if (std::chrono::steady_clock::now() < query->deadline_) return 0;
  query->expired_ = true;
  return 1;
}

void endOpenTransaction(sqlite3* connection) {
  if (!sqlite3_get_autocommit(connection))
    sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace Falwick
