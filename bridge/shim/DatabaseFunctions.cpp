// The exports that open and close databases, create and delete queries and
// write rows into tables.

#include "bridge/shim/AmbrellInterface.h"
#include "bridge/shim/LastError.h"
#include "bridge/shim/ShimLog.h"
#include "bridge/shim/UpdateCells.h"

#include "platform/falwick/ASDatabases.h"
#include "platform/pellum/ConnectionSecrets.h"

#include <string>

using namespace AmbrellInterface;
using Falwick::ASDatabases;

namespace {

// A std::wstring must not be built from a null pointer, so a null argument becomes an empty text
// here.
std::wstring textOrEmpty(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

}  // namespace

extern "C" {

// Looks the text up through ASDatabases::Create and returns the database's ID, which later calls
// take as nDBID. A null result and an exception both end in -1; only the error text tells them
// apart.
int CreateDatabase(const wchar_t* psz) {
  appendToLog("AmbrellInterface::CreateDatabase() B\n");
  clearLastError();
  const std::wstring text = textOrEmpty(psz);
  try {
    Falwick::ASDatabase* database = ASDatabases::Databases().Create(text);
    if (!database) {
      // The text may be a connection text with a password.
      setLastError3(L"Database ", Vexaro::maskedConnectionSecrets(text), L" does not exist.");
      appendToLog("AmbrellInterface::CreateDatabase() Database does not exist. \n");
      return -1;
    }
    appendToLog("AmbrellInterface::CreateDatabase() E");
    return database->ID();
  } catch (const std::exception& failure) {
    appendToLog("AmbrellInterface::CreateDatabase() Exception:");
    setLastError(failure);
  }
  return -1;
}

// Gives 1 when a database was removed, 0 when DBRemoveFromID found nothing to remove, and -1 after
// an exception. The 0 case sets no error text, so the last error stays empty.
int CloseDatabase(int nDBID) {
  appendToLog("AmbrellInterface::CloseDatabase() B\n");
  clearLastError();
  try {
    const bool removed = ASDatabases::Databases().DBRemoveFromID(nDBID);
    appendToLog("AmbrellInterface::CloseDatabase() E\n");
    return removed ? 1 : 0;
  } catch (const std::exception& failure) {
    appendToLog("AmbrellInterface::CloseDatabase() Exception:");
    setLastError(failure);
  }
  return -1;
}

// The SQL text is converted inside guardedCall, so a failure there also becomes -1. An unknown
// database id gives -2, and the message quotes the query text rather than the id.
int CreateQuery(int nDBID, const wchar_t* pszSQL) {
  clearLastError();
  return guardedCall([&] {
    const std::wstring text = textOrEmpty(pszSQL);
    Falwick::ASDatabase* database = ASDatabases::Databases().DBFromID(nDBID);
    if (!database) {
      setLastError3(L"Dataset '", text, L"'does not exist.");
      return -2;
    }
    return database->CreateQuery(text);
  });
}

// The result runs opposite to CloseDatabase: 0 when the query was removed, 1 when it was not.
int DeleteQuery(int nQueryID) {
  clearLastError();
  return guardedCall([&] { return ASDatabases::Databases().QueryRemoveFromID(nQueryID) ? 0 : 1; });
}

int UpdateTable(int nDBID, const wchar_t* pszTable, int nRowCount, int nColCount,
                const wchar_t** pszCols, const int* pnColTypes, int nKeyColumnsCount,
                const wchar_t** pszKeyColumns, const void** pUpdateData) {
  clearLastError();
  return guardedCall([&] {
    Falwick::ASDatabase* database = ASDatabases::Databases().DBFromID(nDBID);
    if (!database) {
      setLastError(L"Database does not exist.");
      return -2;
    }
    // The request only borrows the caller's arrays. The helpers below copy names and cells out of
    // them and throw on bad counts or missing arrays, so such input ends in -1 before the database
    // is called.
    const UpdateRequest request{nRowCount,        nColCount,     pszCols,    pnColTypes,
                                nKeyColumnsCount, pszKeyColumns, pUpdateData};
    return database->UpdateTable(textOrEmpty(pszTable), columnNames(request), cellMatrix(request),
                                 keyColumnNames(request));
  });
}
}
