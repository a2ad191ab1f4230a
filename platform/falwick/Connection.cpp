#include "platform/falwick/Connection.h"

#include "platform/falwick/QueryGuard.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Falwick {

void ConnectionCloser::operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }

Connection openConnection(const std::string& path) {
  sqlite3* raw = nullptr;
  const int result =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  Connection connection(raw);
  if (result != SQLITE_OK) throw std::runtime_error("The database file cannot be opened.");
  guardConnection(raw);
  return connection;
}

}  // namespace Falwick
