/*
 * Applies functions of one number to single values, lists and matrices. eachOf maps a list, and a
 * matrix by way of its flat list; pairwise combines two lists after comparing their lengths. In
 * softmax each result depends on its whole list, so the matrix forms run softmaxOf on one column
 * or row at a time. The comparisons without a tolerance argument share one relative limit.
 */
#include "platform/pellum/UtilElementwise.h"

#include "platform/pellum/Exception.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Vexaro::Util {
namespace {

constexpr double kRelativeTolerance = 1e-12;

template <typename F>
Vector eachOf(const Vector& values, F f) {
  Vector result(values.size());
  std::transform(values.items().begin(), values.items().end(), result.items().begin(), f);
  return result;
}

// The flat list carries no shape, so the rows, columns and storage order of m are handed to the
// new matrix.
template <typename F>
Matrix eachOf(const Matrix& m, F f) {
  return Matrix(m.getNumRows(), m.getNumCols(), eachOf(m.getAsDoubleVector(), f),
                m.getMatrixOrder());
}

template <typename F>
Vector pairwise(const Vector& a, const Vector& b, F f) {
  // std::transform walks b for the length of a, so a shorter b would be read past its end without
  // this check.
  if (a.size() != b.size()) {
    throw Exception(
        "Lists of " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + " values.",
        InvalidData);
  }
  Vector result(a.size());
  std::transform(a.items().begin(), a.items().end(), b.items().begin(), result.items().begin(), f);
  return result;
}

Vector softmaxOf(const Vector& values) {
  // An empty list has no largest value to dereference.
  if (values.empty()) return values;
  const double top = *std::max_element(values.items().begin(), values.items().end());
  // Subtracting the largest value leaves the ratios unchanged and keeps exp from overflowing. For
  // {1000, 1001} the terms are e^-1 = 0.368 and 1, the total 1.368 and the result about 0.27 and
  // 0.73.
  const Vector shifted = eachOf(values, [&](double v) { return std::exp(v - top); });
  double total = 0.0;
  for (double v : shifted.items()) total += v;
  return eachOf(shifted, [&](double v) { return v / total; });
}

double sigmoidOf(double x) { return 1.0 / (1.0 + std::exp(-x)); }
double reluOf(double x) { return std::max(0.0, x); }

}  // namespace

Vector absolute(const Vector& values) { return Vector(values).abs(); }
IntVector absolute(const IntVector& values) { return IntVector(values).abs(); }

int sqr(int value) {
  // Widened before multiplying, as overflow in int is undefined. 46340 still fits with 2147395600;
  // 46341 gives 2147488281 and throws.
  const long long square = static_cast<long long>(value) * value;
  if (square > std::numeric_limits<int>::max())
    throw Exception("The square of " + std::to_string(value) + " does not fit an integer.",
                    InvalidData);
  return static_cast<int>(square);
}

double sqr(double value) { return value * value; }
Vector sqr(const Vector& values) { return values.multiply(values); }
IntVector sqr(const IntVector& values) { return values.multiply(values); }
// Squares each element, which is not the matrix product of m with itself.
Matrix sqr(const Matrix& m) { return eachOf(m, [](double v) { return v * v; }); }
// A negative number gives NaN, here and in the other overloads of sqrt.
double sqrt(int value) { return std::sqrt(static_cast<double>(value)); }
double sqrt(double value) { return std::sqrt(value); }
Vector sqrt(const Vector& values) { return eachOf(values, [](double v) { return std::sqrt(v); }); }
Vector sqrt(const IntVector& values) {
  Vector doubles;
  for (int v : values.items()) doubles.push_back(std::sqrt(static_cast<double>(v)));
  return doubles;
}
Matrix sqrt(const Matrix& m) { return eachOf(m, [](double v) { return std::sqrt(v); }); }
Vector exp(const Vector& values) { return eachOf(values, [](double v) { return std::exp(v); }); }
Matrix exp(const Matrix& m) { return eachOf(m, [](double v) { return std::exp(v); }); }
// Zero gives -infinity and a negative value NaN; neither throws.
Vector ln(const Vector& values) { return eachOf(values, [](double v) { return std::log(v); }); }
Matrix ln(const Matrix& m) { return eachOf(m, [](double v) { return std::log(v); }); }
Vector power(const Vector& values, double exponent) {
  return eachOf(values, [&](double v) { return std::pow(v, exponent); });
}
Vector power(const Vector& values, const Vector& exponents) {
  return pairwise(values, exponents, [](double v, double e) { return std::pow(v, e); });
}

