#pragma once
// References across a span of sheets (Sheet1:Sheet3!A1, 'Q 1:Q 4'!B2:B9,
// and 'Q 1':'Q 4'!B2:B9 with each sheet quoted apart, as some programs
// write it):
// the interpreter reads one sheet before a "!", so a workbook's formula has
// each span written out as the references of its sheets, first to last in
// the book's order, where it is a whole argument of a function that takes
// any number of references and treats them alike: SUM, AVERAGE, COUNT,
// COUNTA, MAX, MIN, PRODUCT, STDEV and VAR. Anywhere else the span is
// #REF!, as it is when a sheet of it is not in the book.

#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// The formula with its spans of sheets written out; sheets are the book's
// sheet names in order.
std::wstring withSheetSpansWrittenOut(std::wstring_view formula,
                                      const std::vector<std::wstring>& sheets);

}  // namespace kelvo
