#pragma once
// Conversions between numbers, texts, columns and frames.

#include "platform/pellum/IntVector.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"
#include "platform/pellum/WString.h"

#include <cstdint>

namespace Vexaro {

class DataFrame;
class DataFrameColumn;
class DataFrameElement;
class DataFrameExportable;
class Matrix;
class MatrixColumn;
class MatrixExportable;
class MatrixRow;
class StringExportable;

namespace Convert {

// Numbers of numbers, texts and elements: a double becomes an int by
// truncation when it lies within 32 bits; NaN, a double outside int32 and a
// text that is not wholly a number (an int: a decimal integer) throw
// ConversionFailure, as an empty element does.
std::int32_t toInt(std::int32_t value);
std::int32_t toInt(double value);
std::int32_t toInt(const WString& text);
std::int32_t toInt(const DataFrameElement& element);
double toDouble(std::int32_t value);
double toDouble(double value);
double toDouble(const WString& text);
double toDouble(const DataFrameElement& element);

// Decimal digits with a leading minus sign when negative.
WString toString(std::int32_t value);
// The shortest text that reads back as the same double, locale-free; "nan",
// "inf" and "-inf" for the values that are not finite.
WString toString(double value);

// The value with decimals digits after the point (decimals >= 0), or the
// shortest text (decimals < 0).
WString toString(double value, int decimals);
WString toString(const WString& text);
WString toString(const StringExportable& value);
WString toString(const DataFrameElement& element);

// The JSON texts the containers' toJson members write.
WString toJson(const DataFrame& frame);
WString toJson(const Matrix& matrix);

// A list as a one-column frame named after it (Col1 when it has no name);
// an exportable as its frame.
DataFrame toDataFrame(const IntVector& values);
DataFrame toDataFrame(const Vector& values);
DataFrame toDataFrame(const StringVector& values);
DataFrame toDataFrame(const DataFrameExportable& value);

// The values as numbers (texts must read wholly as numbers, integers as
// toInt says); a frame's values column after column.
Vector toDoubleVector(const IntVector& values);
Vector toDoubleVector(const StringVector& values);
Vector toDoubleVector(const MatrixRow& row);
Vector toDoubleVector(const MatrixColumn& column);
Vector toDoubleVector(const DataFrameColumn& column);
Vector toDoubleVector(const DataFrame& frame);
IntVector toIntVector(const Vector& values);
IntVector toIntVector(const StringVector& values);
IntVector toIntVector(const DataFrameColumn& column);
IntVector toIntVector(const DataFrame& frame);
Matrix toMatrix(const MatrixExportable& value);
StringVector toStringVector(const IntVector& values);
StringVector toStringVector(const Vector& values);
StringVector toStringVector(const StringVector& values);
StringVector toStringVector(const DataFrame& frame);

// The column's elements as texts (DataFrameElement::toString), named after
// the column.
StringVector toStringVector(const DataFrameColumn& column);

// A frame as a time series: one column of values labelled by the row names.
// A one-column frame stays as it is; with more columns the first one gives
// the row names (as texts) and the second one the values. The value column
// must hold numbers.
DataFrame toTimeSeries(const DataFrame& frame);

}  // namespace Convert
}  // namespace Vexaro
