#include "platform/vexarosdk/ModelData.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>

namespace Vexaro {

std::vector<double> numericValues(const DataFrameColumn& column, const std::string& what) {
  const TypeCode type = column.getTypeCode();
  if (type != IntegerType && type != NumberType) {
    throwBadModelInput("The column " + quoted(column.getName()) + " of the " + what + " is not numeric.");
  }
  std::vector<double> values(column.size());
  for (std::size_t row = 0; row < values.size(); ++row) {
    values[row] = column[row].toDouble();
    if (!std::isfinite(values[row])) {
      throwBadModelInput("The column " + quoted(column.getName()) + " of the " + what +
                         " holds a missing or non-finite value.");
    }
  }
  return values;
}

NumericRows numericRows(const DataFrame& frame, const std::string& what) {
  if (frame.empty() || frame.getNumCols() == 0) throwBadModelInput("The " + what + " is empty.");
  NumericRows data;
  data.rows = frame.getNumRows();
  data.cols = frame.getNumCols();
  data.values.reserve(data.rows * data.cols);
  for (std::size_t col = 0; col < data.cols; ++col) {
    const std::vector<double> column = numericValues(frame(Util::all, col), what);
    data.values.insert(data.values.end(), column.begin(), column.end());
  }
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
