/*
 * Opens an existing SQLite file, puts the query guards and the lock wait on it, and returns a
 * shared owner that closes it.
 */
#include "platform/falwick/Connection.h"

#include "platform/falwick/QueryGuard.h"
#include "platform/falwick/Settings.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Falwick {

std::chrono::milliseconds busyTimeout() {
  return std::chrono::seconds(secondsSetting("FALWICK_BUSY_SECONDS", 10));
}

Connection openConnection(const std::string& path) {
  sqlite3* raw = nullptr;
  const int result =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  // Owned before the result is checked, because SQLite usually hands back a handle even when
  // opening fails, and that one must be closed too.
  Connection connection(raw, sqlite3_close_v2);
  if (result != SQLITE_OK) throw std::runtime_error("The database file cannot be opened.");
  guardConnection(raw);
  sqlite3_busy_timeout(raw, static_cast<int>(busyTimeout().count()));
  return connection;
}

}  // namespace Falwick
