/*
 * Checks shapes and positions, then leaves the arithmetic to the containers' own members or does
 * it here for distances, permutations and similarity counts. A distance call goes from linesOf,
 * which extracts the points, through distances, which fills the result, to distance for one pair.
 * Both permutation kinds become one list of source positions in reordering before a line is
 * copied. The functions share no state between calls.
 */
#include "platform/pellum/UtilAlgebra.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/MatrixSlice.h"
#include "platform/pellum/Utf8.h"

#include <cmath>
#include <string>
#include <vector>

namespace Vexaro::Util {
namespace {

// The text in what starts the message, which goes on with both counts, as in "Points of 3 and 2
// values."
void requireSameCount(std::size_t left, std::size_t right, const char* what) {
  if (left != right) {
    throw Exception(std::string(what) + " of " + std::to_string(left) + " and " +
                        std::to_string(right) + " values.",
                    InvalidData);
  }
}

// Extracts each column (ColumnMajor) or each row (any other value) as a list of its own, in
// position order.
std::vector<Vector> linesOf(const Matrix& m, MatrixOrderType lines) {
  std::vector<Vector> result;
  if (lines == ColumnMajor) {
    for (int c = 0; c < m.getNumCols(); ++c) result.push_back(m(Util::All(), c).toDoubleVector());
  } else {
    for (int r = 0; r < m.getNumRows(); ++r) result.push_back(m(r, Util::All()).toDoubleVector());
  }
  return result;
}

// Relies on distances having checked type, so what is not Manhattan counts as Euclidean here. For
// (0, 0) and (3, 4) Manhattan gives 3 + 4 = 7, or 49 squared; Euclidean sums 9 + 16 = 25, which is
// the squared result, and takes the root 5 otherwise.
double distance(const Vector& a, const Vector& b, bool squared, DissimilarityType type) {
  requireSameCount(a.size(), b.size(), "Points");
  double total = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double d = a.items()[i] - b.items()[i];
    total += type == Manhattan ? std::fabs(d) : d * d;
  }
  if (type == Manhattan) return squared ? total * total : total;
  return squared ? total : std::sqrt(total);
}

Matrix distances(const std::vector<Vector>& from, const std::vector<Vector>& to, bool squared,
                 DissimilarityType type) {
  // The type is checked before the loops, so an unknown one throws even when there are no points
  // to compare.
  if (type != Manhattan && type != Euclidean) {
    throw Exception("Unknown dissimilarity type " + std::to_string(static_cast<int>(type)) + ".",
                    InvalidData);
  }
  Matrix result(static_cast<int>(from.size()), static_cast<int>(to.size()));
  for (std::size_t i = 0; i < from.size(); ++i) {
    for (std::size_t j = 0; j < to.size(); ++j) {
      result(static_cast<int>(i), static_cast<int>(j)) = distance(from[i], to[j], squared, type);
    }
  }
  return result;
}

// The reordered positions: result[i] = p[i] (Gather) or result[p[i]] = i.
std::vector<int> reordering(const IntVector& permutation, int count, PermutationType type) {
  // Length, range and no repeats together make the list a true permutation, so each -1 in order is
  // overwritten and callers can index with the result unchecked.
  requireSameCount(permutation.size(), static_cast<std::size_t>(count), "A permutation of lines");
  std::vector<int> order(static_cast<std::size_t>(count), -1);
  std::vector<bool> seen(static_cast<std::size_t>(count), false);
  for (int i = 0; i < count; ++i) {
    const int p = permutation.items()[static_cast<std::size_t>(i)];
    if (p < 0 || p >= count || seen[static_cast<std::size_t>(p)]) {
      throw Exception("The positions are no permutation of 0 to " + std::to_string(count - 1) + ".",
                      InvalidData);
    }
    seen[static_cast<std::size_t>(p)] = true;
    if (type == Gather) {
      order[static_cast<std::size_t>(i)] = p;
    } else {
      order[static_cast<std::size_t>(p)] = i;
    }
  }
  return order;
}

// With diagonalOnly the matrix starts as zeros and the diagonal stops at the shorter side: 2 x 3
// gets its value at (0, 0) and (1, 1).
Matrix filled(int rows, int cols, double value, bool diagonalOnly) {
  Matrix m(rows, cols == 0 ? rows : cols, diagonalOnly ? 0.0 : value);
  if (diagonalOnly) {
    for (int i = 0; i < std::min(m.getNumRows(), m.getNumCols()); ++i) m(i, i) = value;
  }
  return m;
}

DataFrameColumn columnDifference(const DataFrameColumn& a, const DataFrameColumn& b) {
  if (!a.isNumeric() || !b.isNumeric()) {
    throw Exception("Cannot subtract column " + quoted(b.getColName()) + " from " +
                        quoted(a.getColName()) + ": both must hold numbers.",
                    InvalidData);
  }
  return DataFrameColumn(a.getColName(), subtract(a.toDoubleVector(), b.toDoubleVector()));
}

}  // namespace

