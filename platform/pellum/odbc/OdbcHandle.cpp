#include "platform/pellum/odbc/OdbcHandle.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf16.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro::Odbc {
namespace {

std::wstring masked(std::wstring text, const std::vector<std::wstring>& secrets) {
  for (const std::wstring& secret : secrets) {
    if (secret.empty()) continue;
    for (std::size_t at = text.find(secret); at != std::wstring::npos;
         at = text.find(secret, at + 3))
      text.replace(at, secret.size(), L"***");
  }
  return text;
}

}  // namespace

Handle::Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
  if (!SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle_)))
    throw Exception("ODBC could not allocate a handle.", DatabaseFailure);
}

Handle::~Handle() { SQLFreeHandle(type_, handle_); }

Diagnostics diagnosticsOf(const Handle& handle, const std::vector<std::wstring>& secrets) {
  Diagnostics diagnostics;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER nativeError = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN result =
        SQLGetDiagRecW(handle.type(), handle.get(), record, state, &nativeError, message,
                       SQLSMALLINT(std::size(message)), &length);
    if (!SQL_SUCCEEDED(result)) break;
    diagnostics.states.push_back(toUtf8(fromUtf16(reinterpret_cast<const char16_t*>(state))));
    if (!diagnostics.messages.empty()) diagnostics.messages += "; ";
    diagnostics.messages +=
        toUtf8(masked(fromUtf16(reinterpret_cast<const char16_t*>(message)), secrets));
  }
  return diagnostics;
}

void check(SQLRETURN result, const Handle& handle, const std::string& doing,
           const std::vector<std::wstring>& secrets) {
  if (SQL_SUCCEEDED(result)) return;
  const Diagnostics diagnostics = diagnosticsOf(handle, secrets);
  throw Exception("ODBC failed " + doing +
                      (diagnostics.messages.empty() ? "" : ": " + diagnostics.messages) + ".",
                  DatabaseFailure);
}

}  // namespace Vexaro::Odbc
