/*
 * Holds a matrix of doubles in one list, values_, with order_ telling whether it runs down the
 * columns or along the rows. index turns a row and column into a place in that list, and reshape
 * checks that the number of values fits the sizes before it changes anything. Arithmetic returns
 * new matrices through combined and mapped, while exp, transpose, resize, the insertions and their
 * like change this matrix and return it, so calls can be chained. Wrong shapes throw Exception,
 * positions out of range std::out_of_range.
 */
#include "platform/pellum/Matrix.h"

#include "platform/pellum/Convert.h"
#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/MatrixLapack.h"
#include "platform/pellum/Utf8.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace Vexaro {
namespace {

[[noreturn]] void throwShape(const std::string& message) { throw Exception(message, InvalidData); }

// The element count of a rows x cols matrix; negative sizes and counts past
// INT_MAX throw.
std::size_t elementCount(int rows, int cols) {
  if (rows < 0 || cols < 0) throwShape("Matrix sizes must not be negative.");
  // Multiplied in 64 bits so that the product cannot overflow: 50000 x 50000 is 2500000000, past
  // INT_MAX, and is refused.
  const long long count = static_cast<long long>(rows) * cols;
  if (count > std::numeric_limits<int>::max()) throwShape("Matrix has too many elements.");
  return static_cast<std::size_t>(count);
}

Vector integersAsDoubles(const IntVector& values) { return lineFromIntegers(values); }

// Plain functions, as combined and mapped take function pointers.
double plus(double a, double b) { return a + b; }
double minus(double a, double b) { return a - b; }
double times(double a, double b) { return a * b; }
double over(double a, double b) { return a / b; }

}  // namespace

// Valid positions run from 0 to count - 1, so with a count of 0 none is valid.
void requireMatrixPosition(int position, int count) {
  if (position < 0 || position >= count) {
    throw std::out_of_range("Matrix index " + std::to_string(position) + " outside 0.." +
                            std::to_string(count - 1) + ".");
  }
}

// Leaves the matrix without elements; the order is kept for the resize calls that name none.
Matrix::Matrix(MatrixOrderType order) : order_(order) {}
Matrix::Matrix(int rows, int cols) : Matrix(rows, cols, 0.0, ColumnMajor) {}
Matrix::Matrix(int rows, int cols, double value) : Matrix(rows, cols, value, ColumnMajor) {}
Matrix::Matrix(int rows, int cols, MatrixOrderType order) : Matrix(rows, cols, 0.0, order) {}
Matrix::Matrix(int rows, int cols, double value, MatrixOrderType order) {
  // elementCount refuses negative sizes before they could turn into a huge unsigned length.
  reshape(rows, cols, Vector(elementCount(rows, cols), value), order);
}
// The values are read down the columns: 1 to 6 in a 2 x 3 matrix put 3 at row 0, column 1. By
// RowMajor that place would hold 2.
Matrix::Matrix(int rows, int cols, const Vector& values)
    : Matrix(rows, cols, values, ColumnMajor) {}
Matrix::Matrix(int rows, int cols, const Vector& values, MatrixOrderType order) {
  reshape(rows, cols, values, order);
}
Matrix::Matrix(int rows, int cols, const IntVector& values)
    : Matrix(rows, cols, integersAsDoubles(values)) {}
Matrix::Matrix(int rows, int cols, const IntVector& values, MatrixOrderType order)
    : Matrix(rows, cols, integersAsDoubles(values), order) {}
Matrix::Matrix(const MatrixRow& row) : Matrix(1, row.getNumCols(), row.values()) {}
Matrix::Matrix(const MatrixColumn& column) : Matrix(column.getNumRows(), 1, column.values()) {}

// Each cell must convert to a double; an empty one throws, naming its column. The matrix takes
// over the frame's name.
Matrix::Matrix(const DataFrame& frame) {
  const std::size_t rows = frame.getNumRows();
  const std::size_t cols = frame.getNumCols();
  // Tested before the casts to int, which could turn a large size into a small or negative one.
  if (rows > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
      cols > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throwShape("Matrix has too many elements.");
  }
  Vector values(elementCount(static_cast<int>(rows), static_cast<int>(cols)));
  for (std::size_t c = 0; c < cols; ++c) {
    const DataFrameColumn& column = frame(Util::all, c);
    for (std::size_t r = 0; r < rows; ++r) {
      if (column.isEmptyAt(r))
        throwShape("Column " + toUtf8(frame.getColName(c)) + " has an empty cell.");
      // The place must match the ColumnMajor passed to reshape below: with 3 rows, row 1 of column
      // 2 goes to 2 * 3 + 1 = 7.
      values.items()[c * rows + r] = column[r].toDouble();
    }
  }
  reshape(static_cast<int>(rows), static_cast<int>(cols), std::move(values), ColumnMajor);
  setName(frame.getName());
}

