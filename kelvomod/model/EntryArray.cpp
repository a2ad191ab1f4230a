/*
 * Writes an array's values, stored row by row, as JSON in two forms. toJsonText drops the brackets
 * of a level with a single element and limits the length; toNestedJsonText keeps the nesting as
 * written and has no limit. Both use appendValue for texts and numbers.
 */
#include "kelvomod/model/EntryArray.h"

#include "kelvomod/model/StrictJsonText.h"
#include "kelvomod/runtime/NumberText.h"

#include <algorithm>

namespace kelvo {
namespace {

void appendValue(std::wstring& out, const Value& v) {
  if (v.kind == kind::text) {
    appendJsonString(out, v.text);
    return;
  }
  std::wstring number;
  numberToText(v.number, number, true, -1);
  out += number;
}

// Handles empty and boolean values first, since appendValue would write them as numbers.
void appendNestedValue(std::wstring& out, const Value& v) {
  if (v.kind == kind::empty)
    out += L"null";
  else if (v.kind == kind::boolean)
    out += v.number != 0 ? L"true" : L"false";
  else
    appendValue(out, v);
}

}  // namespace

bool EntryArray::toJsonText(std::wstring& out) const {
  out.clear();
  // Unknown counts become 1, so 3 rows and 0 columns give [a, b, c], and 2 by 2 gives [[a, b], [c,
  // d]].
  const std::size_t rowCount = static_cast<std::size_t>(std::max(rows, 1));
  const std::size_t columnCount = static_cast<std::size_t>(std::max(columns, 1));
  if (values.size() < rowCount * columnCount) return false;
  // Tested before each value to stop early; the last test below also covers the closing brackets.
  const auto fits = [&] { return out.size() <= kMaxJsonText; };
  if (rowCount > 1) out += L'[';
  for (std::size_t r = 0; r < rowCount && fits(); ++r) {
    if (r > 0) out += L", ";
    if (columnCount > 1) out += L'[';
    for (std::size_t c = 0; c < columnCount && fits(); ++c) {
      if (c > 0) out += L", ";
      appendValue(out, values[r * columnCount + c]);
    }
    if (columnCount > 1) out += L']';
  }
  if (rowCount > 1) out += L']';
  if (fits()) return true;
  out.clear();
  return false;
}

std::wstring EntryArray::toNestedJsonText() const {
  // A flat list counts its values as rows and has no columns.
  const std::size_t rowCount = static_cast<std::size_t>(rows);
  const std::size_t columnCount = static_cast<std::size_t>(columns);
  std::wstring out = L"[";
  for (std::size_t r = 0; r < rowCount; ++r) {
    if (r > 0) out += L", ";
    // Zero columns means a flat list, whereas one column still puts each value in its own list.
    if (columnCount == 0) {
      if (r < values.size()) appendNestedValue(out, values[r]);
      continue;
    }
    out += L'[';
    for (std::size_t c = 0; c < columnCount && r * columnCount + c < values.size(); ++c) {
      if (c > 0) out += L", ";
      appendNestedValue(out, values[r * columnCount + c]);
    }
    out += L']';
  }
  return out + L']';
}

}  // namespace kelvo
