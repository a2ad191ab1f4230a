// The exports that only read or change the last error and the log path.

#include "bridge/shim/AmbrellInterface.h"
#include "bridge/shim/LastError.h"
#include "bridge/shim/ShimLog.h"

using namespace AmbrellInterface;

extern "C" {

const wchar_t* GetError() { return lastErrorText(); }

void ClearError() { clearLastError(); }

void SetError(const wchar_t* s) { setLastError(s ? std::wstring_view(s) : std::wstring_view()); }

void SetLogFile(const wchar_t* pszFile) { setLogPath(pszFile); }

}
