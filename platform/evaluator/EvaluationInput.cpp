/*
 * Turns frames, columns and typed vectors into plain lists of texts or numbers and checks them on
 * the way. Frame overloads reduce to the first column and pass it to the column overloads; number
 * readers stop at the first entry they cannot accept. Failures detected here go through one
 * helper, so they carry InvalidData.
 */
#include "platform/evaluator/EvaluationInput.h"

#include "platform/pellum/Convert.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/NumberText.h"
#include "platform/pellum/Utf8.h"

#include <cmath>
#include <string>

namespace Vexaro::EvaluationInput {
namespace {

[[noreturn]] void throwInput(const std::string& message) { throw Exception(message, InvalidData); }

const DataFrameColumn& firstColumn(const DataFrame& frame) {
  if (frame.getNumCols() == 0) throwInput("The data frame has no column.");
  return frame(Util::all, std::size_t{0});
}

}  // namespace

StringVector labels(const DataFrame& frame) { return labels(firstColumn(frame)); }

StringVector labels(const DataFrameColumn& column) { return Convert::toStringVector(column); }

StringVector labels(const IntVector& values) {
  StringVector texts;
  for (std::int32_t value : values) texts.push_back(Convert::toString(value));
  return texts;
}

StringVector labels(const Vector& values) {
  StringVector texts;
  for (double value : values) texts.push_back(Convert::toString(value));
  return texts;
}

std::vector<double> numbers(const DataFrame& frame) { return numbers(firstColumn(frame)); }

std::vector<double> numbers(const DataFrameColumn& column) {
  std::vector<double> values;
  values.reserve(column.size());
  for (std::size_t row = 0; row < column.size(); ++row) {
    const DataFrameElement element = column[row];
    // Decided by the cell's type, not its content: a text cell holding 5 is refused here, whereas
    // the text list overload would parse it. The row in the message counts from 0.
    if (element.getTypeCode() != IntegerType && element.getTypeCode() != NumberType) {
      throwInput("Row " + std::to_string(row) + " of column " + toUtf8(column.getName()) +
                 " is not a number.");
    }
    values.push_back(element.toDouble());
  }
  return values;
}

std::vector<double> numbers(const IntVector& values) {
  return std::vector<double>(values.begin(), values.end());
}

std::vector<double> numbers(const StringVector& texts) {
  std::vector<double> values;
  for (const WString& text : texts) {
    const std::optional<double> value = parseNumber(std::wstring_view(text));
    if (!value) throwInput("The text " + toUtf8(text) + " is not a number.");
    values.push_back(*value);
  }
  return values;
}

std::vector<double> scores(const DataFrame& frame, const WString& label) {
  // The named column wins. A lone column under another name is still taken as the scores, but with
  // several columns a missing name is an error, as nothing tells which one is meant.
  if (frame.isColumn(label)) return numbers(frame(Util::all, label));
  if (frame.getNumCols() == 1) return numbers(frame);
  throwInput("The score frame has no column " + toUtf8(label) + ".");
}

void requirePairs(std::size_t actual, std::size_t predicted) {
  // Tested before the lengths, because two empty lists would pass as equal.
  if (actual == 0) throwInput("No values to evaluate.");
  if (actual != predicted) {
    throwInput(std::to_string(actual) + " actual values but " + std::to_string(predicted) +
               " predicted ones.");
  }
}

ClassLabel::ClassLabel(double number)
    : text_(Convert::toString(number)), isNumber_(true), number_(number) {}

bool ClassLabel::matches(const WString& label) const {
  if (!isNumber_) return label == text_;
  const std::optional<double> value = parseNumber(std::wstring_view(label));
  // Compared exactly after parsing: for the number 1, the text "1.0" matches, while "1.01" and a
  // text that does not parse do not.
  return value.has_value() && *value == number_;
}

std::string ClassLabel::describe() const { return toUtf8(text_); }

}  // namespace Vexaro::EvaluationInput
