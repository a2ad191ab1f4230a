#include "platform/falwick/Connection.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace Falwick {
namespace {

int refuseOutsideReach(void*, int action, const char* detail, const char*, const char*, const char*) {
  if (action == SQLITE_ATTACH || action == SQLITE_DETACH) return SQLITE_DENY;
  if (action == SQLITE_FUNCTION && detail && std::strcmp(detail, "load_extension") == 0) return SQLITE_DENY;
  return SQLITE_OK;
}

}  // namespace

void ConnectionCloser::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

Connection openConnection(const std::string& path) {
  sqlite3* raw = nullptr;
  const int result = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  Connection connection(raw);
  if (result != SQLITE_OK) throw std::runtime_error("The database file cannot be opened.");
  sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_set_authorizer(raw, refuseOutsideReach, nullptr);
  return connection;
}

}  // namespace Falwick
