/*
 * Builds data frames from parsed JSON in two layouts, a matrix of cells and a list of column
 * objects. frameFromJson tries the matrix reading first and falls back to the columns reading on
 * any exception, so throwing is part of the normal path between them. Both readings turn cells
 * into typed columns through the same cell readers, append the columns first and set the names
 * afterwards. A vector document sends each of its members through frameFromJson, so its frames may
 * mix the layouts.
 */
#include "kelvomod/engine/input/FrameFromJson.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/pellum/Exception.h"
#include "platform/pellum/TypeTrait.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro::Kelvo {
namespace {

using web::json::value;

WString wideFromJsonText(const std::string& bytes) {
  std::wstring text;
  if (!decodeUtf8(bytes, text))
    throw ConversionFailure("A frame document holds text that is not UTF-8.");
  return WString(std::move(text));
}

// A text as is, any other value as its JSON text.
WString jsonCellText(const value& cell) {
  // Numbers and other values that are not strings keep their JSON spelling: 12 becomes "12", true
  // becomes "true" and null becomes "null". Callers that want another text for null test for it
  // first.
  return wideFromJsonText(cell.is_string() ? cell.as_string() : cell.serialize());
}

// A number cut toward zero; null, numbers beyond 32 bits and non-finite
// numbers do not convert.
std::int32_t jsonIntegerCell(const value& cell) {
  // Tested before as_number so that a null cell ends in a ConversionFailure rather than in the
  // JSON library's type error.
  if (cell.is_null()) throw ConversionFailure("A frame document has an empty integer cell.");
  const web::json::number& number = cell.as_number();
  if (number.is_int32()) return number.to_int32();
  // The cut comes before the range test, so 2147483647.5 still converts, to 2147483647, and -2.9
  // gives -2. Integer literals that fit 32 bits have returned above; those left are refused by
  // their kind. The isfinite test is needed because a NaN would pass both range comparisons.
  const double cut = std::trunc(cell.as_double());
  if (number.is_int64() || number.is_uint64() || !std::isfinite(cut) ||
      cut < std::numeric_limits<std::int32_t>::min() ||
      cut > std::numeric_limits<std::int32_t>::max())
    throw ConversionFailure("A frame document has an integer cell beyond 32 bits.");
  return static_cast<std::int32_t>(cut);
}

double jsonRealCell(const value& cell) {
  // A real column can hold a missing value as NaN, whereas jsonIntegerCell has to refuse one.
  return cell.is_null() ? std::numeric_limits<double>::quiet_NaN() : cell.as_double();
}

StringVector jsonNameList(const value& list) {
  StringVector names;
  for (const auto& entry : list.as_array()) names.push_back(jsonCellText(entry));
  return names;
}

// Counts from 1: the prefix "Col" with a count of 3 gives Col1, Col2 and Col3.
StringVector generatedJsonNames(const wchar_t* prefix, std::size_t count) {
  StringVector names;
  for (std::size_t i = 1; i <= count; ++i) names.push_back(WString(prefix + std::to_wstring(i)));
  return names;
}

// A list member when present and an array, else the generated names.
StringVector jsonNamesOrGenerated(const value& document, const char* member, const wchar_t* prefix,
                                  std::size_t count) {
  if (document.has_array_field(member)) return jsonNameList(document.at(member));
  return generatedJsonNames(prefix, count);
}

// A cell reader over a list of cells, for one column type.
template <typename Column, typename ReadCell>
Column jsonColumn(std::size_t rows, ReadCell readCell) {
  Column column;
  for (std::size_t row = 0; row < rows; ++row) column.push_back(readCell(row));
  return column;
}

}  // namespace

WString jsonObjectType(const value& document) {
  if (document.is_object() && document.has_string_field("objectType"))
    return wideFromJsonText(document.at("objectType").as_string());
  return L"unknown";
}

