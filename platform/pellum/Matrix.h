#pragma once
// A dense matrix of doubles with int row and column counts, its elements kept
// in one Vector in row-major or column-major order (the default). Positions
// are 0-based. A position outside the matrix throws std::out_of_range before
// any memory is touched; every other failure throws Vexaro::Exception: a
// negative size or
// one of more than INT_MAX elements, shapes that do not conform, a failed
// factorisation and non-finite input to a factorisation (InvalidData).

#include "platform/pellum/DataFrameExportable.h"
#include "platform/pellum/Identifiable.h"
#include "platform/pellum/JsonStringPortable.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/MatrixColumn.h"
#include "platform/pellum/MatrixRow.h"
#include "platform/pellum/MatrixTypes.h"
#include "platform/pellum/Selection.h"
#include "platform/pellum/Serializable.h"
#include "platform/pellum/Vector.h"

namespace Vexaro {

class DataFrame;
class GroupStatistic;
class QR;
class SVD;
class Spectral;

// Throws std::out_of_range unless 0 <= position < count.
void requireMatrixPosition(int position, int count);

class Matrix : public DataFrameExportable,
               public Identifiable,
               public Serializable,
               public JSON::StringPortable {
 public:
  Matrix() = default;
  explicit Matrix(MatrixOrderType order);
  Matrix(int rows, int cols);
  Matrix(int rows, int cols, double value);
  Matrix(int rows, int cols, double value, MatrixOrderType order);
  Matrix(int rows, int cols, MatrixOrderType order);
  // The elements in the matrix's order; there must be rows x cols of them.
  Matrix(int rows, int cols, const Vector& values);
  Matrix(int rows, int cols, const Vector& values, MatrixOrderType order);
  Matrix(int rows, int cols, const IntVector& values);
  Matrix(int rows, int cols, const IntVector& values, MatrixOrderType order);
  // The frame's columns, each numeric without empty cells.
  explicit Matrix(const DataFrame& frame);
  explicit Matrix(const MatrixRow& row);
  explicit Matrix(const MatrixColumn& column);

  int getNumRows() const { return rows_; }
  int getNumCols() const { return cols_; }
  int getNumElements() const { return rows_ * cols_; }
  MatrixOrderType getMatrixOrder() const { return order_; }
  // The count of elements between the starts of two rows (row-major) or two
  // columns (column-major), and the count of those rows or columns.
  int getLeadingDimension() const { return order_ == ColumnMajor ? rows_ : cols_; }
  int getNonLeadingDimension() const { return order_ == ColumnMajor ? cols_ : rows_; }
  // The place of element (row, col) among the elements.
  int index(int row, int col) const;
  bool empty() const { return rows_ == 0 || cols_ == 0; }
  void clear();

  double operator()(int row, int col) const {
    return values_.items()[static_cast<std::size_t>(index(row, col))];
  }
  double& operator()(int row, int col) {
    return values_.items()[static_cast<std::size_t>(index(row, col))];
  }
  MatrixRow operator()(int row, const Util::All&) const;
  MatrixColumn operator()(const Util::All&, int col) const;
  // Element (0, 0) and the last element; an empty matrix throws.
  double first() const;
  double last() const;
  Vector diag() const;
  // The k-th diagonal: above the main one for k > 0, below it for k < 0.
  Vector diag(int k) const;
  Vector getSubColumn(const IntVector& rows, int col) const;
  Vector getSubRow(int row, const IntVector& cols) const;

  const Vector& getAsDoubleVector() const { return values_; }
  Vector getAsNewDoubleVector() { return values_; }
  // Each element must be a whole number within 32 bits.
  IntVector getAsIntVector() const;

  // With skipNaN a NaN element is left out, else it makes the sum NaN.
  double sum(bool skipNaN = false) const;
  double absSum(bool skipNaN = false) const;

  Matrix add(const Matrix& other) const;
  Matrix add(double value) const;
  Matrix substract(const Matrix& other) const;
  Matrix substract(double value) const;
  Matrix multiply(const Matrix& other) const;
  Vector multiply(const Vector& vector) const;
  Matrix multiply(double value) const;
  Matrix divide(double value) const;
  Matrix multiplyElementwise(const Matrix& other) const;
  Matrix divideElementwise(const Matrix& other) const;
  // Same shape and equal elements (within tolerance); the order may differ.
  bool equalTo(const Matrix& other) const { return equalTo(other, 0.0); }
  bool equalTo(const Matrix& other, double tolerance) const;
  bool notEqualTo(const Matrix& other) const { return !equalTo(other); }
  bool notEqualTo(const Matrix& other, double tolerance) const {
    return !equalTo(other, tolerance);
  }

  Matrix& exp();
  Matrix& ln();
  Matrix& sqr();
  Matrix& sqrt();
  Matrix& transpose();
  // The same matrix with its elements in the other order.
  Matrix& switchMatrixOrder();
  // The inverse of a square matrix (LU factorisation).
  Matrix& inverse();

  // A new shape; the elements are value (0.0) or the given ones in order.
  Matrix& resize(int rows, int cols);
  Matrix& resize(int rows, int cols, double value);
  Matrix& resize(int rows, int cols, double value, MatrixOrderType order);
  Matrix& resize(int rows, int cols, const Vector& values);
  Matrix& resize(int rows, int cols, const Vector& values, MatrixOrderType order);

  Matrix& appendColumn(const Vector& values);
  Matrix& appendColumn(const MatrixColumn& column);
  Matrix& appendRow(const Vector& values);
  Matrix& appendRow(const MatrixRow& row);
  // Inserts before position (the count of columns or rows appends).
  Matrix& insertColumn(int position, const Vector& values);
  Matrix& insertColumn(int position, const MatrixColumn& column);
  Matrix& insertRow(int position, const Vector& values);
  Matrix& insertRow(int position, const MatrixRow& row);

  // All elements at once, in the matrix's order.
  void set(const Vector& values);
  // The selected columns, rows or cells take the values of source, whose
  // shape is that of the selection.
  Matrix& set(const Util::All&, const IntVector& cols, const Matrix& source);
  Matrix& set(const IntVector& rows, const Util::All&, const Matrix& source);
  Matrix& set(const IntVector& rows, const IntVector& cols, const Matrix& source);

  void swap(Matrix& other);
  Matrix& setName(const WString& name);

  QR qr() const;
  SVD svd() const;
  // Of a symmetric matrix, read from its lower triangle.
  Spectral spectral() const;
  // Rows grouped by groups (one non-negative group number per row); with
  // sampleCovariance the covariances divide by n - 1, else by n; without
  // groupCovariances only the pooled covariance is computed.
  GroupStatistic groupStatistic(const IntVector& groups, bool sampleCovariance,
                                bool groupCovariances) const;

  // Factorisations and solutions of symmetric positive definite systems.
  // The Cholesky factor in the given triangle, the other triangle zero; a
  // matrix that is not positive definite throws.
  Matrix cholesky(TriangularityType triangle) const;
  static Matrix inversePositiveDefinite(const Matrix& a);
  // factor is a Cholesky factor kept in the given triangle.
  static Matrix inversePositiveDefiniteFromCholesky(const Matrix& factor,
                                                    TriangularityType triangle);
  static Matrix solvePositiveDefiniteSystem(const Matrix& a, const Matrix& b);
  static Vector solvePositiveDefiniteSystem(const Matrix& a, const Vector& b);
  static Matrix solvePositiveDefiniteSystemFromCholesky(const Matrix& factor, const Matrix& b,
                                                        TriangularityType triangle);
  static Vector solvePositiveDefiniteSystemFromCholesky(const Matrix& factor, const Vector& b,
                                                        TriangularityType triangle);
  // X with op(A) X = alpha B (LeftSide) or X op(A) = alpha B (RightSide),
  // A triangular in the given triangle, op(A) its transpose when transposed.
  static Matrix solveTriangularSystem(const Matrix& a, const Matrix& b, SideType side,
                                      TriangularityType triangle, bool transposed, double alpha);
  // The standard form C of the generalized symmetric eigenproblem of type
  // problemType (1: A x = l B x; 2: A B x = l x; 3: B A x = l x), with
  // factor the Cholesky factor of B in the given triangle.
  static Matrix standardizeEigenvalueProblem(const Matrix& a, const Matrix& factor, int problemType,
                                             TriangularityType triangle);

  DataFrame toDataFrame() const override;
  // {"name", "rows", "cols", "order" ("col" or "row"), "data"}, the elements
  // in the matrix's order, a NaN or infinite one as null; the file form is
  // the same text in UTF-8.
  WString toJson() const override;
  void fromJsonString(const WString& json) override;
  void save(const WString& path) const override;
  void load(const WString& path) override;
  // The name, then one line per row with the elements separated by ", ".
  WString toString() const override;

 private:
  void reshape(int rows, int cols, Vector values, MatrixOrderType order);
  void insertLine(bool asRow, int position, const Vector& values);
  Matrix combined(const Matrix& other, double (*operation)(double, double)) const;
  Matrix mapped(double (*operation)(double, double), double value) const;
  Matrix& applied(double (*function)(double));
  void requireSameShape(const Matrix& other) const;

  int rows_ = 0;
  int cols_ = 0;
  MatrixOrderType order_ = ColumnMajor;
  Vector values_;
};

}  // namespace Vexaro
