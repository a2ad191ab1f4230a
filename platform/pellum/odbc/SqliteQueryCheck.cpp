#include "platform/pellum/odbc/SqliteQueryCheck.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <sqlite3.h>

#include <array>
#include <memory>
#include <set>
#include <string_view>

namespace Vexaro::Odbc {
namespace {

constexpr std::array<std::string_view, 5> reachingFunctions = {"load_extension", "fts3_tokenizer",
                                                               "fts5", "optimize", "sqlite_log"};

struct CloseConnection {
  void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using CheckConnection = std::unique_ptr<sqlite3, CloseConnection>;
using CheckStatement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// What the authorizer allows, and why it refused the first thing it refused.
struct Authorization {
  std::set<std::string, std::less<>> functions;
  std::string refusal;
};

std::set<std::string, std::less<>> allowedFunctions(sqlite3* connection) {
  sqlite3_stmt* listing = nullptr;
  if (sqlite3_prepare_v2(connection, "SELECT DISTINCT name FROM pragma_function_list", -1, &listing,
                         nullptr) != SQLITE_OK)
    throw Exception("SQLite could not list its functions.", DatabaseFailure);
  const CheckStatement statement(listing);
  std::set<std::string, std::less<>> functions;
  while (sqlite3_step(listing) == SQLITE_ROW)
    functions.emplace(reinterpret_cast<const char*>(sqlite3_column_text(listing, 0)));
  for (std::string_view function : reachingFunctions) functions.erase(std::string(function));
  return functions;
}

int authorize(void* data, int action, const char*, const char* function, const char*, const char*) {
  auto& authorization = *static_cast<Authorization*>(data);
  if (action == SQLITE_SELECT || action == SQLITE_READ || action == SQLITE_RECURSIVE)
    return SQLITE_OK;
  if (action == SQLITE_FUNCTION && function && authorization.functions.count(function))
    return SQLITE_OK;
  if (authorization.refusal.empty())
    authorization.refusal = action == SQLITE_FUNCTION
                                ? "A query may not call " + std::string(function ? function : "") +
                                      ": it loads code, writes or hands out memory addresses."
                                : std::string("A query may only read.");
  return SQLITE_DENY;
}

bool isBlankText(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

}  // namespace

std::size_t sqliteCheckedMarkers(const std::string& file, const std::wstring& query) {
  if (query.find(L'{') != std::wstring::npos)
    throw Exception(
        "A query for the SQLite driver may not hold \"{\": the driver rewrites ODBC escapes "
        "wherever it reads one, also inside what SQLite reads as a comment or a quoted name, and "
        "cannot be told not to; write SQLite's own SQL (ABS(y) for {fn ABS(y)}, char(123) for a "
        "brace).",
        InvalidData);
  sqlite3* opened = nullptr;
  const int result = sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &opened,
                                     SQLITE_OPEN_READONLY, nullptr);
  const CheckConnection connection(opened);
  if (result != SQLITE_OK)
    throw Exception("SQLite could not open the database file to check the query: " +
                        std::string(opened ? sqlite3_errmsg(opened) : sqlite3_errstr(result)) + ".",
                    DatabaseFailure);
  sqlite3_db_config(opened, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  Authorization authorization{allowedFunctions(opened), std::string()};
  sqlite3_set_authorizer(opened, authorize, &authorization);

  const std::string sql = toUtf8(query);
  sqlite3_stmt* prepared = nullptr;
  const char* tail = nullptr;
  const int compiled = sqlite3_prepare_v3(opened, sql.data(), int(sql.size()), 0, &prepared, &tail);
  const CheckStatement statement(prepared);
  if (!authorization.refusal.empty()) throw Exception(authorization.refusal, InvalidData);
  if (compiled != SQLITE_OK)
    throw Exception("SQLite refuses the query: " + std::string(sqlite3_errmsg(opened)) + ".",
                    InvalidData);
  if (!prepared) throw Exception("The selection names no table and holds no query.", InvalidData);
  if (!isBlankText(std::string_view(tail, std::size_t(sql.data() + sql.size() - tail))))
    throw Exception("A query is one statement; nothing may follow it.", InvalidData);
  if (!sqlite3_stmt_readonly(prepared)) throw Exception("A query may only read.", InvalidData);
  const int markers = sqlite3_bind_parameter_count(prepared);
  for (int marker = 1; marker <= markers; ++marker)
    if (const char* name = sqlite3_bind_parameter_name(prepared, marker))
      throw Exception("A query marks its parameters with \"?\" alone: SQLite reads \"" +
                          std::string(name) + "\" as a named one.",
                      InvalidData);
  return std::size_t(markers);
}

}  // namespace Vexaro::Odbc
