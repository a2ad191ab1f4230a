#pragma once
// Number literals that a workbook file stores with more digits than a
// double holds (one spreadsheet program writes 0.1 as
// 0.100000000000000000001): a spreadsheet reads each as the nearest double
// and shows that double, while the formula language takes at most 21
// digits a number.

#include <string>
#include <string_view>

namespace kelvo {

// The formula with every number literal of more than 21 digits outside its
// texts and quoted sheet names written as the shortest text of the double
// nearest to it (0.1); shorter literals, and one beyond the range of a
// double, stay as written.
std::wstring withLongNumbersShortened(std::wstring_view formula);
// False when the formula has too few digits for a literal of more than 21.
bool mayHoldLongNumbers(std::wstring_view formula);

}  // namespace kelvo
