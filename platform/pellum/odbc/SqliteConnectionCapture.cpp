#include "platform/pellum/odbc/SqliteConnectionCapture.h"

#include "platform/pellum/Exception.h"

#include <sqlite3.h>

namespace Vexaro::Odbc {
namespace {

thread_local std::vector<sqlite3*>* capturing = nullptr;

int keepOpened(sqlite3* connection, const char**, const sqlite3_api_routines*) {
  if (capturing) capturing->push_back(connection);
  return SQLITE_OK;
}

}  // namespace

SqliteConnectionCapture::SqliteConnectionCapture() : outer_(capturing) {
  // Registering again is harmless (SQLite keeps one entry per function) and
  // stands even after someone reset the list.
  if (sqlite3_auto_extension(reinterpret_cast<void (*)()>(keepOpened)) != SQLITE_OK)
    throw Exception("SQLite could not watch the connections the driver opens.", DatabaseFailure);
  capturing = &opened_;
}

SqliteConnectionCapture::~SqliteConnectionCapture() { capturing = outer_; }

}  // namespace Vexaro::Odbc
