#pragma once
// What a matrix's row and its column share: a copy of the line's values with
// in-place arithmetic (with another line or list of the same length, or a
// number), sums, dot products and norms. A line is a copy: changing it leaves
// the matrix it came from unchanged. C is MatrixRow or MatrixColumn.

#include "platform/pellum/IntVector.h"
#include "platform/pellum/MatrixTypes.h"
#include "platform/pellum/Vector.h"

#include <cmath>
#include <utility>

namespace Vexaro {

// The shared numeric work, over plain value lists.
double lineSum(const Vector& values, bool skipNaN, bool absolute);
double lineNorm(const Vector& values, NormType type, bool perElement);
Vector lineFromIntegers(const IntVector& values);
IntVector lineToIntegers(const Vector& values);
void applyToLine(Vector& values, double (*function)(double));

template <typename C>
class MatrixSlice {
 public:
  explicit MatrixSlice(Vector values) : values_(std::move(values)) {}

  // Sums of the values (of their absolute values); with skipNaN a NaN value
  // is left out, else it makes the sum NaN.
  double sum(bool skipNaN = false) const { return lineSum(values_, skipNaN, false); }
  double absSum(bool skipNaN = false) const { return lineSum(values_, skipNaN, true); }

  // Element-wise with a line or list of the same length, or with a number.
  void add(const C& other) { values_ = values_.add(other.values_); }
  void add(const Vector& other) { values_ = values_.add(other); }
  void add(double value) { values_ = values_.add(value); }
  void substract(const C& other) { values_ = values_.subtract(other.values_); }
  void substract(const Vector& other) { values_ = values_.subtract(other); }
  void substract(double value) { values_ = values_.subtract(value); }
  void multiply(const C& other) { values_ = values_.multiply(other.values_); }
  void multiply(const Vector& other) { values_ = values_.multiply(other); }
  void multiply(double value) { values_ = values_.multiply(value); }
  void divide(const C& other) { values_ = values_.divide(other.values_); }
  void divide(const Vector& other) { values_ = values_.divide(other); }
  void divide(double value) { values_ = values_.divide(value); }

  double dotProduct(const C& other) const { return dotProduct(other.values_); }
  double dotProduct(const Vector& other) const {
    return lineSum(values_.multiply(other), false, false);
  }

  void exp() { values_.exp(); }
  void ln() { values_.ln(); }
  void negate() { values_ = values_.multiply(-1.0); }
  void sqr() { values_ = values_.multiply(values_); }
  void sqrt() { applyToLine(values_, [](double x) { return std::sqrt(x); }); }

  // perElement divides the norm by the number of values.
  double norm(NormType type, bool perElement) const { return lineNorm(values_, type, perElement); }

  // New values of the same length as the line's.
  void set(const Vector& values) { values_ = sameLength(values); }
  void set(const IntVector& values) { values_ = sameLength(lineFromIntegers(values)); }
  void set(const C& other) { values_ = sameLength(other.values_); }

  void swap(C& other) { std::swap(values_, other.values_); }

  // Each value must be a whole number within 32 bits.
  IntVector toIntVector() const { return lineToIntegers(values_); }
  const Vector& values() const { return values_; }

 protected:
  int count() const { return static_cast<int>(values_.size()); }

 private:
  Vector sameLength(const Vector& values) const {
    if (values.size() != values_.size()) throwListLengthMismatch(values_.size(), values.size());
    return values;
  }

  Vector values_;
};

}  // namespace Vexaro
