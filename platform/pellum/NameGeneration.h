#pragma once
// Generated names and number sequences.

#include "platform/pellum/IntVector.h"
#include "platform/pellum/Vector.h"
#include "platform/pellum/StringVector.h"

namespace Vexaro::Util {

// prefix followed by each number from first to end - 1: ("Col", 1, 3) gives
// Col1 and Col2; an empty prefix gives the bare numbers. No names when end is
// not above first.
StringVector generateNames(const WString& prefix, int first, int end);
// The same with the numbers step apart (down to above end when step is
// negative); a zero step throws.
StringVector generateNames(const WString& prefix, int first, int end, int step);

// count numbers from start, step apart: (3, 1, 1) gives 1, 2, 3. A negative
// count, or numbers past the 32-bit range, throw.
IntVector sequence(int count, int start, int step);
IntVector sequence(int count, int start);  // step 1
Vector sequence(int count, double start, double step);
Vector sequence(int count, double start);  // step 1

// The numbers from start, step apart (1 when not given), before end: up to
// end when step is positive, down to it when negative. A zero or non-finite
// step, or more numbers than a list holds, throw.
IntVector range(int start, int end);
IntVector range(int start, int end, int step);
Vector range(double start, double end);
Vector range(double start, double end, double step);
// The largest value less the smallest; NaN for no values.
double range(const Vector& values);

}  // namespace Vexaro::Util
