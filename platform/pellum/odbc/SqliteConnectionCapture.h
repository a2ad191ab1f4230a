#pragma once
// The libsqlite3 connections that the SQLite ODBC driver opens, caught as
// they open, so that a read checks and bounds the very connection the driver
// runs its statements on (see SqliteQueryCheck.h) instead of a second one
// that could open another file at the same path. The driver calls the
// process's libsqlite3, which runs its automatic extensions for every
// connection it opens, on the thread that opens it: while a capture lives on
// a thread, the connections opened on that thread are kept.

#include <vector>

struct sqlite3;

namespace Vexaro::Odbc {

class SqliteConnectionCapture {
 public:
  SqliteConnectionCapture();
  ~SqliteConnectionCapture();
  SqliteConnectionCapture(const SqliteConnectionCapture&) = delete;
  SqliteConnectionCapture& operator=(const SqliteConnectionCapture&) = delete;

  // The connections opened on this thread since the capture was made.
  const std::vector<sqlite3*>& opened() const { return opened_; }

 private:
  std::vector<sqlite3*> opened_;
  std::vector<sqlite3*>* outer_;  // the capture this one stands in for, if any
};

}  // namespace Vexaro::Odbc
