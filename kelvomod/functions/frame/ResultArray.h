#pragma once
// The array results whose size the arguments choose (shaped, selected,
// expanded and generated arrays). The sheet bounds a spilled result, and
// the arrays' memory cap (arrayFitsMemoryCap) what one result may take.

#include <cstdint>

namespace kelvo {

class FunctionCall;
class Value;

// The sheet's last row and column.
inline constexpr std::int64_t kSheetLastRow = 1048576;
inline constexpr std::int64_t kSheetLastColumn = 16384;

// target becomes an array of rows x columns. A shape that is empty, beyond
// the int row count, the 16-bit column count or the memory cap, or memory
// that cannot be had, records error 2 and sets call's result to #VALUE!;
// false then.
bool makeResultArray(FunctionCall& call, Value& target, std::int64_t rows, std::int64_t columns);
// The same for call's scratch Value.
bool makeResultArray(FunctionCall& call, std::int64_t rows, std::int64_t columns);

// Whether a result of rows x columns placed at the calling cell runs past
// the sheet's last row or column; only a complete location without flags
// is checked.
bool spillsPastSheet(const FunctionCall& call, std::int64_t rows, std::int64_t columns);

}  // namespace kelvo
