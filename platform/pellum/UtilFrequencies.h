#pragma once
// Counts of values: the frequency table and summary of a text list, and the
// contingency table of two number lists.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"

namespace Vexaro::Util {

// One row per distinct text: "Value" (the text) and "Frequency" (its
// count), the most frequent first, equal counts in order of first
// appearance.
DataFrame frequency(const StringVector& values);

// One row: "Count" (texts), "Unique" (distinct texts), "Top" (the most
// frequent text, the first met on equal counts; empty for no texts) and
// "Frequency" (its count).
DataFrame statsCatDF(const StringVector& values);

// The counts of the pairs (x_i, y_i): one row per distinct value of x and one
// column per distinct value of y, both ascending, NaN last as a value of its
// own. The lists must be equally long.
Matrix contigencyTable(const Vector& x, const Vector& y);

}  // namespace Vexaro::Util
