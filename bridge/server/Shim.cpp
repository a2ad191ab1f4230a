/*
 * Loads the shim library, looks up its functions by name and forwards the server's calls to them.
 * LoadAmbrellDLL comes first, bindShim then fills a ShimFunctions table from the library, and a
 * Shim made from that table does the calling. The methods turn strings and vectors into the
 * pointers and counts the shim takes and pass its results back unchanged. Log entries go through
 * appendLog, so they appear only while logging is on.
 */
#include "bridge/server/Shim.h"

#include "bridge/server/ServerLog.h"

#include <filesystem>

namespace Ambrell {
namespace {

// Logs around one call; an unresolved function gives `unresolved`.
template <typename Result, typename Function, typename... Args>
Result forwardCall(const char* name, Function* function, Result unresolved, Args... args) {
  // Written before the call, so a call that never comes back leaves a B entry without its E. An
  // exception from the shim skips the E entry as well.
  appendLog(std::string("Ambrell.") + name + "() B");
  // An unresolved function still gets both log entries; only the call is left out.
  Result result = function ? function(args...) : unresolved;
  appendLog(std::string("Ambrell.") + name + "() E");
  return result;
}

// A separate form for functions without a result, since a void result cannot be held in a variable
// until the E entry is written.
template <typename Function, typename... Args>
void forwardVoidCall(const char* name, Function* function, Args... args) {
  appendLog(std::string("Ambrell.") + name + "() B");
  if (function) function(args...);
  appendLog(std::string("Ambrell.") + name + "() E");
}

// The function type is deduced from the slot, so the symbol is cast to the signature declared in
// the interface header. Only the name is looked up; a library with another signature under the
// same name would not be noticed here.
template <typename Function>
bool resolveShimFunction(const platform::os::LoadedLibrary& library, const char* name,
                         Function*& slot) {
  slot = reinterpret_cast<Function*>(platform::os::resolveSymbol(library, name));
  if (!slot) appendLog(std::string(name) + "() failed to load");
  return slot != nullptr;
}

// The shim takes its counts as int.
int sizeOf(std::size_t size) { return static_cast<int>(size); }

}  // namespace

// The result is returned even when loading failed; a null handle tells the caller so.
platform::os::LoadedLibrary LoadAmbrellDLL(const std::string& programPath) {
  appendLog("LoadAmbrellDLL() B.");
  // The library is looked for beside the program: /opt/x/server gives
  // /opt/x/libambrellinterface.so. A program path without a folder gives the bare file name.
  const std::string path =
      (std::filesystem::path(programPath).parent_path() / "libambrellinterface.so").string();
  platform::os::LoadedLibrary library = platform::os::loadLibrary(path);
  appendLog(library.handle ? "LoadAmbrellDLL() E." : "LoadAmbrellDLL() Fail.");
  return library;
}

bool bindShim(const platform::os::LoadedLibrary& library, ShimFunctions& f) {
  // Combined with &= and not &&, so a missing function does not stop the search and the log names
  // each one that is absent.
  bool complete = true;
  complete &= resolveShimFunction(library, "GetError", f.GetError);
  complete &= resolveShimFunction(library, "ClearError", f.ClearError);
  complete &= resolveShimFunction(library, "SetError", f.SetError);
  // The result is dropped on purpose. The slot stays null, and Shim::SetLogFile then returns true
  // without calling anything.
  resolveShimFunction(library, "SetLogFile", f.SetLogFile);  // may be missing
  complete &= resolveShimFunction(library, "CreateDatabase", f.CreateDatabase);
  complete &= resolveShimFunction(library, "CloseDatabase", f.CloseDatabase);
  complete &= resolveShimFunction(library, "CreateQuery", f.CreateQuery);
  complete &= resolveShimFunction(library, "DeleteQuery", f.DeleteQuery);
  complete &= resolveShimFunction(library, "Query_GetColumnsCount", f.Query_GetColumnsCount);
  complete &= resolveShimFunction(library, "Query_GetColumnName", f.Query_GetColumnName);
  complete &= resolveShimFunction(library, "Query_GetColumnType", f.Query_GetColumnType);
  complete &= resolveShimFunction(library, "Query_GetRowsCount", f.Query_GetRowsCount);
  complete &= resolveShimFunction(library, "Query_GetColDataAsInts", f.Query_GetColDataAsInts);
  complete &= resolveShimFunction(library, "Query_GetColDataAsDouble", f.Query_GetColDataAsDouble);
  complete &= resolveShimFunction(library, "Query_GetColDataAsStringLength",
                                  f.Query_GetColDataAsStringLength);
  complete &= resolveShimFunction(library, "Query_GetColDataAsString", f.Query_GetColDataAsString);
  complete &= resolveShimFunction(library, "UpdateTable", f.UpdateTable);
  complete &= resolveShimFunction(library, "GetTableName", f.GetTableName);
  return complete;
}

std::wstring Shim::GetError() const {
  // Result is named here because a bare nullptr would be deduced as a type of its own. The text is
  // copied at once, so the caller does not depend on how long the shim keeps its pointer valid.
  const wchar_t* text = forwardCall<const wchar_t*>("GetError", f_.GetError, nullptr);
  return text ? std::wstring(text) : std::wstring();
}

void Shim::ClearError() const { forwardVoidCall("ClearError", f_.ClearError); }

void Shim::SetError(const std::wstring& text) const {
  // The pointer belongs to the caller's string and no length goes with it, so the shim has to find
  // the end by the closing NUL.
  forwardVoidCall("SetError", f_.SetError, text.c_str());
}

// The one forwarder that catches exceptions; those from the other calls travel on to the caller.
// After a failure the log holds the B entry and the failure text, but no E entry.
bool Shim::SetLogFile(const std::wstring& path) const {
  try {
    forwardVoidCall("SetLogFile", f_.SetLogFile, path.c_str());
    return true;
  } catch (...) {
    appendLog("Ambrell.SetLogFile() failed with exception.");
    return false;
  }
}

int Shim::CreateDatabase(const std::wstring& text) const {
  // The -1 is the result for an unresolved function and is not passed to the shim; the arguments
  // for the shim begin after it. The other int forwarders follow the same order.
  return forwardCall("CreateDatabase", f_.CreateDatabase, -1, text.c_str());
}

int Shim::CloseDatabase(int databaseId) const {
  return forwardCall("CloseDatabase", f_.CloseDatabase, -1, databaseId);
}

int Shim::CreateQuery(int databaseId, const std::wstring& text) const {
  return forwardCall("CreateQuery", f_.CreateQuery, -1, databaseId, text.c_str());
}

int Shim::DeleteQuery(int queryId) const {
  return forwardCall("DeleteQuery", f_.DeleteQuery, -1, queryId);
}

int Shim::Query_GetColumnsCount(int queryId) const {
  return forwardCall("Query_GetColumnsCount", f_.Query_GetColumnsCount, -1, queryId);
}

int Shim::Query_GetColumnName(int queryId, int column, wchar_t* name, int nameLength) const {
  return forwardCall("Query_GetColumnName", f_.Query_GetColumnName, -1, queryId, column, name,
                     nameLength);
}

// When the function is unresolved, type keeps its old value, so the result must be checked before
// type is used.
int Shim::Query_GetColumnType(int queryId, int column, int& type) const {
  return forwardCall("Query_GetColumnType", f_.Query_GetColumnType, -1, queryId, column, &type);
}

int Shim::Query_GetRowsCount(int queryId) const {
  return forwardCall("Query_GetRowsCount", f_.Query_GetRowsCount, -1, queryId);
}

// The vector must already have the size wanted, because its size is sent as the count and nothing
// here resizes it: 50 elements ask for 50 values. The double, length and string forms work the
// same way.
int Shim::Query_GetColDataAsInts(int queryId, int column, std::vector<long long>& values) const {
  return forwardCall("Query_GetColDataAsInts", f_.Query_GetColDataAsInts, -1, queryId, column,
                     values.data(), sizeOf(values.size()));
}

int Shim::Query_GetColDataAsDouble(int queryId, int column, std::vector<double>& values) const {
  return forwardCall("Query_GetColDataAsDouble", f_.Query_GetColDataAsDouble, -1, queryId, column,
                     values.data(), sizeOf(values.size()));
}

int Shim::Query_GetColDataAsStringLength(int queryId, int column, std::vector<int>& lengths) const {
  return forwardCall("Query_GetColDataAsStringLength", f_.Query_GetColDataAsStringLength, -1,
                     queryId, column, lengths.data(), sizeOf(lengths.size()));
}

// Each slot is a pointer set up by the caller beforehand. The lengths are fetched first so that
// the memory behind the slots can be sized.
int Shim::Query_GetColDataAsString(int queryId, int column, std::vector<wchar_t*>& slots) const {
  return forwardCall("Query_GetColDataAsString", f_.Query_GetColDataAsString, -1, queryId, column,
                     slots.data(), sizeOf(slots.size()));
}

int Shim::UpdateTable(int databaseId, const std::wstring& table, int rows, int columns,
                      const std::vector<const wchar_t*>& names, const std::vector<int>& types,
                      const std::vector<const wchar_t*>& keyColumns,
                      const std::vector<const void*>& cells) const {
  // Only keyColumns sends its own size. names, types and cells go as bare pointers, so they have
  // to agree with rows and columns. The const_casts only fit the pointers to the interface's
  // parameter types.
  return forwardCall("UpdateTable", f_.UpdateTable, -1, databaseId, table.c_str(), rows, columns,
                     const_cast<const wchar_t**>(names.data()), types.data(),
                     sizeOf(keyColumns.size()), const_cast<const wchar_t**>(keyColumns.data()),
                     const_cast<const void**>(cells.data()));
}

int Shim::GetTableName(int queryId, wchar_t* name) const {
  // The first -1 is the result for an unresolved function, the last one is an argument the shim
  // receives.
  return forwardCall("GetTableName", f_.GetTableName, -1, queryId, name, -1);
}

}  // namespace Ambrell