Vector subtract(const Vector& a, const Vector& b) {
  requireSameCount(a.size(), b.size(), "Lists");
  return a.subtract(b);
}

// Columns pair up by position, not by name; the row counts are compared for each pair inside
// columnDifference.
DataFrame subtract(const DataFrame& a, const DataFrame& b) {
  requireSameCount(a.getNumCols(), b.getNumCols(), "Frames with columns");
  DataFrame result;
  for (std::size_t c = 0; c < a.getNumCols(); ++c)
    result.append(columnDifference(a(Util::All(), c), b(Util::All(), c)));
  return result;
}

DataFrame subtract(const DataFrameColumn& a, const DataFrameColumn& b) {
  return DataFrame(columnDifference(a, b));
}

Matrix add(const Matrix& a, const Matrix& b) { return a.add(b); }
IntVector add(const IntVector& values, int value) { return values.add(value); }
Vector add(const Vector& values, double value) { return values.add(value); }
Matrix multiply(const Matrix& a, const Matrix& b) { return a.multiply(b); }

double dotProduct(const Vector& a, const Vector& b) {
  requireSameCount(a.size(), b.size(), "Lists");
  return lineSum(a.multiply(b), false, false);
}

double dotProduct(const Matrix& a, const Matrix& b) {
  // Counting elements would not be enough: 2 x 3 and 3 x 2 matrices both hold 6.
  if (a.getNumRows() != b.getNumRows() || a.getNumCols() != b.getNumCols()) {
    throw Exception("The matrices' shapes differ.", InvalidData);
  }
  return lineSum(a.multiplyElementwise(b).getAsDoubleVector(), false, false);
}

double dotProduct(const MatrixColumn& a, const MatrixColumn& b) {
  return dotProduct(a.toDoubleVector(), b.toDoubleVector());
}
double dotProduct(const MatrixRow& a, const MatrixRow& b) {
  return dotProduct(a.toDoubleVector(), b.toDoubleVector());
}
double innerProduct(const Vector& values) { return dotProduct(values, values); }
double innerProduct(const Matrix& m) { return dotProduct(m, m); }
double innerProduct(const MatrixColumn& column) { return dotProduct(column, column); }
double innerProduct(const MatrixRow& row) { return dotProduct(row, row); }

double norm(const MatrixColumn& column, NormType type, bool perElement) {
  return column.norm(type, perElement);
}
double norm(const MatrixRow& row, NormType type, bool perElement) {
  return row.norm(type, perElement);
}
double norm(const Vector& values, NormType type, bool perElement) {
  return lineNorm(values, type, perElement);
}
double norm(const IntVector& values, NormType type, bool perElement) {
  return lineNorm(lineFromIntegers(values), type, perElement);
}

Vector normColumns(const Matrix& m, NormType type, bool perElement) {
  Vector result;
  for (const Vector& column : linesOf(m, ColumnMajor))
    result.push_back(norm(column, type, perElement));
  return result;
}

Vector normRows(const Matrix& m, NormType type, bool perElement) {
  Vector result;
  for (const Vector& row : linesOf(m, RowMajor)) result.push_back(norm(row, type, perElement));
  return result;
}

Matrix transpose(Matrix m) { return m.transpose(); }
Matrix switchMatrixOrder(Matrix m) { return m.switchMatrixOrder(); }
Matrix eye(int rows, int cols) { return filled(rows, cols, 1.0, true); }
Matrix ones(int rows, int cols) { return filled(rows, cols, 1.0, false); }

