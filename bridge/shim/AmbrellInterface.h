#pragma once
// The data-bridge shim: eighteen C functions over the reporting host's data
// sets. Texts are NUL-terminated wide strings; results of 0 or more are
// success, -1 a failure and -2 an id that names nothing, with the reason in
// the last-error text (GetError).

extern "C" {

const wchar_t* GetError();
void ClearError();
void SetError(const wchar_t* s);
int CreateDatabase(const wchar_t* psz);
int CloseDatabase(int nDBID);
int CreateQuery(int nDBID, const wchar_t* pszSQL);
int DeleteQuery(int nQueryID);
int Query_GetColumnsCount(int nQueryID);
int Query_GetColumnName(int nQueryID, int nColIndex, wchar_t* pszName, int nNamelength);
int Query_GetColumnType(int nQueryID, int nColIndex, int* nType);
int Query_GetRowsCount(int nQueryID);
int Query_GetColDataAsInts(int nQueryID, int nCol, long long* pn, int nSize);
int Query_GetColDataAsDouble(int nQueryID, int nCol, double* pd, int nSize);
int Query_GetColDataAsStringLength(int nQueryID, int nCol, int* pd, int nSize);
int Query_GetColDataAsString(int nQueryID, int nCol, wchar_t** ppstr, int nSize);
void SetLogFile(const wchar_t* pszFile);
int UpdateTable(int nDBID, const wchar_t* pszTable, int nRowCount, int nColCount,
                const wchar_t** pszCols, const int* pnColTypes, int nKeyColumnsCount,
                const wchar_t** pszKeyColumns, const void** pUpdateData);
int GetTableName(int nQueryID, wchar_t* pszName, int nMaxCount);

}
