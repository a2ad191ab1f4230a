#pragma once
// Frame helpers of the utility members: first and last rows, counts of
// missing and distinct values, and frames and matrices read from JSON.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameColumn.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/WString.h"

namespace Vexaro::Util {

// The first (last) rows, five when not given; a negative count throws.
DataFrame head(const DataFrame& frame);
DataFrame head(const DataFrame& frame, int rows);
DataFrame tail(const DataFrame& frame);
DataFrame tail(const DataFrame& frame, int rows);
// Empty cells and NaN numbers of the column.
int countNaN(const DataFrameColumn& column);
// Distinct elements of the column (compared as texts) and distinct rows of
// the frame.
int numUniqueElements(const DataFrameColumn& column);
int numUniqueElements(const DataFrame& frame);
// The frame and the matrix of their JSON texts (Parse::toDataFrame and
// Parse::toMatrix).
DataFrame dataFrameFromJsonString(const WString& json);
Matrix matrixFromJsonString(const WString& json);

}  // namespace Vexaro::Util
