#pragma once
// Binding lists and frames together: frames side by side (their columns in
// order, the row counts equal) or one under another (the rows in order, the
// column counts equal), and a list followed by an integer list.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameColumn.h"
#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"

namespace Vexaro::Util {

// Side by side; an empty list gives an empty frame.
DataFrame colBind(const DataFrameVector& frames);
// One under another, with the column names of the first frame. A column
// stays integer when it is so in every frame without empty cells, becomes
// numbers (empty cells NaN) when numeric in every frame, else texts.
DataFrame rowBind(const DataFrameVector& frames);

// The two frames side by side; the column and the integers as two columns.
DataFrame bind(const DataFrame& left, const DataFrame& right);
DataFrame bind(const DataFrameColumn& column, const IntVector& values);
// The list followed by the integers (as numbers, as texts).
IntVector bind(const IntVector& values, const IntVector& more);
Vector bind(const Vector& values, const IntVector& more);
StringVector bind(const StringVector& values, const IntVector& more);

}  // namespace Vexaro::Util
