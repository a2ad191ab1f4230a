#pragma once
// A cell of the reporting host's data sets: empty (a database null), a
// 32-bit or 64-bit integer, a double or a text.

#include <cstdint>
#include <string>
#include <variant>

namespace Falwick {

using Value = std::variant<std::monostate, std::int32_t, std::int64_t, double, std::wstring>;

// The column type codes a query reports.
enum DataType : int {
  IntegerType = 8,  // every value a 64-bit integer
  RealType = 11,    // numbers, at least one of them not stored as an integer
  OtherType = 14    // texts, mixed values, or no values at all
};

// The text form of a value: decimal for integers, the shortest text that
// reads back to the same double for doubles, empty for an empty cell.
std::wstring textForm(const Value& value);

}  // namespace Falwick
