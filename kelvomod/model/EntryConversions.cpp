/*
 * Flattens the values read for an entry into the lists, maps and tables of the section records.
 * The array converters share two helpers that turn a value of the wrong kind into an empty text or
 * 0 instead of dropping it, so positions stay aligned with the source. The level converter has its
 * own helper, which also writes out booleans and numbers.
 */
#include "kelvomod/model/EntryConversions.h"

#include "kelvomod/runtime/NumberText.h"
#include "kelvomod/runtime/VariantCell.h"

#include <algorithm>

namespace kelvo {

namespace {

std::wstring entryValueText(const Value& v) {
  return v.kind == kind::text ? v.text : std::wstring();
}

double entryValueNumber(const Value& v) { return isScalarNumberKind(v.kind) ? v.number : 0; }

std::wstring levelValueText(const Value& v) {
  if (v.kind == kind::text) return v.text;
  if (v.kind == kind::boolean) return v.number != 0 ? L"true" : L"false";
  std::wstring out;
  if (v.kind == kind::integer || v.kind == kind::number) numberToText(v.number, out, true, -1);
  return out;
}

}  // namespace

TextList toTextList(const EntryArray& array) {
  TextList out;
  for (const Value& v : array.values) out.push_back(entryValueText(v));
  return out;
}

std::vector<double> toNumberList(const EntryArray& array) {
  std::vector<double> out;
  for (const Value& v : array.values) out.push_back(entryValueNumber(v));
  return out;
}

std::vector<std::int32_t> toIntList(const EntryArray& array) {
  std::vector<std::int32_t> out;
  for (const Value& v : array.values) {
    // NaN must be caught before the clamp, which would pass it on to a cast with no defined
    // result. The cast cuts toward zero: 2.9 gives 2, -2.9 gives -2, and 3e9 gives 2147483647.
    const double x = entryValueNumber(v);
    // Out-of-range numbers saturate rather than overflow the conversion.
    out.push_back(x != x ? 0
                         : static_cast<std::int32_t>(std::clamp(x, -2147483648.0, 2147483647.0)));
  }
  return out;
}

NumberMap toNumberMap(const EntryArray& array) {
  NumberMap out;
  if (array.rows < 1 || array.columns != 2) return out;
  // Steps by pairs, so a last value without a partner is left out. The values "a", 1, "b", "c",
  // "d", 3 give only a = 1, because the second pair ends the loop.
  for (std::size_t i = 0; i + 1 < array.values.size(); i += 2) {
    const Value& key = array.values[i];
    const Value& number = array.values[i + 1];
    if (key.kind != kind::text || !isScalarNumberKind(number.kind)) break;
    out.emplace(key.text, number.number);
  }
  return out;
}

TextRows toTextRows(const EntryArray& array) {
  TextRows out(static_cast<std::size_t>(std::max(array.rows, 0)));
  if (array.columns == 0) return out;
  // The index runs on across rows, and missing values become empty texts: a, b, c in 2 x 2 give
  // {a, b} and {c, empty}.
  std::size_t next = 0;
  for (TextList& row : out)
    for (std::int32_t c = 0; c < array.columns; ++c, ++next)
      row.push_back(next < array.values.size() ? entryValueText(array.values[next])
                                               : std::wstring());
  return out;
}

CellTable toCellRows(std::int32_t rows, std::int32_t columns, const std::deque<Value>& values) {
  const std::int32_t width = std::max(columns, 1);
  CellTable out(static_cast<std::size_t>(std::max(rows, 0)));
  std::size_t next = 0;
  for (auto& row : out)
    for (std::int32_t c = 0; c < width; ++c, ++next)
      row.push_back(next < values.size() ? variantCellOf(values[next]) : VariantCell());
  return out;
}

TextRows levelsToTextRows(const LevelList& list) {
  TextRows out;
  auto rowOf = [](const std::deque<Value>& values) {
    TextList row;
    for (const Value& v : values) row.push_back(levelValueText(v));
    return row;
  };
  // Once there are rows, values still in the current row are ignored.
  if (!list.rows.empty()) {
    for (const auto& values : list.rows) out.push_back(rowOf(values));
  } else if (!list.currentRow.empty()) {
    out.push_back(rowOf(list.currentRow));
  }
  return out;
}

}  // namespace kelvo
