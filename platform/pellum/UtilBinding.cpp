/*
 * Builds each result in a new frame or list. Binding side by side appends whole frames or columns
 * in order; binding one under another first compares the column counts, then lets stackedColumn
 * choose one type per column and join its values from each frame.
 */
#include "platform/pellum/UtilBinding.h"

#include "platform/pellum/Convert.h"
#include "platform/pellum/Exception.h"
#include "platform/pellum/UtilSets.h"

#include <string>
#include <vector>

namespace Vexaro::Util {
namespace {

// The column at position c of every frame, one under another.
DataFrameColumn stackedColumn(const DataFrameVector& frames, std::size_t c) {
  // Both flags can only turn false, so a single frame decides for the whole column: 1, 2 over 2.5
  // becomes numbers, and a text column below makes it texts. Empty cells rule out integers, which
  // leaves the numeric branch to show them as NaN.
  bool integers = true, numeric = true;
  for (const DataFrame& frame : frames.items()) {
    const DataFrameColumn& column = frame(Util::All(), c);
    integers = integers && column.integers() != nullptr && !column.hasEmpty();
    numeric = numeric && column.isNumeric();
  }
  const WString& name = frames.items().front().getColName(c);
  if (integers) {
    IntVector values;
    for (const DataFrame& frame : frames.items())
      values.append(frame(Util::All(), c).toIntVector());
    return DataFrameColumn(name, values);
  }
  if (numeric) {
    Vector values;
    for (const DataFrame& frame : frames.items())
      values.append(frame(Util::All(), c).toDoubleVector());
    return DataFrameColumn(name, values);
  }
  StringVector values;
  for (const DataFrame& frame : frames.items())
    values.append(frame(Util::All(), c).toStringVector());
  return DataFrameColumn(name, values);
}

}  // namespace

DataFrame colBind(const DataFrameVector& frames) {
  DataFrame result;
  for (const DataFrame& frame : frames.items()) result.append(frame);
  return result;
}

DataFrame rowBind(const DataFrameVector& frames) {
  DataFrame result;
  // An empty list must return here, since the column count and the names are read from its first
  // frame.
  if (frames.empty()) return result;
  const std::size_t columns = frames.items().front().getNumCols();
  for (const DataFrame& frame : frames.items()) {
    if (frame.getNumCols() != columns) {
      throw Exception("Frames of " + std::to_string(columns) + " and " +
                          std::to_string(frame.getNumCols()) +
                          " columns cannot be bound one under another.",
                      InvalidData);
    }
  }
  // Equal counts, checked above for every frame, make position c exist in each one.
  for (std::size_t c = 0; c < columns; ++c) result.append(stackedColumn(frames, c));
  return result;
}

DataFrame bind(const DataFrame& left, const DataFrame& right) {
  return colBind(DataFrameVector{left, right});
}

DataFrame bind(const DataFrameColumn& column, const IntVector& values) {
  DataFrame result(column);
  result.append(values);
  return result;
}

IntVector bind(const IntVector& values, const IntVector& more) { return merge(values, more); }

Vector bind(const Vector& values, const IntVector& more) {
  Vector result = values;
  // A double holds each 32-bit integer exactly, so no value changes.
  for (std::int32_t value : more.items()) result.push_back(value);
  return result;
}

StringVector bind(const StringVector& values, const IntVector& more) {
  StringVector result = values;
  for (std::int32_t value : more.items()) result.push_back(Convert::toString(value));
  return result;
}

}  // namespace Vexaro::Util
