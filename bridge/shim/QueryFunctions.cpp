// The exports that read a query's result: its columns, rows, values and the
// table it reads.

#include "bridge/shim/AmbrellInterface.h"
#include "bridge/shim/LastError.h"

#include "platform/falwick/ASDatabases.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

using namespace AmbrellInterface;
using Falwick::ASQuery;

namespace {

// The common prologue: clear the last error, find the query (-2 when there
// is none) and run body on it under the exception handler.
template <typename Body>
int withQuery(int queryId, Body body) {
  clearLastError();
  return guardedCall([&] {
    const ASQuery* query = Falwick::ASDatabases::Databases().QueryFromID(queryId);
    if (!query) {
      setLastError(L"Query does not exist.");
      return -2;
    }
    return body(*query);
  });
}

// Copies up to count characters of text and the terminator into buffer.
int copyText(const std::wstring& text, std::size_t count, wchar_t* buffer) {
  const std::size_t n = std::min(text.size(), count);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = L'\0';
  return static_cast<int>(n);
}

// Stores store(slot, value) for the first min(rows, size) rows of a column;
// returns the number stored.
template <typename Slot, typename Store>
int fillColumn(int queryId, int column, Slot* slots, int size, Store store) {
  return withQuery(queryId, [&](const ASQuery& query) {
    const int n = std::min(query.RowsCount(), std::max(size, 0));
    if (n > 0 && !slots) throw std::invalid_argument("The value array is null.");
    for (int r = 0; r < n; ++r) store(slots[r], query.Columns()[column].GetValue(r));
    return n;
  });
}

template <typename Number>
Number boxedAs(const Falwick::Value& value) {
  if (const auto* number = std::get_if<Number>(&value)) return *number;
  if (std::holds_alternative<std::monostate>(value)) throw std::runtime_error("The value is null.");
  throw std::runtime_error("Specified cast is not valid.");
}

int textLength(const std::wstring& text) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX))
    throw std::length_error("The text is too long.");
  return static_cast<int>(text.size());
}

// Calls use(text) with the text form of a value, without a copy when the
// value is a text. A null cell's text form is empty rather than a failure:
// a table's text columns commonly miss values, and one missing text would
// otherwise fail the whole-table fetch of the server (Query_GetData).
template <typename Use>
auto withTextForm(const Falwick::Value& value, Use use) {
  if (const auto* text = std::get_if<std::wstring>(&value)) return use(*text);
  return use(Falwick::textForm(value));
}

}  // namespace

extern "C" {

int Query_GetColumnsCount(int nQueryID) {
  return withQuery(nQueryID, [](const ASQuery& query) { return query.Columns().Count(); });
}

int Query_GetRowsCount(int nQueryID) {
  return withQuery(nQueryID, [](const ASQuery& query) { return query.RowsCount(); });
}

int Query_GetColumnType(int nQueryID, int nColIndex, int* nType) {
  return withQuery(nQueryID, [&](const ASQuery& query) {
    const int type = query.Columns()[nColIndex].GetDataType();
    if (!nType) throw std::invalid_argument("The type variable is null.");
    *nType = type;
    return 0;
  });
}

int Query_GetColumnName(int nQueryID, int nColIndex, wchar_t* pszName, int nNamelength) {
  return withQuery(nQueryID, [&](const ASQuery& query) {
    const std::wstring& name = query.Columns()[nColIndex].GetName();
    if (!pszName) return textLength(name);
    // A buffer without room for the terminator gets nothing.
    if (nNamelength >= 1) copyText(name, static_cast<std::size_t>(nNamelength - 1), pszName);
    return 0;
  });
}

int GetTableName(int nQueryID, wchar_t* pszName, int nMaxCount) {
  return withQuery(nQueryID, [&](const ASQuery& query) {
    const std::wstring& name = query.GetName();
    if (!pszName) return textLength(name);
    return copyText(name, nMaxCount <= 0 ? name.size() : static_cast<std::size_t>(nMaxCount),
                    pszName);
  });
}

int Query_GetColDataAsInts(int nQueryID, int nCol, long long* pn, int nSize) {
  return fillColumn(nQueryID, nCol, pn, nSize, [](long long& slot, const Falwick::Value& value) {
    slot = boxedAs<std::int64_t>(value);
  });
}

int Query_GetColDataAsDouble(int nQueryID, int nCol, double* pd, int nSize) {
  return fillColumn(nQueryID, nCol, pd, nSize, [](double& slot, const Falwick::Value& value) {
    slot = boxedAs<double>(value);
  });
}

int Query_GetColDataAsStringLength(int nQueryID, int nCol, int* pd, int nSize) {
  return fillColumn(nQueryID, nCol, pd, nSize, [](int& slot, const Falwick::Value& value) {
    slot = withTextForm(value, textLength);
  });
}

int Query_GetColDataAsString(int nQueryID, int nCol, wchar_t** ppstr, int nSize) {
  return fillColumn(nQueryID, nCol, ppstr, nSize, [](wchar_t*& slot, const Falwick::Value& value) {
    if (!slot) throw std::invalid_argument("A text buffer is null.");
    withTextForm(value,
                 [&](const std::wstring& text) { return copyText(text, text.size(), slot); });
  });
}

}
