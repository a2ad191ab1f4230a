#pragma once
// The unixODBC functions that the ODBC sources and targets call, as the ODBC
// engine module (platform/engines/odbc) hands them over. Callers include
// platform/pellum/odbc/Odbc.h instead.

#include "platform/os/EngineModule.h"

#include <sql.h>
#include <sqlext.h>

// X(name) for each function handed over.
#define KELVO_ODBC_FUNCTIONS(X) \
  X(SQLAllocHandle) \
  X(SQLBindParameter) \
  X(SQLCancel) \
  X(SQLDataSources) \
  X(SQLDescribeCol) \
  X(SQLDescribeColW) \
  X(SQLDisconnect) \
  X(SQLDriverConnect) \
  X(SQLDrivers) \
  X(SQLEndTran) \
  X(SQLExecDirect) \
  X(SQLExecDirectW) \
  X(SQLExecute) \
  X(SQLFetch) \
  X(SQLFreeHandle) \
  X(SQLGetData) \
  X(SQLGetDiagRecW) \
  X(SQLGetInfoW) \
  X(SQLNativeSqlW) \
  X(SQLNumParams) \
  X(SQLNumResultCols) \
  X(SQLPrepare) \
  X(SQLPrepareW) \
  X(SQLSetConnectAttrW) \
  X(SQLSetEnvAttr)

namespace Vexaro::Odbc {

struct OdbcEngine {
  KELVO_ODBC_FUNCTIONS(KELVO_ENGINE_FUNCTION_SLOT)
};

}  // namespace Vexaro::Odbc
