#pragma once
// An open SQLite database file. It is opened, never created, and guarded
// as QueryGuard.h says: a query text can neither reach any other file nor
// change this one. While another connection holds the file locked, a read
// or an update waits for it up to $FALWICK_BUSY_SECONDS seconds (a whole
// positive number; 10 when unset) before it fails with "database is
// locked".

#include <chrono>
#include <memory>
#include <string>

struct sqlite3;

namespace Falwick {

// Shared, so that a statement left running past its time limit keeps its
// connection until it ends (StatementRun.h); closed with the last owner.
using Connection = std::shared_ptr<sqlite3>;

// How long a connection waits for another one's lock.
std::chrono::milliseconds busyTimeout();

// Opens an existing file for reading and writing; throws std::runtime_error
// when it cannot be opened.
Connection openConnection(const std::string& path);

}  // namespace Falwick
