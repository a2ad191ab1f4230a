#pragma once
// What the statements and the indexes over them read and write of their
// symbols: the value of a symbol for a thread slot (its own value for a
// negative slot or a slot the context has not set up), its pass mark, and
// numbers that must be 32-bit whole numbers.

#include <cstdint>

namespace kelvo {

class Symbol;
class Value;

Value& slotValueOf(Symbol& symbol, std::int32_t pos);
// Marks the symbol as given a new value in this pass for the slot.
void markSymbolEvaluated(Symbol& symbol, std::int32_t pos);
// x truncated toward zero into out; false for NaN, infinities and numbers
// beyond the 32-bit range.
bool truncateToInt32(double x, std::int32_t& out);

}  // namespace kelvo
