#pragma once
// The broadcast of two dimensioned arrays of different shapes: the result
// is laid out over the union of their dimension lists (the first operand's
// dimensions in its order, then each dimension of the second that the
// first lacks), and each operand contributes at every result element its
// own element at the same positions of the dimensions it has; along a
// dimension it lacks it is repeated.

#include "kelvomod/runtime/OperatorCode.h"

#include <cstdint>
#include <vector>

namespace kelvo {

class Context;
class Dimension;
class DimArrayValue;

// An operand of the broadcast: count elements laid out over the dimensions
// (a dimensioned array, or a trial vector over the trial dimension).
struct DimLayout {
  const double* data = nullptr;
  const std::vector<Dimension*>* dimensions = nullptr;
  std::int32_t count = 0;
};

// The operator codes the broadcast takes: 1 to 4, 14 to 16 and 25 to 33.
bool isBroadcastCode(OperatorCode code);

// code(x, y) over the union of their dimensions for the thread slot, into
// result. MAX and MIN give the second operand whenever the comparison fails
// and POWER is the library's pow, untested; a zero or non-finite divisor
// gives NaN. False, with result unchanged, for a code outside the table; an
// operand whose count does not match its dimensions records error 33, a
// union too large or no room for it error 2.
bool broadcastBinary(OperatorCode code, const DimLayout& x, const DimLayout& y, std::int32_t slot,
                     Context* owner, DimArrayValue& result);

}  // namespace kelvo
