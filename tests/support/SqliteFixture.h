#pragma once
// A data root of its own with database files built from SQL scripts, and
// $FALWICK_DATA_ROOT pointing at it while the fixture lives.

#include "support/TempDirectory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <string>

namespace kelvo::test {

class SqliteDataRoot {
 public:
  SqliteDataRoot() { setenv("FALWICK_DATA_ROOT", directory_.path().c_str(), 1); }
  ~SqliteDataRoot() { unsetenv("FALWICK_DATA_ROOT"); }

  // Creates (or extends) the file name in the root by running the script.
  void create(const std::string& name, const std::string& script) const {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path(name).c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int result = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error);
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << message;
  }

  // The first column of the first row of a query, as text ("" for none).
  std::string scalar(const std::string& name, const std::string& sql) const {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(path(name).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
  }

  std::string path(const std::string& name) const { return (directory_.path() / name).string(); }
  const std::filesystem::path& root() const { return directory_.path(); }

 private:
  TempDirectory directory_;
};

}  // namespace kelvo::test
