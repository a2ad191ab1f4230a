#pragma once
// Conversions between numbers, texts, columns and frames.

#include "platform/pellum/StringVector.h"
#include "platform/pellum/WString.h"

#include <cstdint>

namespace Vexaro {

class DataFrame;
class DataFrameColumn;
class DataFrameElement;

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
