#pragma once
// One open ODBC connection over unixODBC. Messages never hold the
// connection text: a driver that is not installed is named, passwords are
// masked in the driver's diagnostics.

#include "platform/pellum/odbc/OdbcHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace Vexaro::Odbc {

enum class Access { ReadOnly, ReadWrite };

class Connection {
 public:
  // Connects with the connection text (a DSN or a DRIVER=... text). A
  // read-only connection asks the driver for read-only access mode.
  Connection(const std::wstring& text, Access access);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const Handle& handle() const { return *connection_; }
  const std::vector<std::wstring>& secrets() const { return secrets_; }
  // name quoted as one identifier with the driver's quote character.
  std::wstring quotedIdentifier(const std::wstring& name) const;
  // A table name quoted so: each part of a dotted name (schema.table) on its own.
  std::wstring quotedTableName(const std::wstring& name) const;
  // Runs one statement that returns no rows.
  void execute(const std::wstring& sql, const std::string& doing) const;

 private:
  std::unique_ptr<Handle> environment_;
  std::unique_ptr<Handle> connection_;
  std::vector<std::wstring> secrets_;
  std::wstring quote_;
  bool connected_ = false;
};

}  // namespace Vexaro::Odbc
