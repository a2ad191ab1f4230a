// The exports that read a query's result: its columns, rows, values and the
// table it reads. A column's values arrive all of them or none: where one
// cannot be delivered (a null in an integer column, a value of another
// type) the call fails and stores nothing; in a real column a null is a
// missing value and arrives as NaN.

#include "bridge/shim/AmbrellInterface.h"
#include "bridge/shim/LastError.h"

#include "platform/falwick/ASDatabases.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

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

// Stores convert(column, value) for the first min(rows, size) rows of a
// column, all of them or, when one cannot be converted, none; returns the
// number stored.
template <typename Number, typename Convert>
int fillNumbers(int queryId, int column, Number* slots, int size, Convert convert) {
  return withQuery(queryId, [&](const ASQuery& query) {
    const int n = std::min(query.RowsCount(), std::max(size, 0));
    if (n > 0 && !slots) throw std::invalid_argument("The value array is null.");
    std::vector<Number> numbers(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
      const Falwick::ASColumn& cells = query.Columns()[column];
      numbers[static_cast<std::size_t>(r)] = convert(cells, cells.GetValue(r));
    }
    std::copy(numbers.begin(), numbers.end(), slots);
    return n;
  });
}

template <typename Number>
Number boxedAs(const Falwick::Value& value) {
  if (const auto* number = std::get_if<Number>(&value)) return *number;
  if (std::holds_alternative<std::monostate>(value)) throw std::runtime_error("The value is null.");
  throw std::runtime_error("Specified cast is not valid.");
}

// A value of a column as a double: in a real column a null is a missing
// value, NaN.
double realValue(const Falwick::ASColumn& column, const Falwick::Value& value) {
  if (std::holds_alternative<std::monostate>(value) && column.GetDataType() == Falwick::RealType)
    return std::numeric_limits<double>::quiet_NaN();
  return boxedAs<double>(value);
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
  return fillNumbers(nQueryID, nCol, pn, nSize,
                     [](const Falwick::ASColumn&, const Falwick::Value& value) {
                       return static_cast<long long>(boxedAs<std::int64_t>(value));
                     });
}

int Query_GetColDataAsDouble(int nQueryID, int nCol, double* pd, int nSize) {
  return fillNumbers(nQueryID, nCol, pd, nSize, realValue);
}

int Query_GetColDataAsStringLength(int nQueryID, int nCol, int* pd, int nSize) {
  return fillNumbers(nQueryID, nCol, pd, nSize,
                     [](const Falwick::ASColumn&, const Falwick::Value& value) {
                       return withTextForm(value, textLength);
                     });
}

int Query_GetColDataAsString(int nQueryID, int nCol, wchar_t** ppstr, int nSize) {
  return withQuery(nQueryID, [&](const ASQuery& query) {
    const int n = std::min(query.RowsCount(), std::max(nSize, 0));
    if (n > 0 && !ppstr) throw std::invalid_argument("The value array is null.");
    // Every buffer is there before the first text is copied, so that a
    // failure copies none.
    if (std::find(ppstr, ppstr + n, nullptr) != ppstr + n)
      throw std::invalid_argument("A text buffer is null.");
    for (int r = 0; r < n; ++r)
      withTextForm(query.Columns()[nCol].GetValue(r),
                   [&](const std::wstring& text) { return copyText(text, text.size(), ppstr[r]); });
    return n;
  });
}

}
