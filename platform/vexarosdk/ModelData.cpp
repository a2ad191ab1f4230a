#include "platform/vexarosdk/ModelData.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>

namespace Vexaro {

namespace {

[[noreturn]] void throwMissingModelValue(const DataFrameColumn& column, const std::string& what) {
  throwBadModelInput("The column " + quoted(column.getName()) + " of the " + what +
                     " holds a missing or non-finite value.");
}

// Appends the column's values, read straight from its typed storage.
void appendNumericValues(const DataFrameColumn& column, const std::string& what, std::vector<double>& values) {
  const std::size_t first = values.size();
  if (const Vector* numbers = column.numbers()) {
    values.insert(values.end(), numbers->items().begin(), numbers->items().end());
  } else if (const IntVector* integers = column.integers()) {
    values.insert(values.end(), integers->items().begin(), integers->items().end());
  } else {
    throwBadModelInput("The column " + quoted(column.getName()) + " of the " + what + " is not numeric.");
  }
  bool finite = true;
  for (std::size_t at = first; at < values.size(); ++at) finite &= std::isfinite(values[at]);
  if (!finite) throwMissingModelValue(column, what);
  if (column.hasEmpty()) {
    for (std::size_t row = 0; row < column.size(); ++row) {
      if (column.isEmptyAt(row)) throwMissingModelValue(column, what);
    }
  }
}

}  // namespace

std::vector<double> numericValues(const DataFrameColumn& column, const std::string& what) {
  std::vector<double> values;
  values.reserve(column.size());
  appendNumericValues(column, what, values);
  return values;
}

NumericRows numericRows(const DataFrame& frame, const std::string& what) {
  if (frame.empty() || frame.getNumCols() == 0) throwBadModelInput("The " + what + " is empty.");
  NumericRows data;
  data.rows = frame.getNumRows();
  data.cols = frame.getNumCols();
  data.values.reserve(data.rows * data.cols);
  for (std::size_t col = 0; col < data.cols; ++col) appendNumericValues(frame(Util::all, col), what, data.values);
  return data;
}

ClassLabels classLabels(const DataFrameColumn& column) {
  ClassLabels labels;
  labels.indices.reserve(column.size());
  for (std::size_t row = 0; row < column.size(); ++row) {
    const DataFrameElement element = column[row];
    if (element.getTypeCode() == EmptyType) throwBadModelInput("The target column holds an empty label.");
    const WString label = element.toString();
    int index = 0;
    while (index < static_cast<int>(labels.classes.size()) && labels.classes[index] != label) ++index;
    if (index == static_cast<int>(labels.classes.size())) labels.classes.push_back(label);
    labels.indices.push_back(index);
  }
  return labels;
}

DataFrame numberColumnFrame(const WString& name, std::vector<double> values) {
  DataFrame frame;
  frame.append(DataFrameColumn(name, Vector(std::move(values))));
  return frame;
}

DataFrame textColumnFrame(const WString& name, StringVector values) {
  DataFrame frame;
  frame.append(DataFrameColumn(name, std::move(values)));
  return frame;
}

DataFrame integerColumnFrame(const WString& name, std::vector<int> values) {
  DataFrame frame;
  frame.append(DataFrameColumn(name, IntVector(std::move(values))));
  return frame;
}

}  // namespace Vexaro
