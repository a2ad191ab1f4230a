#pragma once
// References to whole rows (2:2, $3:$5, Sheet1!4:4): the interpreter reads
// a range by its corners, so a workbook's formula has each written as the
// range from column A to the last column (A2:XFD2), which the workbook
// model then cuts to the sheet's used range, as it cuts whole columns.

#include <string>
#include <string_view>

namespace kelvo {

// The formula with its whole-row references written as ranges.
std::wstring withWholeRowsAsRanges(std::wstring_view formula);

}  // namespace kelvo
