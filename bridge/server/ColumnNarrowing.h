#pragma once
// The narrowed type of a fetched column: 6 when every value is a whole
// number within -2147483647 to 2147483647, 8 for whole numbers beyond, 11
// for other numbers, 14 for texts that are not all numbers.

#include <string_view>
#include <vector>

namespace Ambrell {

enum ColumnType : int { Int32Column = 6, Int64Column = 8, DoubleColumn = 11, TextColumn = 14 };

int narrowedDoubleType(const std::vector<double>& values);
int narrowedIntegerType(const std::vector<long long>& values);
// Each text is read as strtod reads it; an empty text reads as 0. Every
// text must be followed by a NUL character where it ends.
int narrowedTextType(const std::vector<std::wstring_view>& texts);

}  // namespace Ambrell
