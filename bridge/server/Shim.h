#pragma once
// The shim's eighteen functions as the server calls them: each call goes
// through a forwarder that logs "Ambrell.<name>() B" before and
// "Ambrell.<name>() E" after it. An unresolved function is not called; one
// with an int result then gives -1.

#include "bridge/shim/AmbrellInterface.h"

#include "platform/os/DynamicLibrary.h"

#include <string>
#include <vector>

namespace Ambrell {

struct ShimFunctions {
  decltype(&::GetError) GetError = nullptr;
  decltype(&::ClearError) ClearError = nullptr;
  decltype(&::SetError) SetError = nullptr;
  decltype(&::SetLogFile) SetLogFile = nullptr;
  decltype(&::CreateDatabase) CreateDatabase = nullptr;
  decltype(&::CloseDatabase) CloseDatabase = nullptr;
  decltype(&::CreateQuery) CreateQuery = nullptr;
  decltype(&::DeleteQuery) DeleteQuery = nullptr;
  decltype(&::Query_GetColumnsCount) Query_GetColumnsCount = nullptr;
  decltype(&::Query_GetColumnName) Query_GetColumnName = nullptr;
  decltype(&::Query_GetColumnType) Query_GetColumnType = nullptr;
  decltype(&::Query_GetRowsCount) Query_GetRowsCount = nullptr;
  decltype(&::Query_GetColDataAsInts) Query_GetColDataAsInts = nullptr;
  decltype(&::Query_GetColDataAsDouble) Query_GetColDataAsDouble = nullptr;
  decltype(&::Query_GetColDataAsStringLength) Query_GetColDataAsStringLength = nullptr;
  decltype(&::Query_GetColDataAsString) Query_GetColDataAsString = nullptr;
  decltype(&::UpdateTable) UpdateTable = nullptr;
  decltype(&::GetTableName) GetTableName = nullptr;
};

// Loads the shim from the program's folder; logs the attempt.
platform::os::LoadedLibrary LoadAmbrellDLL(const std::string& programPath);

// Resolves the functions, logging "<name>() failed to load" for each
// missing one; false when one other than SetLogFile is missing.
bool bindShim(const platform::os::LoadedLibrary& library, ShimFunctions& functions);

class Shim {
 public:
  Shim() = default;
  explicit Shim(const ShimFunctions& functions) : f_(functions) {}

  // A copy of the shim's last error; empty when GetError is unresolved.
  std::wstring GetError() const;
  void ClearError() const;
  void SetError(const std::wstring& text) const;
  // False when the call failed with an exception.
  bool SetLogFile(const std::wstring& path) const;
  int CreateDatabase(const std::wstring& text) const;
  int CloseDatabase(int databaseId) const;
  int CreateQuery(int databaseId, const std::wstring& text) const;
  int DeleteQuery(int queryId) const;
  int Query_GetColumnsCount(int queryId) const;
  int Query_GetColumnName(int queryId, int column, wchar_t* name, int nameLength) const;
  int Query_GetColumnType(int queryId, int column, int& type) const;
  int Query_GetRowsCount(int queryId) const;
  int Query_GetColDataAsInts(int queryId, int column, std::vector<long long>& values) const;
  int Query_GetColDataAsDouble(int queryId, int column, std::vector<double>& values) const;
  int Query_GetColDataAsStringLength(int queryId, int column, std::vector<int>& lengths) const;
  int Query_GetColDataAsString(int queryId, int column, std::vector<wchar_t*>& slots) const;
  int UpdateTable(int databaseId, const std::wstring& table, int rows, int columns,
                  const std::vector<const wchar_t*>& names, const std::vector<int>& types,
                  const std::vector<const wchar_t*>& keyColumns,
                  const std::vector<const void*>& cells) const;
  // Passes -1 as the largest count, as the protocol does.
  int GetTableName(int queryId, wchar_t* name) const;

 private:
  ShimFunctions f_;
};

}  // namespace Ambrell
