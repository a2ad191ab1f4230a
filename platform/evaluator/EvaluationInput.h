#pragma once
// The inputs of the measures and charts in one form: class labels as texts,
// values and scores as numbers. A frame stands for its first column; a score
// frame for the column named after the class label (or its only column).
// Every failure throws Vexaro::Exception (InvalidData).

#include "platform/pellum/DataFrame.h"

#include <vector>

namespace Vexaro::EvaluationInput {

StringVector labels(const DataFrame& frame);
StringVector labels(const DataFrameColumn& column);
StringVector labels(const IntVector& values);
StringVector labels(const Vector& values);
inline const StringVector& labels(const StringVector& values) { return values; }

// Every cell must be a number.
std::vector<double> numbers(const DataFrame& frame);
std::vector<double> numbers(const DataFrameColumn& column);
inline const std::vector<double>& numbers(const Vector& values) { return values.items(); }
std::vector<double> numbers(const IntVector& values);
// Every text must read as a number.
std::vector<double> numbers(const StringVector& texts);

std::vector<double> scores(const DataFrame& frame, const WString& label);
inline std::vector<double> scores(const DataFrameColumn& column, const WString&) {
  return numbers(column);
}
inline const std::vector<double>& scores(const Vector& values, const WString&) {
  return values.items();
}

// Two lists of one positive length.
void requirePairs(std::size_t actual, std::size_t predicted);

// A class label given as a text (matched as a text) or as a number (matched
// as a number: "1", "1.0" and "1e0" all match 1).
class ClassLabel {
 public:
  explicit ClassLabel(const WString& text) : text_(text) {}
  explicit ClassLabel(double number);
  bool matches(const WString& label) const;
  // The label in a failure message.
  std::string describe() const;

 private:
  WString text_;
  bool isNumber_ = false;
  double number_ = 0.0;
};

}  // namespace Vexaro::EvaluationInput
