#pragma once
// Sorting, sort positions, reordering and the k largest or smallest values
// of lists. Sorts are stable; NaN values come last in either direction.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/Selection.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"

namespace Vexaro {

// The order of a k-top result.
enum Ordering : unsigned char { Descending = 0, Ascending = 1 };

namespace Util {

// Ascending when order is positive, else descending.
IntVector sort(const IntVector& values, int order = 1);
Vector sort(const Vector& values, int order = 1);
StringVector sort(const StringVector& values, int order = 1);
// The frame's rows in the order of the key columns, named or at the given
// positions: by the first key, equal values by the next, and so on, each key
// ascending, or as its entry of orders says (positive ascending, else
// descending; one entry per key). Number columns compare as numbers (empty
// cells as NaN), text columns as texts. The sort is stable; no key, or an
// unknown key, throws.
DataFrame sort(const DataFrame& frame, const StringVector& keys);
DataFrame sort(const DataFrame& frame, const StringVector& keys, const IntVector& orders);
DataFrame sort(const DataFrame& frame, const IntVector& keys);
DataFrame sort(const DataFrame& frame, const IntVector& keys, const IntVector& orders);
// The positions of the values in sorted order.
IntVector argSort(const Vector& values, int order = 1);
IntVector argSort(const IntVector& values, int order = 1);
IntVector argSort(const StringVector& values, int order = 1);
// The values at the given positions, in their order; a position outside
// the list throws.
IntVector reorder(const IntVector& values, const IntVector& positions);
Vector reorder(const Vector& values, const IntVector& positions);
StringVector reorder(const StringVector& values, const IntVector& positions);
// The values at the given positions, as reorder; or every value whose
// position (for texts: whose position or text) the selector leaves in.
IntVector select(const IntVector& values, const IntVector& positions);
Vector select(const Vector& values, const IntVector& positions);
StringVector select(const StringVector& values, const IntVector& positions);
IntVector select(const IntVector& values, const Except& excluded);
Vector select(const Vector& values, const Except& excluded);
StringVector select(const StringVector& values, const Except& excluded);

// The k largest values (the k smallest unless largest), NaN values left out
// when skipNaN (else taken only after every number), in the given order; their
// positions; and both as a k x 2 matrix (values, positions). k is cut to the
// count of values; a negative k throws.
Vector kTopValues(const Vector& values, int k, bool largest, bool skipNaN, Ordering order);
IntVector kTopIndices(const Vector& values, int k, bool largest, bool skipNaN, Ordering order);
Matrix kTop(const Vector& values, int k, bool largest, bool skipNaN, Ordering order);

}  // namespace Util
}  // namespace Vexaro
