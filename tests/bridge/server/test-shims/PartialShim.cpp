// A shim that lacks a function (UpdateTable or SetLogFile, chosen when it is
// built), for the server's binding checks. Every call it has fails.

#include "bridge/shim/AmbrellInterface.h"

extern "C" {

const wchar_t* GetError() { return L"The partial shim does no work."; }
void ClearError() {}
void SetError(const wchar_t*) {}
int CreateDatabase(const wchar_t*) { return -1; }
int CloseDatabase(int) { return -1; }
int CreateQuery(int, const wchar_t*) { return -1; }
int DeleteQuery(int) { return -1; }
int Query_GetColumnsCount(int) { return -1; }
int Query_GetColumnName(int, int, wchar_t*, int) { return -1; }
int Query_GetColumnType(int, int, int*) { return -1; }
int Query_GetRowsCount(int) { return -1; }
int Query_GetColDataAsInts(int, int, long long*, int) { return -1; }
int Query_GetColDataAsDouble(int, int, double*, int) { return -1; }
int Query_GetColDataAsStringLength(int, int, int*, int) { return -1; }
int Query_GetColDataAsString(int, int, wchar_t**, int) { return -1; }
int GetTableName(int, wchar_t*, int) { return -1; }
#ifndef PARTIAL_SHIM_WITHOUT_SET_LOG_FILE
void SetLogFile(const wchar_t*) {}
#endif
#ifndef PARTIAL_SHIM_WITHOUT_UPDATE_TABLE
int UpdateTable(int, const wchar_t*, int, int, const wchar_t**, const int*, int, const wchar_t**,
                const void**) {
  return -1;
}
#endif
}
