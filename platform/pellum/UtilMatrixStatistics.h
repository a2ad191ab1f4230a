#pragma once
// The descriptive statistics of UtilStatistics.h over a matrix's elements,
// rows and columns: a row or column counts as the list of its values, a
// whole matrix as the list of all its elements; the per-column and per-row
// forms give one result per column (row).

#include "platform/pellum/GroupStatistic.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/MatrixColumn.h"
#include "platform/pellum/MatrixRow.h"
#include "platform/pellum/Vector.h"

namespace Vexaro::Util {

double sum(const Matrix& m, bool skipNaN = false);
double sum(const MatrixColumn& column, bool skipNaN = false);
double sum(const MatrixRow& row, bool skipNaN = false);
double absSum(const Matrix& m, bool skipNaN = false);
double absSum(const MatrixColumn& column, bool skipNaN = false);
double absSum(const MatrixRow& row, bool skipNaN = false);
double mean(const MatrixRow& row);
double mean(const MatrixColumn& column);
double mean(const Matrix& m);
double mode(const MatrixRow& row);
double mode(const MatrixColumn& column);
double mode(const Matrix& m);
double maxValue(const MatrixColumn& column);
double maxValue(const MatrixRow& row);
double minValue(const MatrixColumn& column);
double minValue(const MatrixRow& row);
int maxIndex(const MatrixColumn& column);
int maxIndex(const MatrixRow& row);
int minIndex(const MatrixColumn& column);
int minIndex(const MatrixRow& row);

// The sum of squares of all elements about their mean.
double SST(const Matrix& m);
Vector sumColumns(const Matrix& m);
Vector sumRows(const Matrix& m);
Vector meanColumns(const Matrix& m);
Vector maxColumns(const Matrix& m);
Vector minColumns(const Matrix& m);
// The largest (smallest) value of each row.
Vector maximum(const Matrix& m);
Vector minimum(const Matrix& m);
// The columns' standard deviations, with divisor n - 1 when sample is set,
// else n.
Vector stdDeviationColumns(const Matrix& m, bool sample = true);
// The positions of each column's (row's) largest and smallest value; the
// MinMax forms hold the smallest positions in their first column (row) and
// the largest in the second.
IntVector indexesOfColMax(const Matrix& m);
IntVector indexesOfColMin(const Matrix& m);
Matrix indexesOfColMinMax(const Matrix& m);
IntVector indexesOfRowMax(const Matrix& m);
IntVector indexesOfRowMin(const Matrix& m);
Matrix indexesOfRowMinMax(const Matrix& m);

// The covariances (divisor n - 1) and the correlations of the columns; with
// ranked set, the correlations of the columns' ranks.
Matrix covariance(const Matrix& m);
Matrix correlation(const Matrix& m, bool ranked = false);

// The rows' means and covariances by group (Matrix::groupStatistic).
GroupStatistic groupStatistic(const Matrix& m, const IntVector& groups, bool sampleCovariance,
                              bool groupCovariances);

}  // namespace Vexaro::Util