DataFrame dataFrameFromJson(const value& document) {
  const WString objectType = jsonObjectType(document);
  if (objectType != L"dataFrame" && objectType != L"unknown")
    throw ConversionFailure("A frame document has the wrong object type.");
  DataFrame frame;
  const bool isObject = document.is_object();
  frame.setName(isObject && document.has_field("name") ? jsonCellText(document.at("name"))
                                                       : WString(L"DataFrame"));
  // Columns are the default, for a bare array as well as for an object without a text "order". Any
  // text other than "col" selects rows.
  const bool columnOrder =
      !isObject || !document.has_string_field("order") || document.at("order").as_string() == "col";
  // A document without a "data" array is taken as the matrix itself. For an object this makes
  // as_array throw, which is how a columns document leaves this function and reaches
  // dataFrameFromColumnsJson.
  const auto& data =
      (isObject && document.has_array_field("data") ? document.at("data") : document).as_array();
  const std::size_t outer = data.size();
  // The first inner array sets the length for all, and at(0) throws when there is none. For
  // [[1,2,3],[4,5,6]], outer is 2 and inner is 3: column order gives 2 columns of 3 rows, row
  // order 3 columns of 2 rows. A shorter inner array later on makes at() throw in the cell lookup.
  const std::size_t inner = data.at(0).as_array().size();
  const std::size_t numCols = columnOrder ? outer : inner;
  const std::size_t numRows = columnOrder ? inner : outer;
  const auto cell = [&](std::size_t row, std::size_t col) -> const value& {
    return columnOrder ? data.at(col).as_array().at(row) : data.at(row).as_array().at(col);
  };

  StringVector types;
  if (isObject && document.has_array_field("colTypes")) {
    for (const auto& entry : document.at("colTypes").as_array())
      types.push_back(wideFromJsonText(entry.as_string()));
    if (types.size() != numCols)
      throw NumColumnsMismatch("A frame document has the wrong number of column types.");
  } else {
    // Without "colTypes" every column is text, so numeric cells end up as their JSON spelling.
    for (std::size_t col = 0; col < numCols; ++col) types.push_back(TypeTrait<WString>::name);
  }
  for (std::size_t col = 0; col < numCols; ++col) {
    const auto at = [&](std::size_t row) -> const value& { return cell(row, col); };
    if (types[col] == TypeTrait<int>::name)
      frame.append(
          jsonColumn<IntVector>(numRows, [&](std::size_t r) { return jsonIntegerCell(at(r)); }));
    else if (types[col] == TypeTrait<double>::name)
      frame.append(jsonColumn<Vector>(numRows, [&](std::size_t r) { return jsonRealCell(at(r)); }));
    else if (types[col] == TypeTrait<WString>::name)
      frame.append(jsonColumn<StringVector>(numRows, [&](std::size_t r) {
        // A missing text cell becomes the text "nan"; without this test jsonCellText would give
        // "null".
        return at(r).is_null() ? WString(L"nan") : jsonCellText(at(r));
      }));
  }
  frame.setColNames(jsonNamesOrGenerated(document, "colNames", L"Col", numCols));
  frame.setRowNames(jsonNamesOrGenerated(document, "rowNames", L"Row", numRows));
  if (isObject && document.has_array_field("indexCols")) {
    const StringVector indexCols = jsonNameList(document.at("indexCols"));
    // Compares the number of index names only; whether the names belong to columns is not looked
    // at here.
    if (indexCols.size() > numCols)
      throw NumColumnsMismatch("A frame document names more index columns than columns.");
    frame.setIndexedColNames(indexCols);
  }
  return frame;
}

// Stricter than the matrix reading: the object type, name, counts, columns and row names must all
// be present, and only "indexedColNames" may be missing or null.
DataFrame dataFrameFromColumnsJson(const value& document) {
  if (wideFromJsonText(document.at("objectType").as_string()) != L"dataFrame")
    throw ConversionFailure("A frame document has the wrong object type.");
  DataFrame frame;
  frame.setName(wideFromJsonText(document.at("name").as_string()));
  // These two reads discard their results. They only make a document fail when a count is missing
  // or is not a number; the counts are not compared with the columns read below.
  document.at("numRows").as_number();
  document.at("numCols").as_number();
  StringVector names;
  for (const auto& column : document.at("columns").as_array()) {
    names.push_back(wideFromJsonText(column.at("name").as_string()));
    const int typeCode = column.at("typeCode").as_integer();
    const auto& cells = column.at("data").as_array();
    if (typeCode == IntegerType)
      frame.append(jsonColumn<IntVector>(
          cells.size(), [&](std::size_t r) { return jsonIntegerCell(cells.at(r)); }));
    else if (typeCode == NumberType)
      frame.append(jsonColumn<Vector>(cells.size(),
                                      [&](std::size_t r) { return jsonRealCell(cells.at(r)); }));
    else
      frame.append(jsonColumn<StringVector>(cells.size(), [&](std::size_t r) {
        // Text cells must be JSON strings in this layout: as_string throws for a number, which the
        // matrix layout would have turned into text. This branch also takes every type code other
        // than the integer and number ones.
        return cells.at(r).is_null() ? WString(L"nan") : wideFromJsonText(cells.at(r).as_string());
      }));
  }
  frame.setColNames(names);
  frame.setRowNames(jsonNameList(document.at("rowNames")));
  if (document.has_field("indexedColNames") && !document.at("indexedColNames").is_null())
    frame.setIndexedColNames(jsonNameList(document.at("indexedColNames")));
  return frame;
}

DataFrame frameFromJson(const value& document) {
  try {
    return dataFrameFromJson(document);
  } catch (...) {
    return dataFrameFromColumnsJson(document);
  }
}

DataFrameVector dataFrameVectorFromJson(const value& document) {
  if (wideFromJsonText(document.at("objectType").as_string()) != L"dataFrameVector")
    throw ConversionFailure("A frame vector document has the wrong object type.");
  DataFrameVector frames;
  frames.setName(wideFromJsonText(document.at("name").as_string()));
  // Member keys are dropped, and the frames follow the order in which the JSON object iterates its
  // members.
  for (const auto& member : document.at("data").as_object())
    frames.push_back(frameFromJson(member.second));
  return frames;
}

}  // namespace Vexaro::Kelvo
