/*
 * Writes numbers and columns as texts and shapes a frame into a time series. Integers and finite
 * doubles are written by formatted; toTimeSeries uses toStringVector to turn the label column into
 * row names.
 */
#include "platform/pellum/Convert.h"

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/Utf8.h"

#include <charconv>
#include <cmath>

namespace Vexaro::Convert {
namespace {

template <typename T>
WString formatted(T value) {
  char digits[64];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;  // 64 characters hold every int32 and every shortest double
  return WString(std::wstring(digits, end));
}

}  // namespace

WString toString(std::int32_t value) { return formatted(value); }

WString toString(double value) {
  // Gives every NaN one fixed text; to_chars may add a sign or a suffix to it.
  if (std::isnan(value)) return L"nan";
  if (std::isinf(value)) return value > 0 ? L"inf" : L"-inf";
  return formatted(value);
}

StringVector toStringVector(const DataFrameColumn& column) {
  StringVector texts;
  texts.setName(column.getName());
  texts.reserve(column.size());
  for (std::size_t row = 0; row < column.size(); ++row) texts.push_back(column[row].toString());
  return texts;
}

DataFrame toTimeSeries(const DataFrame& frame) {
  if (frame.getNumCols() == 0)
    throw Exception("Frame " + quoted(frame.getName()) + " has no column to make a time series of.",
                    InvalidData);
  // With dates, prices and volumes as columns 0, 1 and 2, column 1 gives the values, column 0 the
  // labels, and column 2 is dropped.
  const std::size_t valueColumn = frame.getNumCols() == 1 ? 0 : 1;
  const int type = frame.getTypeCode(valueColumn);
  // Checked before the one-column return below, so that a lone text column throws too.
  if (type != IntegerType && type != NumberType)
    throw Exception("Column " + quoted(frame.getColName(valueColumn)) + " of frame " +
                        quoted(frame.getName()) + " holds no numbers for a time series.",
                    InvalidData);
  if (valueColumn == 0) return frame;
  DataFrame series(frame(Util::all, valueColumn));
  series.setName(frame.getName());
  series.setRowNames(toStringVector(frame(Util::all, std::size_t{0})));
  return series;
}

}  // namespace Vexaro::Convert
