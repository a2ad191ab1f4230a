#pragma once
// Reads one named table of a result document into an engine frame.

#include "platform/brennix/solvers/CMemoryDataFrame.h"

#include <string>

namespace Corvane::Reader::JSON {

// The table of that dotted name in the document at path, as a frame of that
// name. The name's segments walk the document's members; a member whose key
// itself holds dots ("S.x") is found as well, the longest key first. The
// table is a table document ("colNames", "data" by column, optional
// "indexCols"): a column of integers becomes 32-bit integers, of numbers
// and nulls doubles (null as NaN), any other column wide texts (null as no
// text). The flag is not used. Throws CSolverException when the file cannot
// be read or parsed or holds no such table.
Data::CMemoryDataFrame fromFile(const std::wstring& path, const std::wstring& name, bool flattened);

}  // namespace Corvane::Reader::JSON
