/*
 * Owns ODBC handles and turns failed calls into exceptions. On a failure check reads the handle's
 * diagnostic records, masks the secrets in each message and throws them as one text. ODBC keeps
 * diagnostics per handle and drops them at the next call on it, so check must directly follow the
 * call it judges.
 */
#include "platform/pellum/odbc/OdbcHandle.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf16.h"
#include "platform/pellum/Utf8.h"

#include <algorithm>

namespace Vexaro::Odbc {
namespace {

// A driver with only narrow entry points writes its messages in UTF-8,
// which the driver manager widens byte by byte.
std::wstring widenedBytes(const std::wstring& text) {
  std::wstring widened;
  for (const unsigned char byte : toUtf8(text)) widened += wchar_t(byte);
  return widened;
}

// Each secret is sought as written and as its UTF-8 bytes widened one by one: a U+00FC in a
// password may also stand in the message as U+00C3 U+00BC. The search resumes after the three
// inserted stars, so a secret that is itself "*" cannot match its own mask forever.
std::wstring masked(std::wstring text, const std::vector<std::wstring>& secrets) {
  for (const std::wstring& secret : secrets) {
    if (secret.empty()) continue;
    for (const std::wstring& form : {secret, widenedBytes(secret)})
      for (std::size_t at = text.find(form); at != std::wstring::npos; at = text.find(form, at + 3))
        text.replace(at, form.size(), L"***");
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
  // Records count from 1; the first number without a record ends the loop.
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
  // SQL_NO_DATA is no success here and would throw, so a caller that expects it must test for it
  // first.
  if (SQL_SUCCEEDED(result)) return;
  const Diagnostics diagnostics = diagnosticsOf(handle, secrets);
  // HY001: the driver could not allocate memory.
  const bool outOfMemory = std::find(diagnostics.states.begin(), diagnostics.states.end(),
                                     "HY001") != diagnostics.states.end();
  throw Exception((outOfMemory ? "ODBC ran out of memory " : "ODBC failed ") + doing +
                      (diagnostics.messages.empty() ? "" : ": " + diagnostics.messages) + ".",
                  DatabaseFailure);
}

}  // namespace Vexaro::Odbc
