#pragma once
// An ODBC handle that frees itself, and the check that turns a failed ODBC
// call into a Vexaro::Exception carrying the driver's diagnostics. Texts
// listed as secrets (passwords) are masked in every message.

#include "platform/pellum/odbc/Odbc.h"

#include <string>
#include <vector>

namespace Vexaro::Odbc {

class Handle {
 public:
  // A new handle of type (SQL_HANDLE_ENV, _DBC or _STMT) under parent
  // (null for an environment).
  Handle(SQLSMALLINT type, SQLHANDLE parent);
  ~Handle();
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  SQLHANDLE get() const { return handle_; }
  SQLSMALLINT type() const { return type_; }

 private:
  SQLSMALLINT type_;
  SQLHANDLE handle_ = SQL_NULL_HANDLE;
};

// The diagnostic records of the handle's last call: their SQLSTATEs and
// their messages joined, with every secret masked.
struct Diagnostics {
  std::vector<std::string> states;
  std::string messages;
};
Diagnostics diagnosticsOf(const Handle& handle, const std::vector<std::wstring>& secrets);

// A UTF-16 text as the ODBC functions take it (they do not change it).
inline SQLWCHAR* odbcText(const std::u16string& text) {
  return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.c_str()));
}

// Returns when result is a success; otherwise throws DatabaseFailure
// "ODBC failed <doing>: <diagnostics>." ("ODBC ran out of memory <doing>: …"
// when the driver says so).
void check(SQLRETURN result, const Handle& handle, const std::string& doing,
           const std::vector<std::wstring>& secrets = {});

}  // namespace Vexaro::Odbc
