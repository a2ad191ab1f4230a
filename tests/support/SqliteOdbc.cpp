/*
 * Writes ODBC configuration files into a temporary folder, points the environment at them, and
 * builds connection texts that name the driver registered there.
 */
#include "support/SqliteOdbc.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>

namespace kelvo::test {
namespace {

class DriverRegistration {
 public:
  DriverRegistration()
      : directory_(std::filesystem::path(::testing::TempDir()) /
                   ("kelvo-odbc-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(directory_);
    std::ofstream(directory_ / "odbcinst.ini") << "[SQLite3]\nDriver=" SQLITE_ODBC_DRIVER "\n";
    std::ofstream(directory_ / "odbc.ini") << "";
    setenv("ODBCSYSINI", directory_.c_str(), 1);
    setenv("ODBCINI", (directory_ / "odbc.ini").c_str(), 1);
  }
  ~DriverRegistration() {
    std::error_code ignored;
    // With the error code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(directory_, ignored);
  }

 private:
  std::filesystem::path directory_;
};

}  // namespace

std::wstring sqliteOdbcConnection(const std::filesystem::path& database) {
  // Built once, on the first call, so the environment is set before the caller has a text to
  // connect with.
  static const DriverRegistration registration;
  return L"DRIVER={SQLite3};Database=" + database.wstring() + L";";
}

}  // namespace kelvo::test