// Replaces sizes, order and elements together, which keeps values_ at rows_ * cols_ elements.
// values is taken by value, so a caller can pass this matrix's own elements or move a temporary
// in. The check comes before the first assignment, so a throw leaves the matrix as it was.
void Matrix::reshape(int rows, int cols, Vector values, MatrixOrderType order) {
  const std::size_t count = elementCount(rows, cols);
  if (values.size() != count) {
    throwShape("Matrix of " + std::to_string(rows) + " x " + std::to_string(cols) + " needs " +
               std::to_string(count) + " values, not " + std::to_string(values.size()) + ".");
  }
  rows_ = rows;
  cols_ = cols;
  order_ = order;
  values_.items() = std::move(values.items());
}

int Matrix::index(int row, int col) const {
  requireMatrixPosition(row, rows_);
  requireMatrixPosition(col, cols_);
  // In a 2 x 3 matrix, row 0 and column 1 is place 2 in column order and place 1 in row order. The
  // result fits an int because elementCount limits the number of elements.
  return order_ == ColumnMajor ? col * rows_ + row : row * cols_ + col;
}

// The order and the name stay.
void Matrix::clear() {
  rows_ = cols_ = 0;
  values_.clear();
}

// Returns a copy of the row, so changing it does not touch the matrix.
MatrixRow Matrix::operator()(int row, const Util::All&) const {
  // Checked here because the loop below does not run for a matrix without columns, and a bad row
  // would pass unnoticed.
  requireMatrixPosition(row, rows_);
  Vector values(static_cast<std::size_t>(cols_));
  for (int c = 0; c < cols_; ++c) values.items()[static_cast<std::size_t>(c)] = (*this)(row, c);
  return MatrixRow(std::move(values));
}

MatrixColumn Matrix::operator()(const Util::All&, int col) const {
  requireMatrixPosition(col, cols_);
  Vector values(static_cast<std::size_t>(rows_));
  for (int r = 0; r < rows_; ++r) values.items()[static_cast<std::size_t>(r)] = (*this)(r, col);
  return MatrixColumn(std::move(values));
}

double Matrix::first() const {
  if (empty()) throwShape("Matrix is empty.");
  return (*this)(0, 0);
}

// The bottom right element, whichever order the elements are stored in.
double Matrix::last() const {
  if (empty()) throwShape("Matrix is empty.");
  return (*this)(rows_ - 1, cols_ - 1);
}

Vector Matrix::diag() const { return diag(0); }

// A positive k starts k columns to the right, a negative one -k rows down. In a 3 x 3 matrix, k =
// 1 gives the elements at (0, 1) and (1, 2). A k beyond the matrix gives an empty list.
Vector Matrix::diag(int k) const {
  Vector values;
  for (int r = k < 0 ? -k : 0, c = k > 0 ? k : 0; r < rows_ && c < cols_; ++r, ++c) {
    values.push_back((*this)(r, c));
  }
  return values;
}

// The result follows the order of the row list, and a row listed twice appears twice.
Vector Matrix::getSubColumn(const IntVector& rows, int col) const {
  Vector values;
  for (int r : rows) values.push_back((*this)(r, col));
  return values;
}

Vector Matrix::getSubRow(int row, const IntVector& cols) const {
  Vector values;
  for (int c : cols) values.push_back((*this)(row, c));
  return values;
}

// The integers come in storage order, so two equal matrices of different order can give different
// lists.
IntVector Matrix::getAsIntVector() const { return lineToIntegers(values_); }

// The last argument of lineSum chooses between plain and absolute values.
double Matrix::sum(bool skipNaN) const { return lineSum(values_, skipNaN, false); }
double Matrix::absSum(bool skipNaN) const { return lineSum(values_, skipNaN, true); }

// Compares sizes and not orders, since combined goes by row and column.
void Matrix::requireSameShape(const Matrix& other) const {
  if (rows_ != other.rows_ || cols_ != other.cols_) {
    throwShape("Matrices of " + std::to_string(rows_) + " x " + std::to_string(cols_) + " and " +
               std::to_string(other.rows_) + " x " + std::to_string(other.cols_) +
               " do not conform.");
  }
}

Matrix Matrix::combined(const Matrix& other, double (*operation)(double, double)) const {
  requireSameShape(other);
  // A copy to start with, so the result has the shape and order of this matrix rather than those
  // of other.
  Matrix result = *this;
  for (int r = 0; r < rows_; ++r) {
    // Goes by position and not straight through the two lists, because the matrices may be stored
    // in different orders.
    for (int c = 0; c < cols_; ++c) result(r, c) = operation((*this)(r, c), other(r, c));
  }
  return result;
}

