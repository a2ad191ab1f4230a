/*
 * Picks the narrowest type that holds all values of a column, starting from 32-bit and widening as
 * values demand; a column without rows stays 32-bit.
 */
#include "bridge/server/ColumnNarrowing.h"

#include <cmath>
#include <cwchar>

namespace Ambrell {
namespace {

constexpr double kInt32Limit = 2147483647.0;

bool isWhole(double v) {
  // Values outside the 64-bit range are not whole.
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) return false;
  // The range check above keeps this cast defined and turns NaN away; 2.5 becomes 2 and differs.
  return static_cast<double>(static_cast<long long>(v)) == v;
}

bool withinInt32(double v) { return v >= -kInt32Limit && v <= kInt32Limit; }

}  // namespace

int narrowedDoubleType(const std::vector<double>& values) {
  int type = Int32Column;
  for (double v : values) {
    if (!isWhole(v)) return DoubleColumn;
    if (!withinInt32(v)) type = Int64Column;
  }
  return type;
}

int narrowedIntegerType(const std::vector<long long>& values) {
  for (long long v : values)
    if (v < -2147483647LL || v > 2147483647LL) return Int64Column;
  return Int32Column;
}

int narrowedTextType(const std::vector<std::wstring_view>& texts) {
  int type = Int32Column;
  for (std::wstring_view text : texts) {
    wchar_t* end = nullptr;
    const double v = std::wcstod(text.data(), &end);
    // Parsing must reach the text's end: "12a" stops at the a and makes the column text.
    if (end != text.data() + text.size()) return TextColumn;
    // Later texts are still parsed, since one that is no number overrides the double type.
    if (type == DoubleColumn) continue;
    if (!isWhole(v)) type = DoubleColumn;
    else if (type == Int32Column && !withinInt32(v)) type = Int64Column;
  }
  return type;
}

}  // namespace Ambrell