// The matrix grows by |k| so that all values fit on the shifted diagonal. Three values with k = 1
// give 4 x 4 with cells (0, 1), (1, 2) and (2, 3); k = -1 fills (1, 0), (2, 1) and (3, 2).
Matrix diag(const Vector& values, int k) {
  const int count = static_cast<int>(values.size());
  const int size = count + std::abs(k);
  Matrix m(size, size);
  for (int i = 0; i < count; ++i)
    m(k < 0 ? i - k : i, k > 0 ? i + k : i) = values.items()[static_cast<std::size_t>(i)];
  return m;
}

Matrix diag(const Vector& values) { return diag(values, 0); }
Vector diag(const Matrix& m) { return m.diag(); }
Vector diag(const Matrix& m, int k) { return m.diag(k); }

// Column c of the result is read from column order[c] of m. The separate result matters, since in
// place a column could be overwritten before it is read.
Matrix permuteCols(const Matrix& m, IntVector permutation, PermutationType type) {
  const std::vector<int> order = reordering(permutation, m.getNumCols(), type);
  Matrix result(m.getNumRows(), m.getNumCols(), 0.0, m.getMatrixOrder());
  for (int c = 0; c < m.getNumCols(); ++c) {
    for (int r = 0; r < m.getNumRows(); ++r)
      result(r, c) = m(r, order[static_cast<std::size_t>(c)]);
  }
  return result;
}

Matrix permuteRows(const Matrix& m, IntVector permutation, PermutationType type) {
  const std::vector<int> order = reordering(permutation, m.getNumRows(), type);
  Matrix result(m.getNumRows(), m.getNumCols(), 0.0, m.getMatrixOrder());
  for (int r = 0; r < m.getNumRows(); ++r) {
    for (int c = 0; c < m.getNumCols(); ++c)
      result(r, c) = m(order[static_cast<std::size_t>(r)], c);
  }
  return result;
}

Vector inverse(const Vector& values) { return Vector(values.size(), 1.0).divide(values); }

Matrix inverse(const Matrix& m) {
  Matrix copy = m;
  return copy.inverse();
}

QR qr(const Matrix& m) { return m.qr(); }
SVD svd(const Matrix& m) { return m.svd(); }
Spectral spectral(const Matrix& m) { return m.spectral(); }

Matrix pairwiseDistance(const Matrix& a, const Matrix& b, bool squared) {
  return pairwiseDistance(a, b, RowMajor, squared);
}

// The result has a row for each line of a and a column for each line of b. Their numbers may
// differ, but the lines must be equally long.
Matrix pairwiseDistance(const Matrix& a, const Matrix& b, MatrixOrderType lines, bool squared) {
  return distances(linesOf(a, lines), linesOf(b, lines), squared, Euclidean);
}

Matrix pairwiseDistance(const Matrix& m, bool squared, DissimilarityType type) {
  const std::vector<Vector> rows = linesOf(m, RowMajor);
  return distances(rows, rows, squared, type);
}

Matrix pairwiseDistance(const Matrix& m, MatrixOrderType lines, bool squared) {
  const std::vector<Vector> found = linesOf(m, lines);
  return distances(found, found, squared, Euclidean);
}

// The point is the only line on the left, so the distances form a single row. It needs as many
// values as m has columns.
Vector pairwiseDistance(const Vector& point, const Matrix& m, bool squared) {
  return distances({point}, linesOf(m, RowMajor), squared, Euclidean)(0, Util::All())
      .toDoubleVector();
}

// Any nonzero value counts as set. {1, 1, 0, 0} and {1, 0, 1, 0} share 1 of 3 set positions,
// giving 1/3.
double jaccardIndex(const IntVector& a, const IntVector& b) {
  requireSameCount(a.size(), b.size(), "Indicator lists");
  double both = 0.0, either = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    both += a.items()[i] != 0 && b.items()[i] != 0;
    either += a.items()[i] != 0 || b.items()[i] != 0;
  }
  // When neither list has a set position, this is 0.0 / 0.0 and the result is NaN.
  return both / either;
}

// Positions where both are zero count as agreement here, unlike in jaccardIndex: {1, 1, 0, 0} and
// {1, 0, 1, 0} give 2/4 = 0.5. Empty lists give NaN.
double matchingCoefficient(const IntVector& a, const IntVector& b) {
  requireSameCount(a.size(), b.size(), "Indicator lists");
  double equal = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) equal += (a.items()[i] != 0) == (b.items()[i] != 0);
  return equal / static_cast<double>(a.size());
}

}  // namespace Vexaro::Util
