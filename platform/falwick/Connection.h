#pragma once
// An open SQLite database file. It is opened, never created, and guarded
// as QueryGuard.h says: a query text can neither reach any other file nor
// change this one.

#include <memory>
#include <string>

struct sqlite3;

namespace Falwick {

struct ConnectionCloser {
  void operator()(sqlite3* connection) const;
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Opens an existing file for reading and writing; throws std::runtime_error
// when it cannot be opened.
Connection openConnection(const std::string& path);

}  // namespace Falwick
