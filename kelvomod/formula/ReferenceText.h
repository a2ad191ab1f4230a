#pragma once
// The texts by which the formula compiler names references: the lower-case
// A1 text of a cell range, and the symbol name of a reference qualified by
// its book and sheet.

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo {

struct CellLocation;

// "a1" for one cell, "a1:c3" for a range; false (out empty) for a location
// that has no A1 text.
bool cellRangeText(const CellLocation& location, std::wstring& out);

// "b<book>s<sheet>!<text>", or "s<sheet>!<text>" in the model's own book
// (book 0).
std::wstring qualifiedReferenceName(std::int32_t book, std::int32_t sheet, std::wstring_view text);

}  // namespace kelvo
