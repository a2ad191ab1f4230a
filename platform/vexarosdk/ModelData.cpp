/*
 * Turns frames into plain number arrays and class indices, and turns results back into frames. On
 * the way in, the strict readers share one completeness check that throws on a gap, while the
 * gap-tolerant reader maps gaps to NaN. On the way out, small builders wrap values as named
 * columns, with NaN becoming an empty mask where gaps are allowed. Numbers are laid out column by
 * column, whereas class scores arrive row by row and are transposed.
 */
#include "platform/vexarosdk/ModelData.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>

namespace Vexaro {

namespace {

[[noreturn]] void throwMissingModelValue(const DataFrameColumn& column, const std::string& what) {
  throwBadModelInput("The column " + quoted(column.getName()) + " of the " + what +
                     " holds a missing or non-finite value.");
}

// Throws unless all of the column's values (count of them) are finite and
// none of its elements is empty.
void requireComplete(const DataFrameColumn& column, const std::string& what, const double* values,
                     std::size_t count) {
  // Accumulates over all values without an early exit, which keeps the loop free of branches; the
  // error names only the column, so the position of the bad value is not needed.
  bool finite = true;
  for (std::size_t at = 0; at < count; ++at) finite &= std::isfinite(values[at]);
  if (!finite) throwMissingModelValue(column, what);
  // The mask needs its own check because an empty element can sit over a finite stored number, as
  // the 0.0 that numberColumnWithGaps writes.
  if (column.hasEmpty()) {
    for (std::size_t row = 0; row < column.size(); ++row) {
      if (column.isEmptyAt(row)) throwMissingModelValue(column, what);
    }
  }
}

// Appends the column's values, read straight from its typed storage.
void appendNumericValues(const DataFrameColumn& column, const std::string& what,
                         std::vector<double>& values) {
  // The vector may already hold earlier columns, so the check below starts at the first value this
  // call adds.
  const std::size_t first = values.size();
  if (const Vector* numbers = column.numbers()) {
    values.insert(values.end(), numbers->items().begin(), numbers->items().end());
  } else if (const IntVector* integers = column.integers()) {
    // The iterator insert converts each integer to double.
    values.insert(values.end(), integers->items().begin(), integers->items().end());
  } else {
    throwBadModelInput("The column " + quoted(column.getName()) + " of the " + what +
                       " is not numeric.");
  }
  requireComplete(column, what, values.data() + first, values.size() - first);
}

}  // namespace

std::vector<double> numericValues(const DataFrameColumn& column, const std::string& what) {
  std::vector<double> values;
  values.reserve(column.size());
  appendNumericValues(column, what, values);
  return values;
}

std::vector<double> numericValuesWithGaps(const DataFrameColumn& column, const std::string& what) {
  if (!isNumericColumn(column))
    throwBadModelInput("The column " + quoted(column.getName()) + " of the " + what +
                       " is not numeric.");
  std::vector<double> values;
  values.reserve(column.size());
  for (std::size_t row = 0; row < column.size(); ++row) {
    // Emptiness is tested before the element is read, and an infinity is folded into NaN too, so
    // callers have a single gap marker to test for.
    const double value = column.isEmptyAt(row) ? std::nan("") : column[row].toDouble();
    values.push_back(std::isfinite(value) ? value : std::nan(""));
  }
  return values;
}

bool isNumericColumn(const DataFrameColumn& column) {
  return column.numbers() != nullptr || column.integers() != nullptr;
}

namespace {

// Values is the typed storage to build and read the matching element conversion. Picking the
// storage type in the caller is what keeps an integer column integer instead of turning it into
// numbers or text.
template <typename Values, typename Read>
DataFrameColumn selectedColumnRows(const DataFrameColumn& column,
                                   const std::vector<std::size_t>& rows, Read read) {
  Values values;
  std::vector<bool> emptyMask;
  for (std::size_t row : rows) {
    const DataFrameElement element = column[row];
    // An empty element gets a default value (0 or an empty text) as a placeholder, so that values
    // and mask stay aligned by position.
    values.push_back(element.getTypeCode() == EmptyType ? decltype(read(element)){}
                                                        : read(element));
    // Without empty elements in the source the mask stays empty, which stands for a column without
    // gaps.
    if (column.hasEmpty()) emptyMask.push_back(column.isEmptyAt(row));
  }
  return DataFrameColumn(column.getName(), std::move(values), std::move(emptyMask));
}

}  // namespace

// Works column by column and applies the same row list to each, so rows {2, 0, 2} give three rows
// with the first and last equal. The row positions must lie within the frame; they are not checked
// here.
DataFrame frameRows(const DataFrame& frame, const std::vector<std::size_t>& rows) {
  DataFrame selected;
  for (std::size_t col = 0; col < frame.getNumCols(); ++col) {
    const DataFrameColumn& column = frame(Util::all, col);
    if (column.integers()) {
      selected.append(selectedColumnRows<IntVector>(
          column, rows, [](const DataFrameElement& e) { return e.toInt(); }));
    } else if (column.numbers()) {
      selected.append(selectedColumnRows<Vector>(
          column, rows, [](const DataFrameElement& e) { return e.toDouble(); }));
    } else {
      selected.append(selectedColumnRows<StringVector>(
          column, rows, [](const DataFrameElement& e) { return e.toString(); }));
    }
  }
  const StringVector rowNames = frame.getRowNames();
  // Row names are picked by the same positions as the values; a repeated row therefore repeats its
  // name.
  if (!rowNames.empty()) {
    StringVector names;
    for (std::size_t row : rows) names.push_back(rowNames[row]);
    selected.setRowNames(names);
  }
  selected.setName(frame.getName());
  return selected;
}

NumericRows numericRows(const DataFrame& frame, const std::string& what) {
  if (frame.empty() || frame.getNumCols() == 0) throwBadModelInput("The " + what + " is empty.");
  NumericRows data;
  data.rows = frame.getNumRows();
  data.cols = frame.getNumCols();
  // Columns are appended whole, one after another, which yields the layout that at() indexes: with
  // 3 rows, row 2 of column 1 is at 1 * 3 + 2 = 5.
  data.values.reserve(data.rows * data.cols);
  for (std::size_t col = 0; col < data.cols; ++col)
    appendNumericValues(frame(Util::all, col), what, data.values);
  return data;
}

NumericColumns numericColumns(const DataFrame& frame, const std::string& what) {
  if (frame.empty() || frame.getNumCols() == 0) throwBadModelInput("The " + what + " is empty.");
  NumericColumns data;
  data.rows = frame.getNumRows();
  for (std::size_t col = 0; col < frame.getNumCols(); ++col) {
    const DataFrameColumn& column = frame(Util::all, col);
    // Number columns are checked in place and only pointed to. This is why the frame must stay
    // alive and unchanged while the result is used.
    if (const Vector* numbers = column.numbers()) {
      requireComplete(column, what, numbers->items().data(), numbers->items().size());
      data.columns.push_back(numbers->items().data());
    } else {
      // Growing converted moves the inner vectors, and a moved vector keeps its heap buffer, so
      // pointers taken earlier stay valid. Copying the whole struct would leave the copy's
      // pointers aimed at the source's buffers.
      data.converted.push_back(numericValues(column, what));
      data.columns.push_back(data.converted.back().data());
    }
  }
  return data;
}

ClassLabels classLabels(const DataFrameColumn& column) {
  ClassLabels labels;
  labels.indices.reserve(column.size());
  for (std::size_t row = 0; row < column.size(); ++row) {
    const DataFrameElement element = column[row];
    if (element.getTypeCode() == EmptyType)
      throwBadModelInput("The target column holds an empty label.");
    const WString label = element.toString();
    // A linear search through the classes seen so far, so the cost grows with rows times classes.
    // Labels b, a, b give classes {b, a} and indices {0, 1, 0}.
    int index = 0;
    while (index < static_cast<int>(labels.classes.size()) && labels.classes[index] != label)
      ++index;
    // The search ran off the end, so index is already the position the new class takes.
    if (index == static_cast<int>(labels.classes.size())) labels.classes.push_back(label);
    labels.indices.push_back(index);
  }
  return labels;
}

std::vector<bool> compactEmptyMask(std::vector<bool> mask) {
  for (bool empty : mask) {
    if (empty) return mask;
  }
  return {};
}

// Values {1, NaN, 3} become {1, 0, 3} with the mask {false, true, false}. Only NaN marks a gap; an
// infinity stays a value.
DataFrameColumn numberColumnWithGaps(const WString& name, std::vector<double> values) {
  std::vector<bool> mask;
  for (double& value : values) {
    mask.push_back(std::isnan(value));
    if (mask.back()) value = 0.0;
  }
  return DataFrameColumn(name, Vector(std::move(values)), compactEmptyMask(std::move(mask)));
}

DataFrame numberColumnFrame(const WString& name, std::vector<double> values) {
  DataFrame frame;
  frame.append(DataFrameColumn(name, Vector(std::move(values))));
  return frame;
}

DataFrame withNumberColumns(
    DataFrame frame,
    std::initializer_list<std::pair<const wchar_t*, std::vector<double>>> columns) {
  // The elements of an initializer list are const, so the values are copied here, not moved.
  for (const auto& [name, values] : columns) frame.append(DataFrameColumn(name, Vector(values)));
  return frame;
}

DataFrame textColumnFrame(const WString& name, StringVector values) {
  DataFrame frame;
  frame.append(DataFrameColumn(name, std::move(values)));
  return frame;
}

DataFrame mostLikelyClassFrame(const StringVector& classes,
                               const std::vector<std::vector<double>>& rows) {
  // Each row needs at least one score and no more scores than classes, since the position of its
  // maximum indexes classes. Scores {0.2, 0.4, 0.4} pick position 1.
  StringVector labels;
  for (const std::vector<double>& row : rows)
    labels.push_back(
        classes[static_cast<std::size_t>(std::max_element(row.begin(), row.end()) - row.begin())]);
  return textColumnFrame(L"predictions", std::move(labels));
}

DataFrame classScoreFrame(const StringVector& classes,
                          const std::vector<std::vector<double>>& rows) {
  // Sized by the classes, not the rows, so that without rows each class still gets its (empty)
  // column.
  std::vector<std::vector<double>> columns(classes.size());
  for (const std::vector<double>& row : rows)
    for (std::size_t c = 0; c < classes.size(); ++c) columns[c].push_back(row[c]);
  DataFrame frame;
  for (std::size_t c = 0; c < classes.size(); ++c)
    frame.append(DataFrameColumn(classes[c], Vector(std::move(columns[c]))));
  return frame;
}

DataFrame integerColumnFrame(const WString& name, std::vector<int> values) {
  DataFrame frame;
  frame.append(DataFrameColumn(name, IntVector(std::move(values))));
  return frame;
}

}  // namespace Vexaro
