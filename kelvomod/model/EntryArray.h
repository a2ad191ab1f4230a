#pragma once
// The array form of an entry's value or of a list parameter: its values in
// reading order (row by row) with the row count and, for nested lists, the
// column count. A count of 0 is unknown and stands for 1.

#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <deque>
#include <string>

namespace kelvo {

struct EntryArray {
  // Longest JSON text of an array handed to the host.
  static constexpr std::size_t kMaxJsonText = 32767;

  // The count of a nesting level: 1 rows, 2 columns.
  std::int32_t& countAt(std::int32_t level) { return level == 1 ? rows : columns; }
  // The values as JSON: one value alone, a list of the values of one row or
  // column, a list of row lists otherwise. False when the text would pass
  // kMaxJsonText.
  bool toJsonText(std::wstring& out) const;
  // The values as JSON lists nested as written: a list of the values, or a
  // list of row lists; true and false as such, an empty value as null.
  std::wstring toNestedJsonText() const;

  std::int32_t depth = 0;  // the nesting level being read
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::deque<Value> values;
};

}  // namespace kelvo
