/*
 * Sends value access and change marks to a symbol's per-thread arrays when the slot belongs to its
 * context and the array exists, and otherwise to the symbol's own fields.
 */
#include "kelvomod/runtime/SymbolSlotValues.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"

#include <cmath>

namespace kelvo {
namespace {

bool symbolHasSlot(const Symbol& symbol, std::int32_t pos) {
  const Context* context = symbol.value.context;
  return pos >= 0 && context && pos < context->threadCount;
}

}  // namespace

Value& slotValueOf(Symbol& symbol, std::int32_t pos) {
  return symbolHasSlot(symbol, pos) && symbol.slotValues()
             ? symbol.slotValues()[static_cast<std::size_t>(pos)]
             : symbol.value;
}

void markSymbolEvaluated(Symbol& symbol, std::int32_t pos) {
  if (symbolHasSlot(symbol, pos) && symbol.slotChanged())
    symbol.slotChanged()[static_cast<std::size_t>(pos)] = 1;
  else
    symbol.changed = 1;
}

bool truncateToInt32(double x, std::int32_t& out) {
  if (!std::isfinite(x)) return false;
  // Truncating before the range test lets 2147483647.9 pass as 2147483647, while 2147483648.0 is
  // refused ahead of a cast that would be undefined for it.
  const double t = std::trunc(x);
  if (t < -2147483648.0 || t > 2147483647.0) return false;
  out = static_cast<std::int32_t>(t);
  return true;
}

}  // namespace kelvo
