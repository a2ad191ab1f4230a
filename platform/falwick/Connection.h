#pragma once
// An open SQLite database file. It is opened, never created, and refuses
// ATTACH, DETACH and extension loading, so a query text cannot reach any
// other file.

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