// The element is the left operand, so minus gives element - value and over gives element / value.
// Position does not matter here, so the list is run through directly.
Matrix Matrix::mapped(double (*operation)(double, double), double value) const {
  Matrix result = *this;
  for (double& element : result.values_.items()) element = operation(element, value);
  return result;
}

Matrix& Matrix::applied(double (*function)(double)) {
  applyToLine(values_, function);
  return *this;
}

Matrix Matrix::add(const Matrix& other) const { return combined(other, plus); }
Matrix Matrix::add(double value) const { return mapped(plus, value); }
Matrix Matrix::substract(const Matrix& other) const { return combined(other, minus); }
Matrix Matrix::substract(double value) const { return mapped(minus, value); }
Matrix Matrix::multiply(double value) const { return mapped(times, value); }
Matrix Matrix::divide(double value) const { return mapped(over, value); }
Matrix Matrix::multiplyElementwise(const Matrix& other) const { return combined(other, times); }
Matrix Matrix::divideElementwise(const Matrix& other) const { return combined(other, over); }

bool Matrix::equalTo(const Matrix& other, double tolerance) const {
  if (rows_ != other.rows_ || cols_ != other.cols_) return false;
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      // Written as a negated comparison so that NaN counts as different; a matrix holding NaN is
      // therefore not even equal to itself. A difference of exactly tolerance still passes.
      if (!(std::fabs((*this)(r, c) - other(r, c)) <= tolerance)) return false;
    }
  }
  return true;
}

// These four overwrite the elements in place. Arguments outside a function's domain raise no
// exception: the root of a negative number is NaN.
Matrix& Matrix::exp() { return applied([](double x) { return std::exp(x); }); }
Matrix& Matrix::ln() { return applied([](double x) { return std::log(x); }); }
Matrix& Matrix::sqr() { return applied([](double x) { return x * x; }); }
Matrix& Matrix::sqrt() { return applied([](double x) { return std::sqrt(x); }); }

Matrix& Matrix::transpose() {
  // The same elements read in the other order are the transpose.
  std::swap(rows_, cols_);
  // The list 1 to 6 of a 2 x 3 matrix in column order, read as 3 x 2 in row order, has the rows 1
  // 2, 3 4 and 5 6, which is the transpose. switchMatrixOrder then rearranges the list, so the
  // matrix ends in the order it began with.
  order_ = negateMatrixOrder(order_);
  return switchMatrixOrder();
}

// Rearranges the list while each element keeps its row and column. A 2 x 3 matrix stored by
// columns as 1 2 3 4 5 6 is stored by rows as 1 3 5 2 4 6.
Matrix& Matrix::switchMatrixOrder() {
  const MatrixOrderType target = negateMatrixOrder(order_);
  Matrix switched(rows_, cols_, target);
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) switched(r, c) = (*this)(r, c);
  }
  // Moves just the elements over, so the name of this matrix stays. order_ changes only now, since
  // the loop above still reads by the old order.
  values_.items() = std::move(switched.values_.items());
  order_ = target;
  return *this;
}

// None of the resize calls keeps old elements: the matrix is filled anew with the value or with
// the values given.
Matrix& Matrix::resize(int rows, int cols) { return resize(rows, cols, 0.0, order_); }
Matrix& Matrix::resize(int rows, int cols, double value) {
  return resize(rows, cols, value, order_);
}
Matrix& Matrix::resize(int rows, int cols, double value, MatrixOrderType order) {
  reshape(rows, cols, Vector(elementCount(rows, cols), value), order);
  return *this;
}
Matrix& Matrix::resize(int rows, int cols, const Vector& values) {
  return resize(rows, cols, values, order_);
}
// The number of values must be rows * cols, and they are read in the given order.
Matrix& Matrix::resize(int rows, int cols, const Vector& values, MatrixOrderType order) {
  reshape(rows, cols, values, order);
  return *this;
}

