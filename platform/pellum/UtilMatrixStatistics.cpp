/*
 * Extends the statistics for number lists to matrices and to their rows and columns. Most
 * functions turn their input into a Vector and call the function of the same name for lists, so
 * the rules for NaN and empty input are decided there. perColumn and perRow repeat a statistic
 * along one direction and collect the results in order. Covariance and correlation work on a list
 * of column vectors, so each matrix column is one variable and each row one observation.
 */
#include "platform/pellum/UtilMatrixStatistics.h"

#include "platform/pellum/UtilStatistics.h"

#include <cmath>
#include <vector>

namespace Vexaro::Util {
namespace {

Vector columnOf(const Matrix& m, int c) { return m(Util::All(), c).toDoubleVector(); }
Vector rowOf(const Matrix& m, int r) { return m(r, Util::All()).toDoubleVector(); }

// Result cannot be deduced from the arguments, so callers name it: Vector for values, IntVector
// for positions. It only needs push_back.
template <typename Result, typename Statistic>
Result perColumn(const Matrix& m, Statistic statistic) {
  Result result;
  for (int c = 0; c < m.getNumCols(); ++c) result.push_back(statistic(columnOf(m, c)));
  return result;
}

template <typename Result, typename Statistic>
Result perRow(const Matrix& m, Statistic statistic) {
  Result result;
  for (int r = 0; r < m.getNumRows(); ++r) result.push_back(statistic(rowOf(m, r)));
  return result;
}

// Two columns (minMaxByColumn) or two rows of positions: the smallest first.
Matrix minMaxPositions(const IntVector& smallest, const IntVector& largest, bool asColumns) {
  // Both lists must be equally long, as the length of the first is used to index both.
  const int count = static_cast<int>(smallest.size());
  Matrix result = asColumns ? Matrix(count, 2) : Matrix(2, count);
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    (asColumns ? result(i, 0) : result(0, i)) = smallest.items()[at];
    (asColumns ? result(i, 1) : result(1, i)) = largest.items()[at];
  }
  return result;
}

Matrix covarianceOf(const std::vector<Vector>& columns) {
  const int count = static_cast<int>(columns.size());
  Matrix result(count, count);
  for (int i = 0; i < count; ++i) {
    // Covariance is symmetric, so only the lower triangle is computed and each value is also
    // stored in its mirrored cell. Three columns need 6 calls instead of 9, and the diagonal holds
    // the variances.
    for (int j = 0; j <= i; ++j) result(i, j) = result(j, i) = covariance(columns[i], columns[j]);
  }
  return result;
}

std::vector<Vector> columnsOf(const Matrix& m) {
  std::vector<Vector> columns;
  for (int c = 0; c < m.getNumCols(); ++c) columns.push_back(columnOf(m, c));
  return columns;
}

}  // namespace

// The whole matrix is read as one list, so the result is a single number over all its elements.
double sum(const Matrix& m, bool skipNaN) { return sum(m.getAsDoubleVector(), skipNaN); }
double sum(const MatrixColumn& column, bool skipNaN) {
  return sum(column.toDoubleVector(), skipNaN);
}
double sum(const MatrixRow& row, bool skipNaN) { return sum(row.toDoubleVector(), skipNaN); }
double absSum(const Matrix& m, bool skipNaN) { return absSum(m.getAsDoubleVector(), skipNaN); }
double absSum(const MatrixColumn& column, bool skipNaN) {
  return absSum(column.toDoubleVector(), skipNaN);
}
double absSum(const MatrixRow& row, bool skipNaN) { return absSum(row.toDoubleVector(), skipNaN); }
double mean(const MatrixRow& row) { return mean(row.toDoubleVector()); }
double mean(const MatrixColumn& column) { return mean(column.toDoubleVector()); }
double mean(const Matrix& m) { return mean(m.getAsDoubleVector()); }
double mode(const MatrixRow& row) { return mode(row.toDoubleVector()); }
double mode(const MatrixColumn& column) { return mode(column.toDoubleVector()); }
double mode(const Matrix& m) { return mode(m.getAsDoubleVector()); }
double maxValue(const MatrixColumn& column) { return maxValue(column.toDoubleVector()); }
double maxValue(const MatrixRow& row) { return maxValue(row.toDoubleVector()); }
double minValue(const MatrixColumn& column) { return minValue(column.toDoubleVector()); }
double minValue(const MatrixRow& row) { return minValue(row.toDoubleVector()); }
// The position is relative to the column itself, so here it is a row number; in the MatrixRow form
// it is a column number.
int maxIndex(const MatrixColumn& column) {
  return static_cast<int>(maxIndex(column.toDoubleVector()));
}
int maxIndex(const MatrixRow& row) { return static_cast<int>(maxIndex(row.toDoubleVector())); }
int minIndex(const MatrixColumn& column) {
  return static_cast<int>(minIndex(column.toDoubleVector()));
}
int minIndex(const MatrixRow& row) { return static_cast<int>(minIndex(row.toDoubleVector())); }

