/*
 * Parses a result document, finds the table that a dotted name leads to, and copies it column by
 * column into a frame. The search backtracks, because a dot in the name may separate two levels or
 * belong to one key. Each column's type is chosen from all its cells before any is copied. Every
 * shape the copying relies on is checked first, and a mismatch ends in a CSolverException that
 * names the table or column.
 */
#include "brennix/problem/JSONFrameReader.h"

#include "kelvomod/runtime/ModelTextFile.h"
#include "kelvomod/runtime/TextPieces.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <cpprest/json.h>

#include <algorithm>
#include <limits>

namespace Corvane::Reader::JSON {
namespace {

using web::json::value;

[[noreturn]] void fail(const std::wstring& what) {
  throw CSolverException(kSolverErrorBadArgument, what);
}

// The value under pieces[first..] below node, trying the longest joined key
// at each level first; null when there is none.
const value* walk(const value& node, const std::vector<std::wstring>& pieces, std::size_t first) {
  if (first == pieces.size()) return &node;
  if (!node.is_object()) return nullptr;
  const auto& object = node.as_object();
  // For the pieces S, x, T the keys tried at the top level are "S.x.T", "S.x" and "S".
  for (std::size_t last = pieces.size(); last > first; --last) {
    std::wstring key = pieces[first];
    for (std::size_t i = first + 1; i < last; ++i) key += L"." + pieces[i];
    const auto member = object.find(kelvo::toUtf8(key));
    if (member == object.end()) continue;
    // A key that matches but leads nowhere does not end the search: the loop goes on with the next
    // shorter key.
    if (const value* found = walk(member->second, pieces, last)) return found;
  }
  return nullptr;
}

bool allOf(const value& cells, bool (*test)(const value&)) {
  const auto& array = cells.as_array();
  return std::all_of(array.begin(), array.end(), test);
}

void appendColumn(Data::CMemoryDataFrame& frame, const std::wstring& name, const value& cells) {
  using namespace Data;
  if (!cells.is_array()) fail(L"Column '" + name + L"' of the table holds no cells.");
  const auto& array = cells.as_array();
  // The tests run from narrowest to widest type. A column without cells passes this one and
  // becomes integers; 3000000000 does not fit 32 bits, so a single such cell makes its whole
  // column doubles, as does a null among integers.
  if (allOf(cells, [](const value& v) { return v.is_integer() && v.as_number().is_int32(); })) {
    std::vector<std::int32_t> values;
    for (const value& v : array) values.push_back(v.as_integer());
    frame.AddColumn(name, DFDataType_HasValues | DFDataType_Int32, std::move(values));
  } else if (allOf(cells, [](const value& v) { return v.is_number() || v.is_null(); })) {
    std::vector<double> values;
    for (const value& v : array)
      values.push_back(v.is_null() ? std::numeric_limits<double>::quiet_NaN() : v.as_double());
    frame.AddColumn(name, DFDataType_HasValues | DFDataType_Double, std::move(values));
  } else {
    std::vector<std::optional<std::wstring>> values;
    for (const value& v : array) {
      // In a text column, cells that are not strings are kept as their JSON text, so true becomes
      // "true" and 3 becomes "3".
      if (v.is_null())
        values.emplace_back();
      else
        values.emplace_back(kelvo::fromUtf8(v.is_string() ? v.as_string() : v.serialize()));
    }
    frame.AddColumn(name, DFDataType_HasValues | DFDataType_WideText, std::move(values));
  }
}

Data::CMemoryDataFrame tableFrame(const value& table, const std::wstring& name) {
  if (!table.is_object() || !table.has_array_field("colNames") || !table.has_array_field("data"))
    fail(L"'" + name + L"' is no table.");
  const auto& colNames = table.at("colNames").as_array();
  const auto& data = table.at("data").as_array();
  // Equal sizes let one index c address a column's name and its cells.
  if (colNames.size() != data.size()) fail(L"Table '" + name + L"' has columns without names.");
  std::vector<std::wstring> index;
  if (table.has_array_field("indexCols"))
    for (const value& v : table.at("indexCols").as_array())
      if (v.is_string()) index.push_back(kelvo::fromUtf8(v.as_string()));
  Data::CMemoryDataFrame frame(name, 0);
  for (std::size_t c = 0; c < colNames.size(); ++c) {
    if (!colNames.at(c).is_string()) fail(L"Table '" + name + L"' has a column without a name.");
    const std::wstring column = kelvo::fromUtf8(colNames.at(c).as_string());
    appendColumn(frame, column, data.at(c));
    // The key position is the place in the index list, not in the table: with indexCols ["b",
    // "a"], column b gets 0 and a gets 1, whichever comes first in the data.
    const auto position = std::find(index.begin(), index.end(), column);
    if (position != index.end())
      frame.set_PrimaryIndex(c, static_cast<std::int32_t>(position - index.begin()));
  }
  return frame;
}

}  // namespace

Data::CMemoryDataFrame fromFile(const std::wstring& path, const std::wstring& name, bool) {
  std::string text;
  if (kelvo::readModelTextFile(path, text) != kelvo::ModelFileStatus::ok)
    fail(L"The result document '" + path + L"' cannot be read.");
  value document;
  try {
    document = value::parse(text);
  } catch (const web::json::json_exception&) {
    fail(L"The result document '" + path + L"' is no JSON document.");
  }
  // The pointer found refers into document, which has to stay alive until the frame is built.
  const value* table = walk(document, kelvo::cutAtEvery(name, L'.'), 0);
  if (!table) fail(L"The result document holds no table '" + name + L"'.");
  return tableFrame(*table, name);
}

}  // namespace Corvane::Reader::JSON
