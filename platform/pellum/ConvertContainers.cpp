#include "platform/pellum/Convert.h"

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameElement.h"
#include "platform/pellum/DataFrameExportable.h"
#include "platform/pellum/Matrix.h"
#include "platform/pellum/MatrixExportable.h"
#include "platform/pellum/StringExportable.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Vexaro::Convert {
namespace {

template <typename C>
DataFrame oneColumn(const C& values) {
  DataFrame frame;
  frame.append(
      DataFrameColumn(values.getName().empty() ? WString(L"Col1") : values.getName(), values));
  return frame;
}

// Each column's converted values, column after column.
template <typename C, typename Column>
C columnAfterColumn(const DataFrame& frame, Column convert) {
  // Columns (1, 2) and (3, 4) give 1, 2, 3, 4; a frame without columns gives an empty list.
  C all;
  for (std::size_t c = 0; c < frame.getNumCols(); ++c) all.append(convert(frame(Util::all, c)));
  return all;
}

template <typename C, typename From, typename Convert>
C eachConverted(const From& values, Convert convert) {
  // The name of values is not carried over, unlike in toStringVector for a column, which copies
  // it.
  C result;
  for (const auto& v : values.items()) result.push_back(convert(v));
  return result;
}

}  // namespace

WString toString(double value, int decimals) {
  // Values that are not finite take the shortest-text overload, so they read "nan", "inf" or
  // "-inf" whatever decimals is.
  if (decimals < 0 || !std::isfinite(value)) return toString(value);
  // A first call only measures, since the length depends on the value: 1e300 with 2 decimals takes
  // 304 characters.
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (length <= 0) return toString(value);
  // 3.14159 with 2 decimals has length 4, so 5 bytes are taken: snprintf also writes a closing
  // NUL, which the resize below drops again.
  std::string digits(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(digits.data(), digits.size(), "%.*f", decimals, value);
  digits.resize(static_cast<std::size_t>(length));
  return WString(std::wstring(digits.begin(), digits.end()));
}

WString toString(const WString& text) { return text; }
WString toString(const StringExportable& value) { return value.toString(); }
WString toString(const DataFrameElement& element) { return element.toString(); }
WString toJson(const DataFrame& frame) { return frame.toJson(); }
WString toJson(const Matrix& matrix) { return matrix.toJson(); }
DataFrame toDataFrame(const IntVector& values) { return oneColumn(values); }
DataFrame toDataFrame(const Vector& values) { return oneColumn(values); }
DataFrame toDataFrame(const StringVector& values) { return oneColumn(values); }
DataFrame toDataFrame(const DataFrameExportable& value) { return value.toDataFrame(); }

Vector toDoubleVector(const IntVector& values) {
  return eachConverted<Vector>(values, [](std::int32_t v) { return static_cast<double>(v); });
}
Vector toDoubleVector(const StringVector& values) {
  return eachConverted<Vector>(values, [](const WString& text) { return toDouble(text); });
}
Vector toDoubleVector(const MatrixRow& row) { return row.toDoubleVector(); }
Vector toDoubleVector(const MatrixColumn& column) { return column.toDoubleVector(); }
Vector toDoubleVector(const DataFrameColumn& column) { return column.toDoubleVector(); }
Vector toDoubleVector(const DataFrame& frame) {
  return columnAfterColumn<Vector>(
      frame, [](const DataFrameColumn& column) { return column.toDoubleVector(); });
}

IntVector toIntVector(const Vector& values) {
  return eachConverted<IntVector>(values, [](double v) { return toInt(v); });
}
IntVector toIntVector(const StringVector& values) {
  return eachConverted<IntVector>(values, [](const WString& text) { return toInt(text); });
}
IntVector toIntVector(const DataFrameColumn& column) { return column.toIntVector(); }
IntVector toIntVector(const DataFrame& frame) {
  return columnAfterColumn<IntVector>(
      frame, [](const DataFrameColumn& column) { return column.toIntVector(); });
}

Matrix toMatrix(const MatrixExportable& value) { return value.toMatrix(); }

StringVector toStringVector(const IntVector& values) {
  return eachConverted<StringVector>(values, [](std::int32_t v) { return toString(v); });
}
StringVector toStringVector(const Vector& values) {
  return eachConverted<StringVector>(values, [](double v) { return toString(v); });
}
StringVector toStringVector(const StringVector& values) { return values; }
// Goes through the column overload, so each element is written by its own toString and numbers and
// texts may stand in one frame.
StringVector toStringVector(const DataFrame& frame) {
  return columnAfterColumn<StringVector>(
      frame, [](const DataFrameColumn& column) { return toStringVector(column); });
}

}  // namespace Vexaro::Convert