// Deviations are taken from the mean of all elements, not from column means. The elements 1, 2, 3
// and 6 have mean 3 and give 4 + 1 + 0 + 9 = 14.
double SST(const Matrix& m) {
  const double center = mean(m);
  double total = 0.0;
  for (double v : m.getAsDoubleVector().items()) total += (v - center) * (v - center);
  return total;
}

Vector sumColumns(const Matrix& m) {
  // A lambda is needed because sum is overloaded, and an overloaded name cannot be deduced as a
  // template argument. Its parameter type selects the list form, with the default treatment of
  // NaN.
  return perColumn<Vector>(m, [](const Vector& v) { return sum(v); });
}

Vector sumRows(const Matrix& m) {
  return perRow<Vector>(m, [](const Vector& v) { return sum(v); });
}

Vector meanColumns(const Matrix& m) {
  return perColumn<Vector>(m, [](const Vector& v) { return mean(v); });
}
Vector maxColumns(const Matrix& m) {
  return perColumn<Vector>(m, [](const Vector& v) { return maxValue(v); });
}
Vector minColumns(const Matrix& m) {
  return perColumn<Vector>(m, [](const Vector& v) { return minValue(v); });
}

// Works along the rows, unlike maxColumns: the rows (1, 5) and (4, 2) give 5 and 4 here, but 4 and
// 5 there.
Vector maximum(const Matrix& m) {
  return perRow<Vector>(m, [](const Vector& v) { return maxValue(v); });
}
Vector minimum(const Matrix& m) {
  return perRow<Vector>(m, [](const Vector& v) { return minValue(v); });
}

Vector stdDeviationColumns(const Matrix& m, bool sample) {
  return perColumn<Vector>(m, [&](const Vector& v) {
    const double n = static_cast<double>(v.size());
    // The factor (n - 1) / n turns a variance with divisor n - 1 into one with divisor n. For 1,
    // 2, 3 the variance of 1 becomes 2/3, so the result is 1 for a sample and about 0.816
    // otherwise.
    return std::sqrt(variance(v) * (sample ? 1.0 : (n - 1.0) / n));
  });
}

// One entry per matrix column, holding the row where that column's largest value stands.
IntVector indexesOfColMax(const Matrix& m) {
  return perColumn<IntVector>(
      m, [](const Vector& v) { return static_cast<std::int32_t>(maxIndex(v)); });
}
IntVector indexesOfColMin(const Matrix& m) {
  return perColumn<IntVector>(
      m, [](const Vector& v) { return static_cast<std::int32_t>(minIndex(v)); });
}
IntVector indexesOfRowMax(const Matrix& m) {
  return perRow<IntVector>(m,
                           [](const Vector& v) { return static_cast<std::int32_t>(maxIndex(v)); });
}
IntVector indexesOfRowMin(const Matrix& m) {
  return perRow<IntVector>(m,
                           [](const Vector& v) { return static_cast<std::int32_t>(minIndex(v)); });
}
Matrix indexesOfColMinMax(const Matrix& m) {
  // Gives two rows with one column per matrix column: row 0 for the smallest values and row 1 for
  // the largest.
  return minMaxPositions(indexesOfColMin(m), indexesOfColMax(m), false);
}
Matrix indexesOfRowMinMax(const Matrix& m) {
  // Gives one row per matrix row, with the smallest value's position in column 0 and the largest
  // value's in column 1.
  return minMaxPositions(indexesOfRowMin(m), indexesOfRowMax(m), true);
}

Matrix covariance(const Matrix& m) { return covarianceOf(columnsOf(m)); }

Matrix correlation(const Matrix& m, bool ranked) {
  std::vector<Vector> columns = columnsOf(m);
  if (ranked) {
    // Replacing the values by their ranks before the same calculation gives Spearman's rank
    // correlation instead of Pearson's.
    for (Vector& column : columns) column = rank(column);
  }
  Matrix result = covarianceOf(columns);
  const int count = result.getNumRows();
  std::vector<double> spread;
  // The deviations are copied out first because the loop below overwrites the diagonal they come
  // from. With variances 4 and 9 and covariance 3, the deviations are 2 and 3 and the correlation
  // is 3 / 6 = 0.5.
  for (int i = 0; i < count; ++i) spread.push_back(std::sqrt(result(i, i)));
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j)
      result(i, j) /= spread[static_cast<std::size_t>(i)] * spread[static_cast<std::size_t>(j)];
  }
  return result;
}

GroupStatistic groupStatistic(const Matrix& m, const IntVector& groups, bool sampleCovariance,
                              bool groupCovariances) {
  // The matrix does the grouping itself; this function only offers it under the same roof as the
  // other statistics.
  return m.groupStatistic(groups, sampleCovariance, groupCovariances);
}

}  // namespace Vexaro::Util
