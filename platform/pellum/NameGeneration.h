#pragma once
// Generated names and number sequences.

#include "platform/pellum/IntVector.h"
#include "platform/pellum/StringVector.h"

namespace Vexaro::Util {

// prefix followed by each number from first to end - 1: ("Col", 1, 3) gives
// Col1 and Col2; an empty prefix gives the bare numbers. No names when end is
// not above first.
StringVector generateNames(const WString& prefix, int first, int end);

// count numbers from start, step apart: (3, 1, 1) gives 1, 2, 3. A negative
// count, or numbers past the 32-bit range, throw.
IntVector sequence(int count, int start, int step);

}  // namespace Vexaro::Util
