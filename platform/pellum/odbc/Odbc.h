#pragma once
// unixODBC for the ODBC sources and targets, loaded the first time one of
// its functions is called, so that a process that reaches no ODBC database
// never loads the driver manager. Calls keep the library's names (see
// platform/lapack/Lapack.h).

#include "platform/pellum/odbc/OdbcEngine.h"

namespace Vexaro::Odbc {

// Loads the module once per process; throws platform::os::EngineModuleMissing
// when it cannot be loaded.
const OdbcEngine& odbcEngine();

}  // namespace Vexaro::Odbc

#define SQLAllocHandle(...) (::Vexaro::Odbc::odbcEngine().SQLAllocHandle)(__VA_ARGS__)
#define SQLBindParameter(...) (::Vexaro::Odbc::odbcEngine().SQLBindParameter)(__VA_ARGS__)
#define SQLCancel(...) (::Vexaro::Odbc::odbcEngine().SQLCancel)(__VA_ARGS__)
#define SQLDataSources(...) (::Vexaro::Odbc::odbcEngine().SQLDataSources)(__VA_ARGS__)
#define SQLDescribeCol(...) (::Vexaro::Odbc::odbcEngine().SQLDescribeCol)(__VA_ARGS__)
#define SQLDescribeColW(...) (::Vexaro::Odbc::odbcEngine().SQLDescribeColW)(__VA_ARGS__)
#define SQLDisconnect(...) (::Vexaro::Odbc::odbcEngine().SQLDisconnect)(__VA_ARGS__)
#define SQLDriverConnect(...) (::Vexaro::Odbc::odbcEngine().SQLDriverConnect)(__VA_ARGS__)
#define SQLDrivers(...) (::Vexaro::Odbc::odbcEngine().SQLDrivers)(__VA_ARGS__)
#define SQLEndTran(...) (::Vexaro::Odbc::odbcEngine().SQLEndTran)(__VA_ARGS__)
#define SQLExecDirect(...) (::Vexaro::Odbc::odbcEngine().SQLExecDirect)(__VA_ARGS__)
#define SQLExecDirectW(...) (::Vexaro::Odbc::odbcEngine().SQLExecDirectW)(__VA_ARGS__)
#define SQLExecute(...) (::Vexaro::Odbc::odbcEngine().SQLExecute)(__VA_ARGS__)
#define SQLFetch(...) (::Vexaro::Odbc::odbcEngine().SQLFetch)(__VA_ARGS__)
#define SQLFreeHandle(...) (::Vexaro::Odbc::odbcEngine().SQLFreeHandle)(__VA_ARGS__)
#define SQLGetData(...) (::Vexaro::Odbc::odbcEngine().SQLGetData)(__VA_ARGS__)
#define SQLGetDiagRecW(...) (::Vexaro::Odbc::odbcEngine().SQLGetDiagRecW)(__VA_ARGS__)
#define SQLGetInfoW(...) (::Vexaro::Odbc::odbcEngine().SQLGetInfoW)(__VA_ARGS__)
#define SQLNativeSqlW(...) (::Vexaro::Odbc::odbcEngine().SQLNativeSqlW)(__VA_ARGS__)
#define SQLNumParams(...) (::Vexaro::Odbc::odbcEngine().SQLNumParams)(__VA_ARGS__)
#define SQLNumResultCols(...) (::Vexaro::Odbc::odbcEngine().SQLNumResultCols)(__VA_ARGS__)
#define SQLPrepare(...) (::Vexaro::Odbc::odbcEngine().SQLPrepare)(__VA_ARGS__)
#define SQLPrepareW(...) (::Vexaro::Odbc::odbcEngine().SQLPrepareW)(__VA_ARGS__)
#define SQLSetConnectAttrW(...) (::Vexaro::Odbc::odbcEngine().SQLSetConnectAttrW)(__VA_ARGS__)
#define SQLSetEnvAttr(...) (::Vexaro::Odbc::odbcEngine().SQLSetEnvAttr)(__VA_ARGS__)