// Inserts a row or a column before the given position. Lines run across the direction of
// insertion, and length is the number of elements in one of them.
void Matrix::insertLine(bool asRow, int position, const Vector& values) {
  const int lines = asRow ? rows_ : cols_;
  const int length = asRow ? cols_ : rows_;
  // A position equal to lines is allowed and appends, hence the count of lines + 1.
  if (position < 0 || position > lines) requireMatrixPosition(position, lines + 1);
  // A matrix without lines takes its line length from the first one inserted; after that the
  // lengths must agree.
  if (lines > 0 && static_cast<std::size_t>(length) != values.size()) {
    throwShape("A matrix line needs " + std::to_string(length) + " values, not " +
               std::to_string(values.size()) + ".");
  }
  const int newLength = lines > 0 ? length : static_cast<int>(values.size());
  const int newRows = asRow ? lines + 1 : newLength;
  const int newCols = asRow ? newLength : lines + 1;
  // Filled as a new matrix, because a new line can move the storage place of elements throughout
  // the list.
  Matrix grown(newRows, newCols, order_);
  for (int r = 0; r < newRows; ++r) {
    for (int c = 0; c < newCols; ++c) {
      const int line = asRow ? r : c;
      const int along = asRow ? c : r;
      if (line == position) {
        grown(r, c) = values.items()[static_cast<std::size_t>(along)];
      } else {
        const int old = line < position ? line : line - 1;
        grown(r, c) = asRow ? (*this)(old, c) : (*this)(r, old);
      }
    }
  }
  // The assignment below replaces the whole matrix, so the name is handed over first.
  grown.setName(getName());
  *this = std::move(grown);
}

Matrix& Matrix::appendColumn(const Vector& values) { return insertColumn(cols_, values); }
Matrix& Matrix::appendColumn(const MatrixColumn& column) {
  return insertColumn(cols_, column.values());
}
Matrix& Matrix::appendRow(const Vector& values) { return insertRow(rows_, values); }
Matrix& Matrix::appendRow(const MatrixRow& row) { return insertRow(rows_, row.values()); }
Matrix& Matrix::insertColumn(int position, const Vector& values) {
  insertLine(false, position, values);
  return *this;
}
Matrix& Matrix::insertColumn(int position, const MatrixColumn& column) {
  return insertColumn(position, column.values());
}
Matrix& Matrix::insertRow(int position, const Vector& values) {
  insertLine(true, position, values);
  return *this;
}
Matrix& Matrix::insertRow(int position, const MatrixRow& row) {
  return insertRow(position, row.values());
}

// The values are read in the current order, and their number must match the current sizes.
void Matrix::set(const Vector& values) { reshape(rows_, cols_, values, order_); }

// Selects all rows by listing their numbers and leaves the work to the overload with two lists.
Matrix& Matrix::set(const Util::All&, const IntVector& cols, const Matrix& source) {
  IntVector rows;
  for (int r = 0; r < rows_; ++r) rows.push_back(r);
  return set(rows, cols, source);
}

Matrix& Matrix::set(const IntVector& rows, const Util::All&, const Matrix& source) {
  IntVector cols;
  for (int c = 0; c < cols_; ++c) cols.push_back(c);
  return set(rows, cols, source);
}

// Element (i, j) of source goes to row rows[i] and column cols[j]. With rows 2, 0 and the single
// column 1, the source elements (0, 0) and (1, 0) land at (2, 1) and (0, 1). Where a position is
// listed twice, the later source element wins.
Matrix& Matrix::set(const IntVector& rows, const IntVector& cols, const Matrix& source) {
  if (static_cast<std::size_t>(source.rows_) != rows.size() ||
      static_cast<std::size_t>(source.cols_) != cols.size()) {
    throwShape("The source matrix does not have the shape of the selection.");
  }
  // The positions are checked up front, so a bad one throws even when the other list is empty.
  for (int r : rows) requireMatrixPosition(r, rows_);
  for (int c : cols) requireMatrixPosition(c, cols_);
  Matrix updated = *this;  // source may be this matrix
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < cols.size(); ++j) {
      updated(rows.items()[i], cols.items()[j]) = source(static_cast<int>(i), static_cast<int>(j));
    }
  }
  values_.items() = std::move(updated.values_.items());
  return *this;
}

// Exchanges the whole objects, orders included.
void Matrix::swap(Matrix& other) { std::swap(*this, other); }

// Returns the matrix so that the call can be chained like the other setters.
Matrix& Matrix::setName(const WString& name) {
  Identifiable::setName(name);
  return *this;
}

DataFrame Matrix::toDataFrame() const { return DataFrame(*this); }

// One text line per row, elements separated by a comma and a space, under a line with the name
// when there is one.
WString Matrix::toString() const {
  std::wstring text = getName().empty() ? L"" : getName() + L":\n";
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      if (c > 0) text += L", ";
      text += Convert::toString((*this)(r, c));
    }
    text += L"\n";
  }
  return WString(text);
}

// These go through the constructors above and give a matrix of one row or of one column.
Matrix MatrixRow::toMatrix() const { return Matrix(*this); }
Matrix MatrixColumn::toMatrix() const { return Matrix(*this); }

}  // namespace Vexaro
