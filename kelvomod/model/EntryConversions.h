#pragma once
// Conversions of an entry's list parameters into the plain lists of the
// section records. Values are taken in reading order, row by row.

#include "kelvomod/model/EntryArray.h"
#include "kelvomod/model/LevelList.h"
#include "kelvomod/runtime/SectionRecords.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace kelvo {

// One text per value: a text as it is, any other value the empty text.
TextList toTextList(const EntryArray& array);
// One double per value: kinds 0 to 4 give their number, others 0.
std::vector<double> toNumberList(const EntryArray& array);
// As toNumberList, truncated to integers.
std::vector<std::int32_t> toIntList(const EntryArray& array);
// Rows of (text, number) with exactly two columns; the first row that is
// not such a pair ends the map.
NumberMap toNumberMap(const EntryArray& array);
// One row of texts per array row; a flat list gives that many empty rows.
TextRows toTextRows(const EntryArray& array);
// Rows x columns cells of the values (a column count of 0 counts as 1);
// text cells point into values, which must outlive the table.
CellTable toCellRows(std::int32_t rows, std::int32_t columns, const std::deque<Value>& values);
// One row of texts per level row, or the current row alone when there are
// no rows; booleans as true or false and numbers as numberToText writes
// them.
TextRows levelsToTextRows(const LevelList& list);

}  // namespace kelvo