double nanToNum(double value) {
  if (std::isnan(value)) return 0.0;
  if (std::isinf(value)) return std::copysign(std::numeric_limits<double>::max(), value);
  return value;
}
Vector nanToNum(const Vector& values) {
  return eachOf(values, [](double v) { return nanToNum(v); });
}
Matrix nanToNum(const Matrix& m) { return eachOf(m, [](double v) { return nanToNum(v); }); }

// std::max returns its first argument when the comparison fails, so a NaN element stays NaN.
Vector maxScalar(const Vector& values, double value) {
  return eachOf(values, [&](double v) { return std::max(v, value); });
}
Vector minScalar(const Vector& values, double value) {
  return eachOf(values, [&](double v) { return std::min(v, value); });
}
Vector maxVector(const Vector& a, const Vector& b) {
  return pairwise(a, b, [](double x, double y) { return std::max(x, y); });
}
Vector minVector(const Vector& a, const Vector& b) {
  return pairwise(a, b, [](double x, double y) { return std::min(x, y); });
}

// Works with logarithms, as lgamma(n + 1) is ln n!, because the factorials themselves soon
// overflow a double. For 5 over 2 it takes exp(ln 120 - ln 2 - ln 6) = 10, and rounding removes
// the small error of exp. Large results are approximate.
double choose(int n, int k) {
  if (k < 0 || n < 0 || k > n) return 0.0;
  return std::round(
      std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0)));
}

double relu(double value) { return reluOf(value); }
// reluOf is passed because relu is overloaded, so the compiler could not deduce which one eachOf
// should take.
Vector relu(const Vector& values) { return eachOf(values, reluOf); }
Matrix relu(const Matrix& m) { return eachOf(m, reluOf); }
double sigmoid(double value) { return sigmoidOf(value); }
Vector sigmoid(const Vector& values) { return eachOf(values, sigmoidOf); }
Matrix sigmoid(const Matrix& m) { return eachOf(m, sigmoidOf); }
double tanh(double value) { return std::tanh(value); }
Vector tanh(const Vector& values) { return eachOf(values, [](double v) { return std::tanh(v); }); }
Matrix tanh(const Matrix& m) { return eachOf(m, [](double v) { return std::tanh(v); }); }
Vector softmax(const Vector& values) { return softmaxOf(values); }

Matrix softmaxCols(const Matrix& m) {
  Matrix result(m.getNumRows(), m.getNumCols(), 0.0, m.getMatrixOrder());
  for (int c = 0; c < m.getNumCols(); ++c) {
    const Vector column = softmaxOf(m(Util::All(), c).toDoubleVector());
    for (int r = 0; r < m.getNumRows(); ++r)
      result(r, c) = column.items()[static_cast<std::size_t>(r)];
  }
  return result;
}

Matrix softmaxRows(const Matrix& m) {
  Matrix result(m.getNumRows(), m.getNumCols(), 0.0, m.getMatrixOrder());
  for (int r = 0; r < m.getNumRows(); ++r) {
    const Vector row = softmaxOf(m(r, Util::All()).toDoubleVector());
    for (int c = 0; c < m.getNumCols(); ++c)
      result(r, c) = row.items()[static_cast<std::size_t>(c)];
  }
  return result;
}

// The limit scales with the larger magnitude: around 1000 a difference up to 1e-9 passes, while 0
// and 1e-300 are unequal. NaN equals nothing, itself included.
bool equal(double a, double b) {
  return a == b || std::fabs(a - b) <= kRelativeTolerance * std::max(std::fabs(a), std::fabs(b));
}
bool equal(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

bool equal(const Matrix& a, const Matrix& b, double tolerance) { return a.equalTo(b, tolerance); }

bool equal(const Matrix& a, const Matrix& b) {
  // The shapes must agree before the loops, which index b by the bounds of a.
  if (a.getNumRows() != b.getNumRows() || a.getNumCols() != b.getNumCols()) return false;
  for (int r = 0; r < a.getNumRows(); ++r) {
    for (int c = 0; c < a.getNumCols(); ++c) {
      if (!equal(a(r, c), b(r, c))) return false;
    }
  }
  return true;
}

bool notEqual(const Matrix& a, const Matrix& b) { return !equal(a, b); }
bool notEqual(const Matrix& a, const Matrix& b, double tolerance) {
  return !equal(a, b, tolerance);
}
// Exact, without a tolerance: -0.0 counts as zero, 1e-300 does not.
bool isZero(double value) { return value == 0.0; }

}  // namespace Vexaro::Util
