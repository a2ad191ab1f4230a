/*
 * Guards and shapes the connection texts that reach the SQLite ODBC driver, and asks an open
 * connection which file it reads. The refusals work on the text before connecting. A reader can
 * then connect with forReading, get the path from sqliteDatabaseFile and connect again through
 * readOnlyFileConnection, which builds on forReading. Since the driver takes the first value of a
 * setting, whatever must hold is put in front of the caller's text.
 */
#include "platform/pellum/odbc/SqliteDriver.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf16.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/odbc/ConnectionText.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

namespace Vexaro::Odbc {
namespace {

// Kept in lower case because they are searched for in a lowered copy of the text; an entry with a
// capital would match nothing.
constexpr std::array<std::wstring_view, 3> fileSettings = {L"loadext", L"tracefile",
                                                           L"journalmode"};

// A setting added here is both accepted and named in the error message, in this order.
constexpr std::array<std::wstring_view, 14> readSettings = {
    L"DRIVER",     L"DSN",       L"Database", L"Timeout", L"StepAPI",   L"SyncPragma", L"NoTXN",
    L"ShortNames", L"LongNames", L"NoCreat",  L"NoWCHAR", L"FKSupport", L"BigInt",     L"JDConv"};

// "DRIVER, DSN, … and JDConv".
std::string readSettingNames() {
  std::string names;
  for (std::size_t s = 0; s < readSettings.size(); ++s)
    names += (s == 0                         ? ""
              : s + 1 == readSettings.size() ? " and "
                                             : ", ") +
             toUtf8(readSettings[s]);
  return names;
}

std::wstring lowerAscii(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
  return text;
}

// Whether the setting's name stands anywhere in text with an "=" after it
// (blanks between them allowed).
bool namesSetting(const std::wstring& text, std::wstring_view setting) {
  // Tries every occurrence, since the first may be part of a longer word: in "loadextra;loadext
  // =x" the first is followed by "r", the second by a blank and "=". What stands before the name
  // is not looked at, so "xloadext=" matches too.
  for (std::size_t at = text.find(setting); at != std::wstring::npos;
       at = text.find(setting, at + 1)) {
    const std::size_t next = text.find_first_not_of(L" \t", at + setting.size());
    if (next != std::wstring::npos && text[next] == L'=') return true;
  }
  return false;
}

bool isUriCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

void refuseFileSettings(const std::wstring& connection) {
  const std::wstring lower = lowerAscii(connection);
  for (std::wstring_view setting : fileSettings)
    if (namesSetting(lower, setting))
      throw Exception("The connection may not set " + toUtf8(setting) +
                          ": it would load code, write a file or change the database file.",
                      InvalidData);
}

void refuseSettingsTheDriverDoesNotRead(const std::vector<std::wstring>& libraries,
                                        const std::wstring& connection) {
  // Tests only the start of the file name, so any directory and any version suffix after
  // libsqlite3odbc match.
  const auto isSqliteDriver = [](const std::wstring& library) {
    return std::filesystem::path(library).filename().wstring().rfind(L"libsqlite3odbc", 0) == 0;
  };
  // Other drivers have settings of their own, so without the SQLite driver, or with an empty list,
  // nothing is checked.
  if (std::none_of(libraries.begin(), libraries.end(), isSqliteDriver)) return;
  for (const Attribute& setting : odbcAttributes(connection))
    if (std::none_of(readSettings.begin(), readSettings.end(), [&](std::wstring_view read) {
          return sameKey(setting.key, std::wstring(read));
        }))
      throw Exception("The SQLite driver reads no setting " + Vexaro::quoted(setting.key) +
                          ": it reads " + readSettingNames() + ".",
                      InvalidData);
}

std::wstring forReading(const std::wstring& connection) {
  // Must stay in front: a StepAPI=0 in the caller's text then comes second and has no effect.
  return L"StepAPI=1;NoCreat=1;" + connection;
}

std::optional<std::string> sqliteDatabaseFile(const Handle& connection,
                                              const std::vector<std::wstring>& secrets) {
  // SQLGetInfoW takes the buffer's size in bytes, not characters, hence sizeof. A failed call
  // counts as another database system.
  SQLWCHAR system[32] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(
          SQLGetInfoW(connection.get(), SQL_DBMS_NAME, system, sizeof system, &length)) ||
      fromUtf16(reinterpret_cast<const char16_t*>(system)) != L"SQLite")
    return std::nullopt;
  const Handle statement(SQL_HANDLE_STMT, connection.get());
  SQLCHAR query[] = "SELECT file FROM pragma_database_list WHERE name = 'main'";
  const std::string doing = "finding the database file";
  check(SQLExecDirect(statement.get(), query, SQL_NTS), statement, doing, secrets);
  check(SQLFetch(statement.get()), statement, doing, secrets);
  // Room for 4096 bytes and the terminating zero that SQLGetData writes.
  std::string path(4097, '\0');
  SQLLEN indicator = 0;
  check(SQLGetData(statement.get(), 1, SQL_C_CHAR, path.data(), SQLLEN(path.size()), &indicator),
        statement, doing, secrets);
  if (indicator == SQL_NULL_DATA || indicator <= 0) return std::string();
  // The indicator holds the value's full length even when the buffer cut it short: 4096 passes,
  // 4097 throws instead of returning a shortened path that could name another file.
  if (std::size_t(indicator) >= path.size())
    throw Exception("The database file's path is longer than 4096 bytes.", FileAccess);
  path.resize(std::size_t(indicator));
  return path;
}

std::wstring readOnlyFileConnection(const std::wstring& connection, const std::string& file) {
  // Every byte but the plain ones is escaped, so that no ";", "?" or "#"
  // of the path ends the setting or the URI's path.
  constexpr char hex[] = "0123456789ABCDEF";
  std::wstring uri = L"file://";
  for (const unsigned char c : file) {
    if (isUriCharacter(c)) {
      uri += wchar_t(c);
    } else {
      uri += L'%';
      uri += wchar_t(hex[c >> 4]);
      uri += wchar_t(hex[c & 15]);
    }
  }
  // The URI stands before the caller's text, so a Database setting there comes second and is not
  // read.
  return forReading(L"Database=" + uri + L"?mode=ro;" + connection);
}

// Returns quietly when the failure has another cause or the text names no file, so the caller must
// still report the failure itself.
void throwWhenFileMissing(const std::wstring& connection, const Diagnostics& failure) {
  if (failure.messages.find("[SQLite]") == std::string::npos) return;
  const std::vector<std::wstring> files = attributeValues(connection, L"Database");
  if (files.empty() || files.front().empty()) return;
  // With an error code, exists reports trouble through it instead of throwing a filesystem
  // exception in place of ours.
  std::error_code ignored;
  if (!std::filesystem::exists(std::filesystem::path(pathBytes(files.front())), ignored))
    throw Exception("The database file " + Vexaro::quoted(files.front()) + " does not exist.",
                    FileAccess);
}

}  // namespace Vexaro::Odbc
